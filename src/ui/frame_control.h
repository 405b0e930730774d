#pragma once

#include <QGroupBox>

namespace molvara {

// A group frame with a caption, whose background and caption colours show exactly: through
// the palette alone, the style shades a group box's inside.
class FrameControl : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColour READ backgroundColour WRITE setBackgroundColour)
    Q_PROPERTY(QColor captionColour READ captionColour WRITE setCaptionColour)

public:
    FrameControl(const QString& caption, const QColor& background, const QColor& captionColour,
                 QWidget* parent = nullptr);

    QColor backgroundColour() const { return m_background; }
    void setBackgroundColour(const QColor& colour);
    QColor captionColour() const { return m_captionColour; }
    void setCaptionColour(const QColor& colour);

private:
    void applyColours();

    QColor m_background;
    QColor m_captionColour;
};

} // namespace molvara
