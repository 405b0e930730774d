#pragma once

#include <QByteArray>
#include <QImage>

namespace molvara {

// The program's stored pictures are kept as the pixels the window shows, behind a small header,
// so that showing one maps memory the program already has instead of decoding a file.
//
// Layout, native byte order: "MPX1", width, height, offset x, offset y (32-bit each), then
// width x height RGB32 pixels, row by row, starting 4-byte aligned from the header.

// The stored form of an opaque picture, with its offset.
QByteArray storedPixels(const QImage& picture);

// The picture held in `data`, sharing its memory where that is aligned for pixels, or a null
// image when `data` is not a stored picture. The memory must outlive the image.
QImage imageFromStoredPixels(const uchar* data, qsizetype size);

// The picture without its margins of the colour of its top-left pixel, which its panel paints
// anyway, and with where it belongs as its offset: fewer pixels to keep.
QImage withoutMargins(const QImage& picture);

} // namespace molvara
