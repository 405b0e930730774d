#pragma once

#include "decoding/picture_faults.h"

#include <QImage>
#include <algorithm>
#include <array>

// What the picture reader writes to its standard output: one header, then, when the picture was
// read, its rows top to bottom, each as long as a QImage row of that width and format. Both
// processes are of one build, so the header travels in the machine's own layout.

namespace molvara {

struct DecodedPictureHeader
{
    quint32 magic = Magic;
    quint32 fault = 0; // a PictureFault; None when rows follow
    qint32 width = 0;  // of the rows that follow, or the size a refusal names
    qint32 height = 0;
    qint32 format = 0; // a QImage::Format, one of WireFormats

    static constexpr quint32 Magic = 0x4D565052; // "MVPR"
};
static_assert(sizeof(DecodedPictureHeader) == 20);

// Formats whose pixels carry their own colours (no colour table), in which every reader's result
// can be sent as it is or converted without loss.
inline constexpr std::array WireFormats{
    QImage::Format_RGB32,      QImage::Format_ARGB32,      QImage::Format_ARGB32_Premultiplied,
    QImage::Format_RGBX64,     QImage::Format_RGBA64,      QImage::Format_RGBA64_Premultiplied,
    QImage::Format_Grayscale8, QImage::Format_Grayscale16,
};

inline bool isWireFormat(qint32 format)
{
    return std::find(WireFormats.begin(), WireFormats.end(), QImage::Format(format)) != WireFormats.end();
}

// QImage's own row length: whole 32-bit words.
inline qint64 wireRowBytes(qint32 width, QImage::Format format)
{
    return (qint64(width) * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
}

} // namespace molvara
