#pragma once

#include "decoding/picture_faults.h"

#include <QString>

namespace molvara {

// The reason as the user reads it; `details` fill the template's %1, %2.
template <typename... Details> QString faultText(PictureFault fault, const Details&... details)
{
    const QString text = QString::fromUtf8(faultTemplate(fault));
    // A size too large to be written down is told by the limit it passes.
    if (fault == PictureFault::FarTooManyPixels)
        return text.arg(MaxPicturePixels);
    if constexpr (sizeof...(details) == 0)
        return text;
    else
        return text.arg(details...);
}

} // namespace molvara
