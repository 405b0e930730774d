#include "raster_checks.h"

#include "decoding/gif_lzw.h"
#include "decoding/mapped_file.h"

#include <algorithm>
#include <array>
#include <optional>

namespace molvara {

namespace {

struct Signature
{
    std::string_view magic;
    std::string_view format;
};

// clang-format off
const std::array Signatures{
    Signature{std::string_view("\xFF\xD8\xFF", 3),                 "jpeg"},
    Signature{std::string_view("\x89PNG\r\n\x1A\n", 8),            "png"},
    Signature{std::string_view("GIF87a"),                          "gif"},
    Signature{std::string_view("GIF89a"),                          "gif"},
    Signature{std::string_view("BM"),                              "bmp"},
    Signature{std::string_view("\x00\x00\x01\x00", 4),             "ico"},
    Signature{std::string_view("\x00\x00\x02\x00", 4),             "cur"},
    Signature{std::string_view("/* XPM"),                          "xpm"},
    Signature{std::string_view("#define"),                         "xbm"},
};
// clang-format on

// The netpbm family: "P1" to "P6" and a blank.
std::string_view netpbmFormatOf(ByteView bytes)
{
    if (bytes.size() < 3 || bytes[0] != 'P' ||
        std::string_view(" \t\r\n").find(bytes[2]) == std::string_view::npos)
        return {};
    switch (bytes[1]) {
    case '1':
    case '4':
        return "pbm";
    case '2':
    case '5':
        return "pgm";
    case '3':
    case '6':
        return "ppm";
    default:
        return {};
    }
}

std::uint8_t byteAt(ByteView bytes, std::ptrdiff_t offset)
{
    return bytes.byteAt(offset);
}

// Markers that stand alone, without a length: TEM and the restart markers.
bool isStandaloneMarker(std::uint8_t marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// The offset of the marker that ends the entropy-coded data starting at `offset`. Inside it, FF 00
// is a stuffed data byte and FF D0-D7 a restart marker; neither ends the scan.
std::ptrdiff_t endOfScanData(ByteView bytes, std::ptrdiff_t offset, ScannedPages& pages)
{
    for (;;) {
        pages.passed(offset);
        offset = bytes.indexOf('\xFF', offset);
        if (offset < 0 || offset + 1 >= bytes.size())
            return -1;
        const std::uint8_t next = byteAt(bytes, offset + 1);
        if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7))
            return offset;
        offset += next == 0xFF ? 1 : 2;
    }
}

std::uint16_t u16At(ByteView bytes, std::ptrdiff_t offset)
{
    return littleEndianAt<std::uint16_t>(bytes.constData() + offset);
}

// The bytes of a GIF colour table that the flags byte announces.
std::ptrdiff_t gifColourTableBytes(std::uint8_t flags)
{
    return flags & 0x80 ? 3 * (std::ptrdiff_t(2) << (flags & 0x07)) : 0;
}

// The offset after the terminator of the sub-blocks starting at `offset`; -1 when the file ends
// first.
std::ptrdiff_t gifSubBlocks(ByteView bytes, std::ptrdiff_t offset)
{
    for (;;) {
        if (offset >= bytes.size())
            return -1;
        const std::ptrdiff_t length = byteAt(bytes, offset++);
        if (length == 0)
            return offset;
        if (offset + length > bytes.size())
            return -1;
        offset += length;
    }
}

// How many pixels the LZW data yields, counted up to `wanted`; nothing when it holds a code no
// decoder could expand. Only the length of each table entry is kept, not its pixels.
std::optional<std::int64_t> gifPixelCount(GifLzwCodes codes, std::int64_t wanted)
{
    std::array<std::uint16_t, GifLzwCodes::TableSize> length{};
    std::fill(length.begin(), length.begin() + codes.clearCode(), std::uint16_t(1));
    std::int64_t pixels = 0;
    while (pixels < wanted) {
        const std::optional<GifLzwCodes::Code> code = codes.next();
        if (!code)
            break;
        // A code not yet in the table is the previous entry and its own first pixel.
        const int produced = code->ahead ? length[size_t(code->previous)] + 1 : length[size_t(code->code)];
        if (code->added >= 0)
            length[size_t(code->added)] = std::uint16_t(length[size_t(code->previous)] + 1);
        pixels += produced;
    }
    if (codes.broken())
        return std::nullopt;
    return pixels;
}

} // namespace

std::string_view rasterFormatOf(ByteView bytes)
{
    for (const Signature& signature : Signatures)
        if (bytes.startsWith(signature.magic))
            return signature.format;
    return netpbmFormatOf(bytes);
}

