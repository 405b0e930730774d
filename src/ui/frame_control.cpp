#include "frame_control.h"

#include <QPainter>

namespace molvara {

namespace {

constexpr int CaptionLeft = 6;
constexpr int CaptionPadding = 2;
constexpr int CaptionMargin = 3;
const QColor BorderColour(160, 160, 164);

} // namespace

FrameControl::FrameControl(const QString& caption, const QColor& background, const QColor& captionColour,
                           QWidget* parent)
    : QGroupBox(caption, parent), m_background(background), m_captionColour(captionColour)
{
}

void FrameControl::setBackgroundColour(const QColor& colour)
{
    m_background = colour;
    update();
}

// As wide as the caption was when a style sheet drew it: its text, a margin and the padding.
QRect FrameControl::captionRect() const
{
    const QFontMetrics metrics(font());
    return QRect(CaptionLeft, 0, metrics.horizontalAdvance(title()) + CaptionMargin + 2 * CaptionPadding,
                 metrics.height());
}

void FrameControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, m_background);

    // A one-pixel border, filled rather than stroked so that it stays whole on scaled screens,
    // and open along the top where the caption crosses it.
    const QRect caption = captionRect();
    painter.fillRect(QRect(0, 0, caption.left(), 1), BorderColour);
    painter.fillRect(QRect(caption.right() + 1, 0, all.width() - caption.right() - 1, 1), BorderColour);
    painter.fillRect(QRect(0, 0, 1, all.height()), BorderColour);
    painter.fillRect(QRect(all.width() - 1, 0, 1, all.height()), BorderColour);
    painter.fillRect(QRect(0, all.height() - 1, all.width(), 1), BorderColour);

    painter.setPen(m_captionColour);
    painter.setFont(font());
    painter.drawText(caption.adjusted(CaptionPadding, 0, -CaptionPadding, 0), Qt::AlignHCenter | Qt::AlignTop,
                     title());
}

} // namespace molvara
