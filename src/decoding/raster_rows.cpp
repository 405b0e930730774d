#include "raster_rows.h"

#include "decoding/gif_lzw.h"
#include "decoding/raster_checks.h"

#include <algorithm>
#include <array>
#include <bit>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE
#include <cstring>
#include <jerror.h>
#include <jpeglib.h>
#include <optional>
#include <png.h>
#include <vector>

namespace molvara {

namespace {

DecodedRows refused(PictureFault fault, PixelSize size = {})
{
    return {PixelRows(), fault, size};
}

PixelSize keptSize(PixelSize size, PixelSize shown)
{
    return shown.isValid() ? size.boundedTo(shown) : size;
}

// An opaque pixel of these colours, as RGB32 holds it.
constexpr std::uint32_t opaque(int red, int green, int blue)
{
    return 0xff000000u | std::uint32_t(red) << 16 | std::uint32_t(green) << 8 | std::uint32_t(blue);
}

// ---- JPEG ----

// libjpeg reports an error by calling error_exit, which must not return: it jumps back to
// where the decoding step began. Only plain data lives in the frames it jumps over.
struct JpegErrors
{
    jpeg_error_mgr manager; // first, so that libjpeg's pointer to it is a pointer to this
    std::jmp_buf jump;
    bool earlyEnd;
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

// Warnings are not printed. The two that say the data ended early make the picture one cut short:
// libjpeg would fill the rest with grey.
void jpegMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)
        reinterpret_cast<JpegErrors*>(info->err)->earlyEnd = true;
}

struct JpegDecoder
{
    jpeg_decompress_struct info;
    JpegErrors errors;
};

bool readJpegHeader(JpegDecoder& decoder)
{
    if (setjmp(decoder.errors.jump))
        return false;
    jpeg_read_header(&decoder.info, TRUE);
    return true;
}

// Little-endian RGB32 is B, G, R, 255 in memory.
constexpr J_COLOR_SPACE WireColourSpace =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// Decodes the rows of `image` from the picture's top, each cut to the image's width.
bool readJpegRows(JpegDecoder& decoder, PixelRows& image, RowSink* sink)
{
    jpeg_decompress_struct& info = decoder.info;
    if (setjmp(decoder.errors.jump))
        return false;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : WireColourSpace;
    info.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&info);
    if (info.output_components != 4)
        return false;
    // A column of blocks past the kept ones, so that the kept part's last column is smoothed
    // from its neighbours' colours as in the whole picture, not as an edge.
    const JDIMENSION blockWidth = JDIMENSION(info.max_h_samp_factor * info.min_DCT_scaled_size);
    JDIMENSION left = 0;
    JDIMENSION width = (JDIMENSION(image.width()) + 2 * blockWidth - 1) / blockWidth * blockWidth;
    if (width < info.output_width)
        jpeg_crop_scanline(&info, &left, &width);
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * 4, 1);
    const int kept = image.width();
    while (int(info.output_scanline) < image.height()) {
        const int y = int(info.output_scanline);
        if (jpeg_read_scanlines(&info, row, 1) != 1)
            return false;
        std::uint32_t* out = image.row(y);
        const unsigned char* in = row[0];
        if (cmyk) {
            // Inverted, as Adobe's programs write it and Qt reads it.
            for (int x = 0; x < kept; ++x, in += 4) {
                const int k = in[3];
                out[x] = opaque(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
            }
        } else {
            std::memcpy(out, in, size_t(kept) * 4);
        }
        if (sink)
            sink->decoded(y + 1);
    }
    return true;
}

std::int64_t jpegCoefficientBytes(const jpeg_decompress_struct& info)
{
    std::int64_t blocks = 0;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& component = info.comp_info[i];
        // Whole blocks of a whole number of MCU rows and columns, as libjpeg allocates them.
        const std::int64_t columns = (std::int64_t(component.width_in_blocks) + component.h_samp_factor - 1) /
                                     component.h_samp_factor * component.h_samp_factor;
        const std::int64_t rows = (std::int64_t(component.height_in_blocks) + component.v_samp_factor - 1) /
                                  component.v_samp_factor * component.v_samp_factor;
        blocks += columns * rows;
    }
    return blocks * std::int64_t(sizeof(JBLOCK));
}

// ---- PNG ----

