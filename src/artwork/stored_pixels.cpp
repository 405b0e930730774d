/*
 * Converts a picture to and from a flat byte form: a 4-byte tag, four 32-bit header fields, then
 * RGB32 rows. storedPixels writes that form, and imageFromStoredPixels checks the tag and the
 * exact length before wrapping the bytes or copying them. withoutMargins crops a uniform border
 * first and records where the rest belongs as the image's offset.
 */
#include "stored_pixels.h"

#include <array>
#include <cstring>

namespace molvara {

namespace {

constexpr char Magic[4] = {'M', 'P', 'X', '1'};
// 20 bytes: the tag plus width, height and the offset's x and y. Pixels therefore start at a
// multiple of 4 from the data.
constexpr qsizetype HeaderSize = 4 + 4 * 4;
// Pictures larger than any the program paints are taken for damage, not stored data.
constexpr qint32 LargestSide = 16384;

} // namespace

QByteArray storedPixels(const QImage& picture)
{
    // Any alpha is dropped; stored pictures are opaque.
    const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    const std::array<qint32, 4> header{qint32(pixels.width()), qint32(pixels.height()),
                                       qint32(pixels.offset().x()), qint32(pixels.offset().y())};
    QByteArray stored(Magic, sizeof Magic);
    stored.append(reinterpret_cast<const char*>(header.data()), sizeof header);
    for (int y = 0; y < pixels.height(); ++y)
        stored.append(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width() * 4);
    return stored;
}

QImage imageFromStoredPixels(const uchar* data, qsizetype size)
{
    if (!data || size < HeaderSize || std::memcmp(data, Magic, sizeof Magic) != 0)
        return {};
    std::array<qint32, 4> header{};
    std::memcpy(header.data(), data + sizeof Magic, sizeof header);
    const auto [width, height, x, y] = header;
    // The length must match exactly. For 100 x 50 that is 20 + 100 * 50 * 4 = 20020 bytes. The
    // product is taken in qsizetype, and the side limit keeps it at most 2^30.
    if (width <= 0 || height <= 0 || width > LargestSide || height > LargestSide ||
        size != HeaderSize + qsizetype(width) * height * 4)
        return {};
    const uchar* pixels = data + HeaderSize;
    QImage image;
    // A QImage over const memory is read-only, and the bytes must outlive it.
    if (reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0) {
        // Read-only and shared: nothing is copied until someone writes to it.
        image = QImage(pixels, width, height, qsizetype(width) * 4, QImage::Format_RGB32);
    } else {
        image = QImage(width, height, QImage::Format_RGB32);
        if (image.isNull())
            return {};
        // A fresh RGB32 image has rows of exactly width * 4 bytes, so sizeInBytes equals the
        // stored pixel data's length.
        std::memcpy(image.bits(), pixels, size_t(image.sizeInBytes()));
    }
    image.setOffset(QPoint(x, y));
    return image;
}

QImage withoutMargins(const QImage& picture)
{
    const QRgb margin = picture.pixel(0, 0);
    QRect content;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != margin)
                content |= QRect(x, y, 1, 1);
    // If every pixel matches the corner, content stays a null rectangle; copy then returns the
    // whole picture, with offset (0, 0).
    QImage trimmed = picture.copy(content);
    trimmed.setOffset(content.topLeft());
    return trimmed;
}

} // namespace molvara
