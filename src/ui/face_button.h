#pragma once

#include <QPushButton>

namespace molvara {

// A push button whose face shows its own colour exactly, whatever the widget style: the element
// buttons encode chemical families in that colour, and Qt's styles shade or tint a plain button.
// Its caption is in the button-text system colour, whatever the desktop's palette.
class FaceButton : public QPushButton
{
    Q_OBJECT

public:
    explicit FaceButton(const QColor& faceColour, QWidget* parent = nullptr);

    QColor faceColour() const { return m_faceColour; }
    void setFaceColour(const QColor& colour);

    // Pixels of bevel on each side; the face inside them is exactly the face colour.
    static constexpr int BevelWidth = 2;
    // Pixels of the focus mark just inside the bevel, while the button has the focus.
    static constexpr int FocusMarkWidth = 2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_faceColour;
};

} // namespace molvara