struct PngSource
{
    const unsigned char* data;
    size_t size;
    size_t at;
    bool ranOut;
};

void readPngBytes(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->at) {
        source->ranOut = true;
        png_error(png, "cut short");
    }
    std::memcpy(out, source->data + source->at, length);
    source->at += length;
}

[[noreturn]] void pngFailed(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngWarned(png_structp, png_const_charp) {}

struct PngDecoder
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource source{};
    ~PngDecoder() { png_destroy_read_struct(&png, &info, nullptr); }
};

// The header, and the transformations that make every pixel 8-bit B, G, R, A in memory (A, R,
// G, B on a big-endian machine): PixelFormat::Argb32. The number of passes, or 0.
int readPngHeader(PngDecoder& decoder)
{
    png_structp png = decoder.png;
    png_infop info = decoder.info;
    if (setjmp(png_jmpbuf(png)))
        return 0;
    // Width and height are judged below, by the work and memory they need.
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    const bool big = std::endian::native == std::endian::big;
    if (big)
        png_set_swap_alpha(png);
    else
        png_set_bgr(png);
    png_set_filler(png, 0xFF, big ? PNG_FILLER_BEFORE : PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(png_get_image_width(png, info)) * 4)
        return 0;
    return png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7 ? 7 : 1;
}

// Reads the rows, pass by pass, keeping what falls inside `image`. Stops after the last kept
// row of the last pass.
bool readPngRows(PngDecoder& decoder, PixelRows& image, unsigned char* row, int passes, RowSink* sink)
{
    png_structp png = decoder.png;
    if (setjmp(png_jmpbuf(png)))
        return false;
    const png_uint_32 width = png_get_image_width(png, decoder.info);
    const png_uint_32 height = png_get_image_height(png, decoder.info);
    const int keptWidth = image.width();
    const int keptHeight = image.height();
    for (int pass = 0; pass < passes; ++pass) {
        const bool interlaced = passes > 1;
        const png_uint_32 columns = interlaced ? PNG_PASS_COLS(width, pass) : width;
        const png_uint_32 rows = interlaced ? PNG_PASS_ROWS(height, pass) : height;
        if (columns == 0 || rows == 0)
            continue; // libpng skips an empty pass too
        const int firstRow = interlaced ? int(PNG_PASS_START_ROW(pass)) : 0;
        const int rowStep = interlaced ? 1 << PNG_PASS_ROW_SHIFT(pass) : 1;
        const int firstColumn = interlaced ? int(PNG_PASS_START_COL(pass)) : 0;
        const int columnShift = interlaced ? PNG_PASS_COL_SHIFT(pass) : 0;
        const bool lastPass = pass == passes - 1;
        for (png_uint_32 r = 0; r < rows; ++r) {
            const std::int64_t y = firstRow + std::int64_t(r) * rowStep;
            if (lastPass && y >= keptHeight)
                return true;
            if (y >= keptHeight) {
                png_read_row(png, row, nullptr);
                continue;
            }
            png_read_row(png, row, nullptr);
            std::uint32_t* out = image.row(int(y));
            const auto* in = reinterpret_cast<const std::uint32_t*>(row);
            if (!interlaced) {
                std::memcpy(out, in, size_t(keptWidth) * 4);
                if (sink)
                    sink->decoded(int(y) + 1);
                continue;
            }
            for (std::int64_t x = firstColumn, i = 0; x < keptWidth && i < std::int64_t(columns);
                 x += std::int64_t(1) << columnShift, ++i)
                out[x] = in[i];
        }
    }
    return true;
}

// ---- GIF ----

std::uint16_t u16At(ByteView bytes, std::ptrdiff_t offset)
{
    return littleEndianAt<std::uint16_t>(bytes.constData() + offset);
}

std::ptrdiff_t gifColourTableBytes(std::uint8_t flags)
{
    return flags & 0x80 ? 3 * (std::ptrdiff_t(2) << (flags & 0x07)) : 0;
}

// Where a frame lies on its GIF's screen.
struct GifPlace
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width < 1 || height < 1; }
    // The part that lies on a screen of `size`.
    GifPlace within(PixelSize size) const
    {
        const int right = std::min(left + width, size.width);
        const int bottom = std::min(top + height, size.height);
        const int clampedLeft = std::min(left, size.width);
        const int clampedTop = std::min(top, size.height);
        return {clampedLeft, clampedTop, std::max(0, right - clampedLeft), std::max(0, bottom - clampedTop)};
    }
};

