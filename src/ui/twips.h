#pragma once

#include <QPoint>
#include <QRect>
#include <cmath>

namespace molvara {

// The layout is written in twips; Qt's device-independent pixels take it from there, so a
// high-DPI screen scales the whole window. A window too large for its screen is drawn smaller by
// a zoom factor, applied here and nowhere else (1 where the window fits).
inline constexpr int TwipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    return twips >= 0 ? (twips + TwipsPerPixel / 2) / TwipsPerPixel
                      : -((-twips + TwipsPerPixel / 2) / TwipsPerPixel);
}

// The pixel a position in twips falls in, at a zoom.
inline int twipsToPixels(int twips, qreal zoom)
{
    return zoom == 1.0 ? twipsToPixels(twips) : int(std::lround(twips * zoom / TwipsPerPixel));
}

struct TwipsRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// A box reaches from its first pixel to its last, and its last pixel is placed where it begins:
// so boxes that overlap by a pixel (the grid's buttons) and lines one pixel wide stay so at any
// zoom. At zoom 1 this is the plain conversion.
inline QRect twipsToPixels(const TwipsRect& rect, qreal zoom = 1.0)
{
    const QPoint first(twipsToPixels(rect.left, zoom), twipsToPixels(rect.top, zoom));
    const QPoint last(twipsToPixels(rect.left + rect.width - TwipsPerPixel, zoom),
                      twipsToPixels(rect.top + rect.height - TwipsPerPixel, zoom));
    return QRect(first, last);
}

inline QPoint twipsToPixels(int x, int y, qreal zoom = 1.0)
{
    return QPoint(twipsToPixels(x, zoom), twipsToPixels(y, zoom));
}

} // namespace molvara
