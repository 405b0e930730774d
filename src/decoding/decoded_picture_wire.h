#pragma once

#include "decoding/picture_faults.h"
#include "molvara_build_identity.h"

#include <QImage>
#include <QSize>
#include <algorithm>
#include <array>
#include <cstring>

// What the picture reader writes to its standard output: one header, then, when the picture was
// read, its rows top to bottom, each as long as a QImage row of that width and format. Both
// processes are of one build, which the header names; it travels in the machine's own layout.

namespace molvara {

// The version and commit both programs were built from, padded with zeros.
using BuildIdentity = std::array<char, 32>;

inline constexpr BuildIdentity thisBuild()
{
    BuildIdentity identity{};
    constexpr char text[] = MOLVARA_BUILD_IDENTITY;
    static_assert(sizeof text <= sizeof(BuildIdentity));
    std::copy(std::begin(text), std::end(text) - 1, identity.begin());
    return identity;
}

struct DecodedPictureHeader
{
    quint32 magic = Magic;
    BuildIdentity build = thisBuild(); // right after the magic, where any reader's header has it
    quint32 fault = 0;                 // a PictureFault; None when rows follow
    quint32 detail = 0;                // a SandboxFailure with NoSandbox, else 0
    qint32 width = 0;                  // of the rows that follow, or the size a TooManyPixels refusal names
    qint32 height = 0;
    qint32 format = 0; // a QImage::Format, one of WireFormats

    static constexpr quint32 Magic = 0x4D565052; // "MVPR"
};
static_assert(sizeof(DecodedPictureHeader) == 56);

// The formats the window draws without converting: 8 bits a channel, which is all a screen
// shows, opaque or premultiplied. Every picture travels in one of them.
inline constexpr std::array WireFormats{QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied};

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