// The first frame of a GIF, as found before its data.
struct GifFrame
{
    PixelSize screen;
    GifPlace place; // within the screen
    bool interlaced = false;
    int transparent = -1;
    std::ptrdiff_t table = -1; // offset of its colour table, local or global
    int colours = 0;
    std::ptrdiff_t data = -1; // the LZW code size, then the sub-blocks
};

std::optional<GifFrame> findFirstGifFrame(ByteView bytes)
{
    constexpr std::ptrdiff_t ScreenEnd = 13;
    if (bytes.size() < ScreenEnd)
        return std::nullopt;
    GifFrame frame;
    frame.screen = {u16At(bytes, 6), u16At(bytes, 8)};
    const auto screenFlags = std::uint8_t(bytes[10]);
    if (screenFlags & 0x80) {
        frame.table = ScreenEnd;
        frame.colours = 2 << (screenFlags & 0x07);
    }
    std::ptrdiff_t offset = ScreenEnd + gifColourTableBytes(screenFlags);
    while (offset < bytes.size()) {
        const auto introducer = std::uint8_t(bytes[offset++]);
        if (introducer == 0x21) { // extension: a label, then sub-blocks
            if (offset + 1 >= bytes.size())
                return std::nullopt;
            const auto label = std::uint8_t(bytes[offset++]);
            // Graphic control: size 4, flags, delay, transparent index.
            if (label == 0xF9 && offset + 5 <= bytes.size() && bytes[offset] == 4)
                frame.transparent = (bytes[offset + 1] & 1) ? std::uint8_t(bytes[offset + 4]) : -1;
            while (offset < bytes.size() && bytes[offset] != 0)
                offset += 1 + std::uint8_t(bytes[offset]);
            ++offset;
            continue;
        }
        if (introducer != 0x2C || offset + 9 > bytes.size())
            return std::nullopt;
        frame.place = {u16At(bytes, offset), u16At(bytes, offset + 2), u16At(bytes, offset + 4),
                       u16At(bytes, offset + 6)};
        const auto flags = std::uint8_t(bytes[offset + 8]);
        frame.interlaced = flags & 0x40;
        offset += 9;
        if (flags & 0x80) {
            frame.table = offset;
            frame.colours = 2 << (flags & 0x07);
        }
        frame.data = offset + gifColourTableBytes(flags);
        return frame.data < bytes.size() ? std::optional(frame) : std::nullopt;
    }
    return std::nullopt;
}

// Rows of the frame in the order the file holds them: four passes when interlaced.
class GifRowOrder
{
public:
    GifRowOrder(int height, bool interlaced) : m_height(height), m_interlaced(interlaced) { settle(); }
    bool done() const { return m_pass >= (m_interlaced ? 4 : 1); }
    int row() const { return m_row; }
    void advance()
    {
        m_row += m_interlaced ? Steps[m_pass] : 1;
        settle();
    }

private:
    static constexpr int Starts[] = {0, 4, 2, 1};
    static constexpr int Steps[] = {8, 8, 4, 2};
    void settle()
    {
        while (!done() && m_row >= m_height) {
            if (++m_pass < 4 && m_interlaced)
                m_row = Starts[m_pass];
        }
    }
    int m_height;
    bool m_interlaced;
    int m_pass = 0;
    int m_row = 0;
};

