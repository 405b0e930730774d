#pragma once

#include "decoding/byte_view.h"
#include "decoding/pixel_rows.h"

#include <cstdint>
#include <string_view>

namespace molvara {

// Decoders that read a picture row by row from its top and stop after the last row kept, so
// that the work and memory follow the part shown rather than the picture's size. `shown` as in
// decodePicture; an invalid one keeps everything. They need nothing of Qt Gui.

// Told of the rows as they are decoded, by a reader that sends them on while it decodes the next.
class RowSink
{
public:
    virtual ~RowSink() = default;
    // The rows to be decoded, before the first is.
    virtual void begin(const PixelRows& rows) = 0;
    // Rows [0, count) are decoded and will not change.
    virtual void decoded(int count) = 0;
};

// libjpeg: the rows down to the last one kept, and only the columns of the kept part (rounded
// up to the picture's blocks). A file that ends in the rows decoded is refused as cut short; one
// cut below them shows its kept part, which is whole. A progressive JPEG needs all of its
// coefficients at once; one whose coefficients would not fit in the reader's memory is refused.
DecodedRows readJpeg(ByteView bytes, PixelSize shown, RowSink* sink = nullptr);

// libpng: the rows down to the last one kept. An interlaced PNG spreads every row over seven
// passes, so all of it is read, but only the kept part of each pass is stored.
DecodedRows readPng(ByteView bytes, PixelSize shown, RowSink* sink = nullptr);

// The first frame of a GIF, decoded from its LZW codes down to the last row kept (an interlaced
// frame through all its passes), on its screen: black, or transparent where the frame has a
// transparent colour, outside the frame.
DecodedRows readGif(ByteView bytes, PixelSize shown, RowSink* sink = nullptr);

// True for the formats read here, as rasterFormatOf names them: JPEG, PNG and GIF.
bool readsRowsOf(std::string_view format);

// The picture in `bytes`, of a format read here, decoded by its format's reader above.
DecodedRows readRows(std::string_view format, ByteView bytes, PixelSize shown, RowSink* sink = nullptr);

// Rows times width a decoder may go through for one picture: what the CPU limit allows with
// room to spare. A picture that would need more is refused as too large, whatever is shown.
inline constexpr std::int64_t MaxDecodedPixels = std::int64_t(256) << 20;
// The widest row kept in memory while decoding, at up to 8 bytes a pixel.
inline constexpr std::int64_t MaxRowPixels = std::int64_t(4) << 20;
// What a progressive JPEG's coefficients may take: 128 bytes for every 8 x 8 block.
inline constexpr std::int64_t MaxJpegCoefficientBytes = std::int64_t(384) << 20;

} // namespace molvara
