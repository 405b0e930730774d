#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace molvara {

// Room kept free around a window for what the window manager adds: a title bar above and a thin
// border on the other sides, as the common Linux desktops draw them.
inline constexpr QMargins WindowFrameRoom{2, 40, 2, 2};

// Below this a window would be too small to read; it is not drawn smaller still.
inline constexpr qreal SmallestZoom = 0.25;

// How much smaller than laid out a window must be drawn so that its client area, with a part
// that keeps its size (the main window's menu bar) and room for its frame, fits the available
// area: 1 where it fits as laid out.
qreal zoomToFit(QSize laidOut, QSize keptSize, const QRect& available);

// Where to put a window of that size (the corner of its frame, as QWidget::move takes it) so
// that it stands, with room for its frame, in the middle of the available area.
QPoint centredPosition(QSize window, const QRect& available);

// The part of the screen a window opens on that windows may take: the screen without the
// desktop's panels.
QRect availableArea(const QWidget& window);

} // namespace molvara