// Decodes the frame's LZW codes row by row into `image`, which holds the kept part of the
// screen; stops after the last kept row, or at the first code no decoder could expand.
void decodeGifRows(ByteView bytes, const GifFrame& frame, PixelRows& image)
{
    std::uint32_t palette[256];
    for (int i = 0; i < 256; ++i) {
        const std::ptrdiff_t at = frame.table + 3 * std::ptrdiff_t(i);
        palette[i] =
            i < frame.colours && frame.table >= 0
                ? opaque(std::uint8_t(bytes[at]), std::uint8_t(bytes[at + 1]), std::uint8_t(bytes[at + 2]))
                : 0;
    }
    GifLzwCodes codes(GifSubBlockBytes(bytes, frame.data + 1), std::uint8_t(bytes[frame.data]));
    const int clear = codes.clearCode();
    std::array<std::uint16_t, GifLzwCodes::TableSize> prefix{};
    std::array<std::uint8_t, GifLzwCodes::TableSize> suffix{};
    std::array<std::uint8_t, GifLzwCodes::TableSize + 1> stack{};
    for (int i = 0; i < clear; ++i)
        suffix[size_t(i)] = std::uint8_t(i);
    std::uint8_t first = 0; // the first pixel of the code before
    GifRowOrder order(frame.place.height, frame.interlaced);
    std::vector<std::uint8_t> row(size_t(frame.place.width));
    int x = 0;
    const int keptRows = image.height() - frame.place.top;
    // The kept columns of the frame, from its left edge.
    const int keptColumns = std::clamp(image.width() - frame.place.left, 0, frame.place.width);
    const auto emitRow = [&] {
        const int y = order.row();
        if (y < keptRows) {
            std::uint32_t* out = image.row(frame.place.top + y) + frame.place.left;
            for (int i = 0; i < keptColumns; ++i)
                if (row[size_t(i)] != frame.transparent)
                    out[i] = palette[row[size_t(i)]];
        }
        order.advance();
        x = 0;
    };
    const auto stop = [&] { return order.done() || (!frame.interlaced && order.row() >= keptRows); };
    while (!stop()) {
        const std::optional<GifLzwCodes::Code> code = codes.next();
        if (!code)
            return;
        // Expanded backwards onto the stack; a code not yet in the table is the previous entry
        // and its own first pixel.
        int depth = 0;
        int expand = code->code;
        if (code->ahead) {
            stack[size_t(depth++)] = first;
            expand = code->previous;
        }
        while (expand >= clear) {
            stack[size_t(depth++)] = suffix[size_t(expand)];
            expand = prefix[size_t(expand)];
        }
        first = std::uint8_t(expand);
        stack[size_t(depth++)] = first;
        if (code->added >= 0) {
            prefix[size_t(code->added)] = std::uint16_t(code->previous);
            suffix[size_t(code->added)] = first;
        }
        while (depth > 0 && !stop()) {
            row[size_t(x++)] = stack[size_t(--depth)];
            if (x == frame.place.width)
                emitRow();
        }
    }
}

} // namespace

