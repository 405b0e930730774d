#pragma once

#include <QGroupBox>

namespace molvara {

// A group frame with a caption, painted by itself: background and caption show their colours
// exactly under any style, and its child labels keep the colours they are given. (A style sheet
// on the frame would do the first, but every re-styling gives the children back the palettes
// they had when first styled.)
class FrameControl : public QGroupBox
{
    Q_OBJECT

public:
    // The caption's place and margins are `zoom` times their laid-out size, as the window is.
    FrameControl(const QString& caption, const QColor& background, const QColor& captionColour,
                 QWidget* parent = nullptr, qreal zoom = 1.0);

    QColor backgroundColour() const { return m_background; }
    void setBackgroundColour(const QColor& colour);
    QColor captionColour() const { return m_captionColour; }
    void setZoom(qreal zoom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect captionRect() const;

    QColor m_background;
    QColor m_captionColour;
    qreal m_zoom;
};

} // namespace molvara
