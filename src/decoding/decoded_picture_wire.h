#pragma once

#include "decoding/picture_faults.h"
#include "decoding/pixel_rows.h"
#include "molvara_build_identity.h"

#include <QSize>
#include <algorithm>
#include <array>
#include <cstring>

// What the picture reader writes to its standard output: one header, then, when the picture is
// being read, its rows top to bottom, each as long as a row of PixelRows (and of a QImage) of
// that width and format, and an end that says whether they were all decoded. The rows are sent
// as they are decoded, while the reader decodes the next: one that fails below the header sends
// the rest of them blank and the reason in the end. Both processes are of one build, which the
// header names; it travels in the machine's own layout.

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
    qint32 format = 0; // a PixelFormat, one of WireFormats

    static constexpr quint32 Magic = 0x4D565052; // "MVPR"
};
static_assert(sizeof(DecodedPictureHeader) == 56);

// After the rows.
struct DecodedPictureEnd
{
    quint32 magic = Magic;
    quint32 fault = 0; // a PictureFault that names no size; None when every row was decoded

    static constexpr quint32 Magic = 0x4D565045; // "MVPE"
};
static_assert(sizeof(DecodedPictureEnd) == 8);

// The formats the window draws without converting: 8 bits a channel, which is all a screen
// shows, opaque or premultiplied. Every picture travels in one of them.
inline constexpr std::array WireFormats{PixelFormat::Rgb32, PixelFormat::Argb32Premultiplied};

inline bool isWireFormat(qint32 format)
{
    return std::find(WireFormats.begin(), WireFormats.end(), PixelFormat(format)) != WireFormats.end();
}

// Four bytes a pixel, in every wire format.
inline qint64 wireRowBytes(qint32 width)
{
    return qint64(width) * 4;
}

} // namespace molvara
