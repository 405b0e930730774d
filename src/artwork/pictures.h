#pragma once

#include <QIcon>
#include <QImage>

class QPainter;

namespace molvara {

// The program's pictures are painted, not shipped: each is made the first time it is needed
// and throws FatalError if it cannot be made.

inline constexpr QSize SplashImageSize{1024, 768};

// The splash image: the product name in large bright-green capitals on black, painted at the
// given device pixel ratio so that it is sharp on a scaled screen.
QImage splashImage(qreal devicePixelRatio = 1.0);

// The splash window's icon: a four-lobed knot, 48 x 48.
QIcon knotIcon();

// The main window's icon: a red traffic cone, 32 x 32 and 16 x 16.
QIcon trafficConeIcon();

// The traffic cone in a size x size square at the painter's origin. The window icon and the
// installed icon files (PNG and SVG) are all painted by this one routine.
void paintTrafficCone(QPainter& painter, qreal size);

// The traffic cone on a transparent size x size image.
QImage trafficConeImage(int size);

} // namespace molvara
