#pragma once

#include "decoding/pixel_rows.h"

#include <QImage>
#include <QSize>

namespace molvara {

static_assert(int(PixelFormat::Rgb32) == QImage::Format_RGB32);
static_assert(int(PixelFormat::Argb32) == QImage::Format_ARGB32);
static_assert(int(PixelFormat::Argb32Premultiplied) == QImage::Format_ARGB32_Premultiplied);

inline QSize toQSize(PixelSize size)
{
    return {size.width, size.height};
}

inline PixelSize toPixelSize(QSize size)
{
    return {size.width(), size.height()};
}

// An image of the rows, sharing their memory: a screenful is not copied to be shown. Writing to
// the image's pixels writes to the rows'.
inline QImage imageOf(const PixelRows& rows)
{
    if (rows.isNull())
        return {};
    auto* keeper = new std::shared_ptr<unsigned char>(rows.memory());
    return QImage(
        keeper->get(), rows.width(), rows.height(), rows.bytesPerLine(), QImage::Format(rows.format()),
        [](void* memory) { delete static_cast<std::shared_ptr<unsigned char>*>(memory); }, keeper);
}

} // namespace molvara
