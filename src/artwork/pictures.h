#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <functional>

class QPainter;
class QPainterPath;
class QPen;

namespace molvara {

// The program's pictures are painted, not shipped: each is made the first time it is needed
// and throws FatalError if it cannot be made.

inline constexpr QSize SplashImageSize{1024, 768};

// The pictures the program shows at a device pixel ratio of 1 are painted once, at build time,
// by this same code, and stored with the program under these names as the pixels the window
// shows (artwork/stored_pixels.h): showing one then costs neither painting nor decoding. At any
// other ratio they are painted for the screen, so they stay sharp. The splash image is stored
// without its black margins.
inline constexpr const char* StoredSplashImage = "splash.pixels";
inline constexpr const char* StoredAboutCard = "about-card.pixels";
// The splash window's two opening texts as its labels paint them, each on its part of the splash
// image: shown in the labels' place for the window's first frame, which then needs no font.
inline constexpr const char* StoredSplashMakerName = "splash-maker-name.pixels";
inline constexpr const char* StoredSplashSkipHint = "splash-skip-hint.pixels";

// The stored picture of that name, or a null image where none is stored.
QImage storedPicture(const char* name);

// The stored picture of that name at a ratio of 1, or what `paint` paints; `paint` also serves
// where no picture is stored (the tool that stores them runs without any). A stored picture may
// lack margins of its top-left colour: its offset then says where it belongs.
QImage storedOrPainted(const char* name, qreal devicePixelRatio, const std::function<QImage()>& paint);

// A picture for a window drawn `zoom` times its laid-out size on a screen of the given device
// pixel ratio: painted by `paint` at the product of the two, so that it is as sharp as the
// screen allows, and shown at the screen's ratio, so that it takes `zoom` times its own size.
// Where both are 1 it is the stored picture of that name, if one is named.
QImage pictureForWindow(const char* stored, qreal devicePixelRatio, qreal zoom,
                        const std::function<QImage(qreal scale)>& paint);

// A picture laid out at `size` and painted `scale` times as large, from 0.5 to 3 or more: `paint`
// draws in laid-out coordinates on a ground of `ground`, and the picture carries the scale as its
// device pixel ratio, so that it takes its laid-out size where it is drawn. (A painter does not
// scale by an image's own ratio where that is below 1, so the scale is the painter's.)
QImage paintScaled(QSize size, qreal scale, QImage::Format format, const QColor& ground, const char* what,
                   const std::function<void(QPainter&)>& paint);

// Where a text's outline goes: under its fill, which hides the outline's inner half, or over it.
enum class OutlinePlace
{
    UnderFill,
    OverFill
};

// Paints a text's path (QPainterPath::addText) filled and outlined as one shape: glyphs drawn as
// overlapping contours, as Roboto Condensed 3 draws them, show neither holes where the contours
// overlap nor outlines inside the letters.
void paintOutlinedText(QPainter& painter, QPainterPath text, const QColor& fill, const QPen& outline,
                       OutlinePlace place);

// The splash image: the product name in large bright-green capitals on black, painted `scale`
// times as large, so that it is sharp on a scaled screen and whole in a zoomed window.
QImage splashImage(qreal scale = 1.0);

// The splash window's icon: a four-lobed knot, at 16, 24, 32, 48, 64, 128 and 256 px.
QIcon knotIcon();

// The main window's icon: a red traffic cone, at the same sizes.
QIcon trafficConeIcon();

// The traffic cone in a size x size square at the painter's origin. The window icon and the
// installed icon files (PNG and SVG) are all painted by this one routine.
void paintTrafficCone(QPainter& painter, qreal size);

// The traffic cone on a transparent size x size image.
QImage trafficConeImage(int size);

} // namespace molvara