DecodedRows readJpeg(ByteView bytes, PixelSize shown, RowSink* sink)
{
    JpegDecoder decoder{};
    decoder.info.err = jpeg_std_error(&decoder.errors.manager);
    decoder.errors.manager.error_exit = jpegFailed;
    decoder.errors.manager.emit_message = jpegMessage;
    jpeg_create_decompress(&decoder.info);
    struct Destroy
    {
        jpeg_decompress_struct* info;
        ~Destroy() { jpeg_destroy_decompress(info); }
    } const destroy{&decoder.info};
    jpeg_mem_src(&decoder.info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    if (!readJpegHeader(decoder))
        return refused(PictureFault::NotAPicture);
    const PixelSize size{int(decoder.info.image_width), int(decoder.info.image_height)};
    if (size.isEmpty())
        return refused(PictureFault::NotAPicture);
    const PixelSize kept = keptSize(size, shown);
    // libjpeg tells of data that ends in the rows it decodes. A picture decoded to its last row
    // is also walked to its end marker; below the kept rows, the rest of a large file is left
    // unread, as what is shown is whole.
    if (kept.height == size.height && !jpegIsComplete(bytes))
        return refused(PictureFault::CutShort);
    // Every row is entropy decoded at its full width, down to the last kept one.
    if (tooManyPixels(kept) || std::int64_t(size.width) * kept.height > MaxDecodedPixels)
        return refused(PictureFault::TooManyPixels, size);
    if (jpeg_has_multiple_scans(&decoder.info) &&
        jpegCoefficientBytes(decoder.info) > MaxJpegCoefficientBytes)
        return refused(PictureFault::ProgressiveTooLarge, size);
    decoder.info.mem->max_memory_to_use = long(MaxJpegCoefficientBytes + (std::int64_t(64) << 20));
    PixelRows image(kept, PixelFormat::Rgb32);
    if (image.isNull())
        return refused(PictureFault::TooManyPixels, size);
    if (sink)
        sink->begin(image);
    if (!readJpegRows(decoder, image, sink))
        return refused(decoder.errors.earlyEnd ? PictureFault::CutShort : PictureFault::Undecodable);
    if (decoder.errors.earlyEnd)
        return refused(PictureFault::CutShort);
    return {image, PictureFault::None, {}};
}

DecodedRows readPng(ByteView bytes, PixelSize shown, RowSink* sink)
{
    PngDecoder decoder;
    decoder.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned);
    if (!decoder.png)
        return refused(PictureFault::Undecodable);
    decoder.info = png_create_info_struct(decoder.png);
    if (!decoder.info)
        return refused(PictureFault::Undecodable);
    decoder.source = {reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()), 0,
                      false};
    png_set_read_fn(decoder.png, &decoder.source, readPngBytes);
    const int passes = readPngHeader(decoder);
    if (passes == 0)
        return refused(decoder.source.ranOut ? PictureFault::CutShort : PictureFault::NotAPicture);
    const png_uint_32 width = png_get_image_width(decoder.png, decoder.info);
    const png_uint_32 height = png_get_image_height(decoder.png, decoder.info);
    const PixelSize size{int(width), int(height)};
    const PixelSize kept = keptSize(size, shown);
    // An interlaced picture is read whole; another down to its last kept row.
    const std::int64_t rowsRead = passes > 1 ? std::int64_t(height) : kept.height;
    if (tooManyPixels(kept) || width > MaxRowPixels || std::int64_t(width) * rowsRead > MaxDecodedPixels)
        return refused(PictureFault::TooManyPixels, size);
    const bool alpha = (png_get_color_type(decoder.png, decoder.info) & PNG_COLOR_MASK_ALPHA) ||
                       png_get_valid(decoder.png, decoder.info, PNG_INFO_tRNS);
    PixelRows image(kept, alpha ? PixelFormat::Argb32 : PixelFormat::Rgb32);
    std::vector<unsigned char> row;
    row.resize(size_t(width) * 4);
    if (image.isNull())
        return refused(PictureFault::TooManyPixels, size);
    if (sink)
        sink->begin(image);
    if (!readPngRows(decoder, image, row.data(), passes, sink))
        return refused(decoder.source.ranOut ? PictureFault::CutShort : PictureFault::Undecodable);
    return {image, PictureFault::None, {}};
}

DecodedRows readGif(ByteView bytes, PixelSize shown, RowSink* sink)
{
    std::optional<GifFrame> frame = findFirstGifFrame(bytes);
    if (!frame)
        return refused(PictureFault::NotAPicture);
    if (frame->screen.isEmpty())
        frame->screen = {frame->place.left + frame->place.width, frame->place.top + frame->place.height};
    // A frame reaching past the screen is cut at its edge.
    frame->place = frame->place.within(frame->screen);
    if (frame->screen.isEmpty())
        return refused(PictureFault::NotAPicture);
    if (!gifHoldsItsFrames(bytes))
        return refused(PictureFault::CutShort);
    const PixelSize size = frame->screen;
    const PixelSize kept = keptSize(size, shown);
    const std::int64_t rowsRead = frame->interlaced
                                      ? frame->place.height
                                      : std::clamp(kept.height - frame->place.top, 0, frame->place.height);
    if (tooManyPixels(kept) || std::int64_t(frame->place.width) * rowsRead > MaxDecodedPixels)
        return refused(PictureFault::TooManyPixels, size);
    PixelRows image(kept, frame->transparent >= 0 ? PixelFormat::Argb32 : PixelFormat::Rgb32);
    if (image.isNull())
        return refused(PictureFault::TooManyPixels, size);
    // A GIF's rows come in passes, or end early and stay blank (the rows start as zeros: black,
    // or transparent): sent once all are decoded.
    if (sink)
        sink->begin(image);
    if (!frame->place.isEmpty())
        decodeGifRows(bytes, *frame, image);
    return {image, PictureFault::None, {}};
}

bool readsRowsOf(std::string_view format)
{
    return format == "jpeg" || format == "png" || format == "gif";
}

DecodedRows readRows(std::string_view format, ByteView bytes, PixelSize shown, RowSink* sink)
{
    if (format == "jpeg")
        return readJpeg(bytes, shown, sink);
    if (format == "png")
        return readPng(bytes, shown, sink);
    if (format == "gif")
        return readGif(bytes, shown, sink);
    return refused(PictureFault::NotAPicture);
}

} // namespace molvara
