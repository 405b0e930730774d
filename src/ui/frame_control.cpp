#include "frame_control.h"

#include "ui/device_painter.h"

namespace molvara {

namespace {

constexpr int CaptionLeft = 6;
constexpr int CaptionPadding = 2;
constexpr int CaptionMargin = 3;
const QColor BorderColour(160, 160, 164);

} // namespace

FrameControl::FrameControl(const QString& caption, const QColor& background, const QColor& captionColour,
                           QWidget* parent, qreal zoom)
    : QGroupBox(caption, parent), m_background(background), m_captionColour(captionColour), m_zoom(zoom)
{
}

void FrameControl::setZoom(qreal zoom)
{
    m_zoom = zoom;
    update();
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
    return QRect(qRound(CaptionLeft * m_zoom), 0,
                 metrics.horizontalAdvance(title()) + qRound((CaptionMargin + 2 * CaptionPadding) * m_zoom),
                 metrics.height());
}

void FrameControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect caption = captionRect();
    {
        // A one-pixel border, open along the top where the caption crosses it.
        DevicePainter device(painter, *this);
        const QRect all = device.all();
        const int t = device.thickness();
        const int gapLeft = device.x(caption.left());
        const int gapRight = device.x(caption.right() + 1);
        // The slivers beyond the far edges too: a frame hides what lies beneath it (the panel
        // area's pictures) at any scale.
        device.fill(device.painted(), m_background);
        device.fill(QRect(0, 0, gapLeft, t), BorderColour);
        device.fill(QRect(gapRight, 0, all.width() - gapRight, t), BorderColour);
        device.fill(QRect(0, 0, t, all.height()), BorderColour);
        device.fill(QRect(all.width() - t, 0, t, all.height()), BorderColour);
        device.fill(QRect(0, all.height() - t, all.width(), t), BorderColour);
    }
    painter.setPen(m_captionColour);
    painter.setFont(font());
    const int padding = qRound(CaptionPadding * m_zoom);
    painter.drawText(caption.adjusted(padding, 0, -padding, 0), Qt::AlignHCenter | Qt::AlignTop, title());
}

} // namespace molvara