bool jpegIsComplete(ByteView bytes)
{
    if (!bytes.startsWith(std::string_view("\xFF\xD8", 2)))
        return false;
    std::ptrdiff_t offset = 2;
    ScannedPages pages(bytes);
    for (;;) {
        // Like the decoder, skip stray bytes and fill bytes before a marker.
        offset = bytes.indexOf('\xFF', offset);
        while (offset >= 0 && offset + 1 < bytes.size() && byteAt(bytes, offset + 1) == 0xFF)
            ++offset;
        if (offset < 0 || offset + 1 >= bytes.size())
            return false;
        const std::uint8_t marker = byteAt(bytes, offset + 1);
        offset += 2;
        if (marker == 0xD9)
            return true;
        if (marker == 0xD8)
            return false;
        if (isStandaloneMarker(marker))
            continue;
        if (offset + 2 > bytes.size())
            return false;
        const std::ptrdiff_t length = bigEndianAt<std::uint16_t>(bytes.constData() + offset);
        if (length < 2 || offset + length > bytes.size())
            return false;
        offset += length;
        if (marker == 0xDA) {
            offset = endOfScanData(bytes, offset, pages);
            if (offset < 0)
                return false;
        }
    }
}

bool bmpHoldsItsPixels(ByteView bytes)
{
    constexpr std::ptrdiff_t InfoHeader = 14;
    if (bytes.size() < InfoHeader + 16)
        return false;
    const char* data = bytes.constData();
    const std::uint32_t pixelOffset = littleEndianAt<std::uint32_t>(data + 10);
    const std::uint32_t headerSize = littleEndianAt<std::uint32_t>(data + InfoHeader);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t bitsPerPixel = 0;
    std::uint32_t compression = 0;
    if (headerSize == 12) { // OS/2 1.x
        width = littleEndianAt<std::uint16_t>(data + 18);
        height = littleEndianAt<std::uint16_t>(data + 20);
        bitsPerPixel = littleEndianAt<std::uint16_t>(data + 24);
    } else if (headerSize >= 40 && bytes.size() >= InfoHeader + 20) {
        width = littleEndianAt<std::int32_t>(data + 18);
        height = std::abs(std::int64_t(littleEndianAt<std::int32_t>(data + 22))); // negative: top row first
        bitsPerPixel = littleEndianAt<std::uint16_t>(data + 28);
        compression = littleEndianAt<std::uint32_t>(data + 30);
    } else {
        return true; // a header Qt judges for itself
    }
    // Run-length and embedded JPEG or PNG data have no fixed length; plain and bit-field pixels do.
    constexpr std::uint32_t Plain = 0, BitFields = 3, AlphaBitFields = 6;
    if (compression != Plain && compression != BitFields && compression != AlphaBitFields)
        return true;
    const std::int64_t rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    const std::int64_t present = std::int64_t(bytes.size()) - pixelOffset;
    return rowBytes <= 0 || height <= 1 || present / rowBytes >= height - 1;
}

bool gifHoldsItsFrames(ByteView bytes)
{
    constexpr std::ptrdiff_t ScreenEnd = 13; // signature and logical screen descriptor
    if (bytes.size() < ScreenEnd)
        return false;
    std::ptrdiff_t offset = ScreenEnd + gifColourTableBytes(byteAt(bytes, 10));
    for (;;) {
        if (offset >= bytes.size())
            return false;
        switch (byteAt(bytes, offset++)) {
        case 0x3B: // trailer
            return true;
        case 0x21: // extension: a label, then sub-blocks
            offset = gifSubBlocks(bytes, offset + 1);
            if (offset < 0)
                return false;
            break;
        case 0x2C: { // image descriptor, colour table, LZW code size, sub-blocks
            if (offset + 9 > bytes.size())
                return false;
            const std::int64_t pixels = std::int64_t(u16At(bytes, offset + 4)) * u16At(bytes, offset + 6);
            offset += 9 + gifColourTableBytes(byteAt(bytes, offset + 8));
            if (offset >= bytes.size())
                return false;
            const int minimumCodeSize = byteAt(bytes, offset++);
            const std::ptrdiff_t data = offset;
            offset = gifSubBlocks(bytes, offset);
            if (offset < 0)
                return false;
            const std::optional<std::int64_t> count =
                gifPixelCount(GifLzwCodes(GifSubBlockBytes(bytes, data), minimumCodeSize), pixels);
            if (count && *count < pixels)
                return false;
            break;
        }
        default: // not a cut: what follows is for Qt to judge
            return true;
        }
    }
}

} // namespace molvara
