#include "window_fit.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace molvara {

qreal zoomToFit(QSize laidOut, QSize keptSize, const QRect& available)
{
    // No screen known: as laid out.
    if (available.isEmpty())
        return 1.0;
    const qreal width =
        qreal(available.width() - WindowFrameRoom.left() - WindowFrameRoom.right() - keptSize.width()) /
        laidOut.width();
    const qreal height =
        qreal(available.height() - WindowFrameRoom.top() - WindowFrameRoom.bottom() - keptSize.height()) /
        laidOut.height();
    return std::clamp(std::min(width, height), SmallestZoom, 1.0);
}

QPoint centredPosition(QSize window, const QRect& available)
{
    const QSize framed = window.grownBy(WindowFrameRoom);
    const QPoint corner = available.topLeft() + QPoint((available.width() - framed.width()) / 2,
                                                       (available.height() - framed.height()) / 2);
    // A window too large even at the smallest zoom keeps its title bar on the screen.
    return QPoint(std::max(corner.x(), available.left()), std::max(corner.y(), available.top()));
}

QRect availableArea(const QWidget& window)
{
    const QScreen* screen = window.screen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace molvara
