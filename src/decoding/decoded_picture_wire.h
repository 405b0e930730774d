#pragma once

#include "decoding/picture_faults.h"
#include "decoding/pixel_rows.h"
#include "molvara_build_identity.h"

#include <algorithm>
#include <array>
#include <cstdint>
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
    std::uint32_t magic = Magic;
    BuildIdentity build = thisBuild(); // right after the magic, where any reader's header has it
    std::uint32_t fault = 0;           // a PictureFault; None when rows follow
    std::uint32_t detail = 0;          // a SandboxFailure with NoSandbox, else 0
    std::int32_t width = 0;            // of the rows that follow, or the size a TooManyPixels refusal names
    std::int32_t height = 0;
    std::int32_t format = 0; // a PixelFormat, one of WireFormats

    static constexpr std::uint32_t Magic = 0x4D565052; // "MVPR"
};
static_assert(sizeof(DecodedPictureHeader) == 56);

// After the rows.
struct DecodedPictureEnd
{
    std::uint32_t magic = Magic;
    std::uint32_t fault = 0; // a PictureFault that names no size; None when every row was decoded

    static constexpr std::uint32_t Magic = 0x4D565045; // "MVPE"
};
static_assert(sizeof(DecodedPictureEnd) == 8);

// The formats the window draws without converting: 8 bits a channel, which is all a screen
// shows, opaque or premultiplied. Every picture travels in one of them.
inline constexpr std::array WireFormats{PixelFormat::Rgb32, PixelFormat::Argb32Premultiplied};

inline bool isWireFormat(std::int32_t format)
{
    return std::find(WireFormats.begin(), WireFormats.end(), PixelFormat(format)) != WireFormats.end();
}

// Four bytes a pixel, in every wire format.
inline std::int64_t wireRowBytes(std::int32_t width)
{
    return std::int64_t(width) * 4;
}

} // namespace molvara
