#include "raster_rows.h"

#include "decoding/raster_checks.h"

#include <QList>
#include <QtEndian>
#include <array>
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

DecodedRows refused(PictureFault fault, QSize size = {})
{
    return {PixelRows(), fault, size};
}

QSize keptSize(QSize size, QSize shown)
{
    return shown.isValid() ? size.boundedTo(shown) : size;
}

// An opaque pixel of these colours, as RGB32 holds it.
constexpr quint32 opaque(int red, int green, int blue)
{
    return 0xff000000u | quint32(red) << 16 | quint32(green) << 8 | quint32(blue);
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
constexpr J_COLOR_SPACE WireColourSpace = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? JCS_EXT_BGRA : JCS_EXT_ARGB;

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
        quint32* out = image.row(y);
        const uchar* in = row[0];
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

qint64 jpegCoefficientBytes(const jpeg_decompress_struct& info)
{
    qint64 blocks = 0;
    for (int i = 0; i < info.num_components; ++i) {
        const jpeg_component_info& component = info.comp_info[i];
        // Whole blocks of a whole number of MCU rows and columns, as libjpeg allocates them.
        const qint64 columns = (qint64(component.width_in_blocks) + component.h_samp_factor - 1) /
                               component.h_samp_factor * component.h_samp_factor;
        const qint64 rows = (qint64(component.height_in_blocks) + component.v_samp_factor - 1) /
                            component.v_samp_factor * component.v_samp_factor;
        blocks += columns * rows;
    }
    return blocks * qint64(sizeof(JBLOCK));
}

// ---- PNG ----

struct PngSource
{
    const uchar* data;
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
    const bool big = Q_BYTE_ORDER == Q_BIG_ENDIAN;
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
bool readPngRows(PngDecoder& decoder, PixelRows& image, uchar* row, int passes, RowSink* sink)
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
            const qint64 y = firstRow + qint64(r) * rowStep;
            if (lastPass && y >= keptHeight)
                return true;
            if (y >= keptHeight) {
                png_read_row(png, row, nullptr);
                continue;
            }
            png_read_row(png, row, nullptr);
            quint32* out = image.row(int(y));
            const auto* in = reinterpret_cast<const quint32*>(row);
            if (!interlaced) {
                std::memcpy(out, in, size_t(keptWidth) * 4);
                if (sink)
                    sink->decoded(int(y) + 1);
                continue;
            }
            for (qint64 x = firstColumn, i = 0; x < keptWidth && i < qint64(columns);
                 x += qint64(1) << columnShift, ++i)
                out[x] = in[i];
        }
    }
    return true;
}

// ---- GIF ----

quint16 u16At(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

qsizetype gifColourTableBytes(quint8 flags)
{
    return flags & 0x80 ? 3 * (qsizetype(2) << (flags & 0x07)) : 0;
}

// The data sub-blocks of a frame, byte by byte where they lie in the file.
class GifData
{
public:
    GifData(const QByteArray& bytes, qsizetype offset) : m_bytes(bytes), m_next(offset) {}
    int next()
    {
        if (m_left == 0) {
            if (m_next >= m_bytes.size())
                return -1;
            m_left = quint8(m_bytes[m_next++]);
            if (m_left == 0 || m_next + m_left > m_bytes.size())
                return -1;
        }
        --m_left;
        return quint8(m_bytes[m_next++]);
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_next;
    qsizetype m_left = 0;
};

// The first frame of a GIF, as found before its data.
struct GifFrame
{
    QSize screen;
    QRect place; // within the screen
    bool interlaced = false;
    int transparent = -1;
    qsizetype table = -1; // offset of its colour table, local or global
    int colours = 0;
    qsizetype data = -1; // the LZW code size, then the sub-blocks
};

std::optional<GifFrame> findFirstGifFrame(const QByteArray& bytes)
{
    constexpr qsizetype ScreenEnd = 13;
    if (bytes.size() < ScreenEnd)
        return std::nullopt;
    GifFrame frame;
    frame.screen = QSize(u16At(bytes, 6), u16At(bytes, 8));
    const auto screenFlags = quint8(bytes[10]);
    if (screenFlags & 0x80) {
        frame.table = ScreenEnd;
        frame.colours = 2 << (screenFlags & 0x07);
    }
    qsizetype offset = ScreenEnd + gifColourTableBytes(screenFlags);
    while (offset < bytes.size()) {
        const auto introducer = quint8(bytes[offset++]);
        if (introducer == 0x21) { // extension: a label, then sub-blocks
            if (offset + 1 >= bytes.size())
                return std::nullopt;
            const auto label = quint8(bytes[offset++]);
            // Graphic control: size 4, flags, delay, transparent index.
            if (label == 0xF9 && offset + 5 <= bytes.size() && bytes[offset] == 4)
                frame.transparent = (bytes[offset + 1] & 1) ? quint8(bytes[offset + 4]) : -1;
            while (offset < bytes.size() && bytes[offset] != 0)
                offset += 1 + quint8(bytes[offset]);
            ++offset;
            continue;
        }
        if (introducer != 0x2C || offset + 9 > bytes.size())
            return std::nullopt;
        frame.place = QRect(u16At(bytes, offset), u16At(bytes, offset + 2), u16At(bytes, offset + 4),
                            u16At(bytes, offset + 6));
        const auto flags = quint8(bytes[offset + 8]);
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
void decodeGifRows(const QByteArray& bytes, const GifFrame& frame, PixelRows& image)
{
    constexpr int MaxCodeBits = 12;
    const int minimumCodeSize = quint8(bytes[frame.data]);
    if (minimumCodeSize < 1 || minimumCodeSize >= MaxCodeBits)
        return;
    quint32 palette[256];
    for (int i = 0; i < 256; ++i) {
        const qsizetype at = frame.table + 3 * qsizetype(i);
        palette[i] = i < frame.colours && frame.table >= 0
                         ? opaque(quint8(bytes[at]), quint8(bytes[at + 1]), quint8(bytes[at + 2]))
                         : 0;
    }
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    std::array<quint16, 1 << MaxCodeBits> prefix{};
    std::array<quint8, 1 << MaxCodeBits> suffix{};
    std::array<quint8, (1 << MaxCodeBits) + 1> stack{};
    for (int i = 0; i < clear; ++i)
        suffix[size_t(i)] = quint8(i);
    int codeBits = minimumCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    quint8 first = 0;
    quint32 buffer = 0;
    int buffered = 0;
    GifData data(bytes, frame.data + 1);
    GifRowOrder order(frame.place.height(), frame.interlaced);
    std::vector<quint8> row(size_t(frame.place.width()));
    int x = 0;
    const int keptRows = image.height() - frame.place.top();
    // The kept columns of the frame, from its left edge.
    const int keptColumns = qBound(0, image.width() - frame.place.left(), frame.place.width());
    const auto emitRow = [&] {
        const int y = order.row();
        if (y < keptRows) {
            quint32* out = image.row(frame.place.top() + y) + frame.place.left();
            for (int i = 0; i < keptColumns; ++i)
                if (row[size_t(i)] != frame.transparent)
                    out[i] = palette[row[size_t(i)]];
        }
        order.advance();
        x = 0;
    };
    const auto stop = [&] { return order.done() || (!frame.interlaced && order.row() >= keptRows); };
    while (!stop()) {
        while (buffered < codeBits) {
            const int byte = data.next();
            if (byte < 0)
                return;
            buffer |= quint32(byte) << buffered;
            buffered += 8;
        }
        const int code = int(buffer & ((1u << codeBits) - 1));
        buffer >>= codeBits;
        buffered -= codeBits;
        if (code == clear) {
            codeBits = minimumCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end)
            return;
        int depth = 0;
        int expand = code;
        if (code < clear || (code > end && code < next)) {
            // known
        } else if (code == next && previous >= 0) {
            stack[size_t(depth++)] = first;
            expand = previous;
        } else {
            return;
        }
        while (expand >= clear) {
            stack[size_t(depth++)] = suffix[size_t(expand)];
            expand = prefix[size_t(expand)];
        }
        first = quint8(expand);
        stack[size_t(depth++)] = first;
        if (previous >= 0 && next < (1 << MaxCodeBits)) {
            prefix[size_t(next)] = quint16(previous);
            suffix[size_t(next)] = first;
            if (++next == 1 << codeBits && codeBits < MaxCodeBits)
                ++codeBits;
        }
        previous = code;
        while (depth > 0 && !stop()) {
            row[size_t(x++)] = stack[size_t(--depth)];
            if (x == frame.place.width())
                emitRow();
        }
    }
}

// ---- BMP ----

constexpr qsizetype BmpFileHeader = 14;
// Palettes and bit fields lie between the headers and the pixels; more is no BMP of ours.
constexpr quint32 MaxBmpPixelOffset = 1 << 20;

} // namespace

DecodedRows readJpeg(const QByteArray& bytes, QSize shown, RowSink* sink)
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
    jpeg_mem_src(&decoder.info, reinterpret_cast<const uchar*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    if (!readJpegHeader(decoder))
        return refused(PictureFault::NotAPicture);
    const QSize size{int(decoder.info.image_width), int(decoder.info.image_height)};
    if (size.isEmpty())
        return refused(PictureFault::NotAPicture);
    const QSize kept = keptSize(size, shown);
    // libjpeg tells of data that ends in the rows it decodes. A picture decoded to its last row
    // is also walked to its end marker; below the kept rows, the rest of a large file is left
    // unread, as what is shown is whole.
    if (kept.height() == size.height() && !jpegIsComplete(bytes))
        return refused(PictureFault::CutShort);
    // Every row is entropy decoded at its full width, down to the last kept one.
    if (tooManyPixels(kept) || qint64(size.width()) * kept.height() > MaxDecodedPixels)
        return refused(PictureFault::TooManyPixels, size);
    if (jpeg_has_multiple_scans(&decoder.info) &&
        jpegCoefficientBytes(decoder.info) > MaxJpegCoefficientBytes)
        return refused(PictureFault::ProgressiveTooLarge, size);
    decoder.info.mem->max_memory_to_use = long(MaxJpegCoefficientBytes + (qint64(64) << 20));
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

DecodedRows readPng(const QByteArray& bytes, QSize shown, RowSink* sink)
{
    PngDecoder decoder;
    decoder.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned);
    if (!decoder.png)
        return refused(PictureFault::Undecodable);
    decoder.info = png_create_info_struct(decoder.png);
    if (!decoder.info)
        return refused(PictureFault::Undecodable);
    decoder.source = {reinterpret_cast<const uchar*>(bytes.constData()), size_t(bytes.size()), 0, false};
    png_set_read_fn(decoder.png, &decoder.source, readPngBytes);
    const int passes = readPngHeader(decoder);
    if (passes == 0)
        return refused(decoder.source.ranOut ? PictureFault::CutShort : PictureFault::NotAPicture);
    const png_uint_32 width = png_get_image_width(decoder.png, decoder.info);
    const png_uint_32 height = png_get_image_height(decoder.png, decoder.info);
    const QSize size{int(width), int(height)};
    const QSize kept = keptSize(size, shown);
    // An interlaced picture is read whole; another down to its last kept row.
    const qint64 rowsRead = passes > 1 ? qint64(height) : kept.height();
    if (tooManyPixels(kept) || width > MaxRowPixels || qint64(width) * rowsRead > MaxDecodedPixels)
        return refused(PictureFault::TooManyPixels, size);
    const bool alpha = (png_get_color_type(decoder.png, decoder.info) & PNG_COLOR_MASK_ALPHA) ||
                       png_get_valid(decoder.png, decoder.info, PNG_INFO_tRNS);
    PixelRows image(kept, alpha ? PixelFormat::Argb32 : PixelFormat::Rgb32);
    QByteArray row(qsizetype(width) * 4, Qt::Uninitialized);
    if (image.isNull() || row.isNull())
        return refused(PictureFault::TooManyPixels, size);
    if (sink)
        sink->begin(image);
    if (!readPngRows(decoder, image, reinterpret_cast<uchar*>(row.data()), passes, sink))
        return refused(decoder.source.ranOut ? PictureFault::CutShort : PictureFault::Undecodable);
    return {image, PictureFault::None, {}};
}

DecodedRows readGif(const QByteArray& bytes, QSize shown, RowSink* sink)
{
    std::optional<GifFrame> frame = findFirstGifFrame(bytes);
    if (!frame)
        return refused(PictureFault::NotAPicture);
    if (frame->screen.isEmpty())
        frame->screen = QSize(frame->place.right() + 1, frame->place.bottom() + 1);
    // A frame reaching past the screen is cut at its edge.
    frame->place = frame->place.intersected(QRect(QPoint(0, 0), frame->screen));
    if (frame->screen.isEmpty())
        return refused(PictureFault::NotAPicture);
    if (!gifHoldsItsFrames(bytes))
        return refused(PictureFault::CutShort);
    const QSize size = frame->screen;
    const QSize kept = keptSize(size, shown);
    const qint64 rowsRead = frame->interlaced
                                ? frame->place.height()
                                : qBound(0, kept.height() - frame->place.top(), frame->place.height());
    if (tooManyPixels(kept) || qint64(frame->place.width()) * rowsRead > MaxDecodedPixels)
        return refused(PictureFault::TooManyPixels, size);
    PixelRows image(kept, frame->transparent >= 0 ? PixelFormat::Argb32 : PixelFormat::Rgb32);
    if (image.isNull())
        return refused(PictureFault::TooManyPixels, size);
    image.fill(0);
    // A GIF's rows come in passes, or end early and stay blank: sent once all are decoded.
    if (sink)
        sink->begin(image);
    if (!frame->place.isEmpty())
        decodeGifRows(bytes, *frame, image);
    return {image, PictureFault::None, {}};
}

bool readsRowsOf(const QByteArray& format)
{
    return format == "jpeg" || format == "png" || format == "gif";
}

DecodedRows readRows(const QByteArray& format, const QByteArray& bytes, QSize shown, RowSink* sink)
{
    if (format == "jpeg")
        return readJpeg(bytes, shown, sink);
    if (format == "png")
        return readPng(bytes, shown, sink);
    if (format == "gif")
        return readGif(bytes, shown, sink);
    return refused(PictureFault::NotAPicture);
}

QByteArray keptPartOfBmp(const QByteArray& bytes, QSize shown)
{
    const char* data = bytes.constData();
    if (bytes.size() < BmpFileHeader + 16)
        return {};
    const quint32 pixelOffset = qFromLittleEndian<quint32>(data + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(data + BmpFileHeader);
    const bool core = headerSize == 12;
    if (!(core || (headerSize >= 40 && headerSize <= 124)) || pixelOffset > MaxBmpPixelOffset ||
        pixelOffset < BmpFileHeader + headerSize || pixelOffset > quint64(bytes.size()))
        return {};
    qint64 width = 0;
    qint64 height = 0;
    int bitsPerPixel = 0;
    quint32 compression = 0;
    if (core) {
        width = qFromLittleEndian<quint16>(data + 18);
        height = qFromLittleEndian<quint16>(data + 20);
        bitsPerPixel = qFromLittleEndian<quint16>(data + 24);
    } else {
        width = qFromLittleEndian<qint32>(data + 18);
        height = qFromLittleEndian<qint32>(data + 22);
        bitsPerPixel = qFromLittleEndian<quint16>(data + 28);
        compression = qFromLittleEndian<quint32>(data + 30);
    }
    constexpr quint32 Plain = 0, BitFields = 3, AlphaBitFields = 6;
    const bool topDown = height < 0;
    height = qAbs(height);
    if ((compression != Plain && compression != BitFields && compression != AlphaBitFields) || width <= 0 ||
        height <= 0 || height > INT_MAX || !QList<int>{1, 4, 8, 16, 24, 32}.contains(bitsPerPixel))
        return {};
    const QSize kept = keptSize(QSize(int(qMin<qint64>(width, INT_MAX)), int(height)), shown);
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    const qint64 keptRowBytes = (qint64(kept.width()) * bitsPerPixel + 31) / 32 * 4;

    QByteArray part = bytes.left(pixelOffset);
    part.reserve(pixelOffset + keptRowBytes * kept.height());
    char* header = part.data();
    if (core) {
        qToLittleEndian<quint16>(quint16(kept.width()), header + 18);
        qToLittleEndian<quint16>(quint16(kept.height()), header + 20);
    } else {
        qToLittleEndian<qint32>(kept.width(), header + 18);
        qToLittleEndian<qint32>(topDown ? -kept.height() : kept.height(), header + 22);
        qToLittleEndian<quint32>(quint32(keptRowBytes * kept.height()), header + 34);
    }
    // Stored in the file's own order: top row first, or bottom row first.
    for (int stored = 0; stored < kept.height(); ++stored) {
        const qint64 pictureRow = topDown ? stored : kept.height() - 1 - stored;
        const qint64 fileRow = topDown ? pictureRow : height - 1 - pictureRow;
        const qint64 at = pixelOffset + fileRow * rowBytes;
        const qint64 present = qBound<qint64>(0, bytes.size() - at, keptRowBytes);
        if (present > 0)
            part.append(data + at, qsizetype(present));
        part.append(qsizetype(keptRowBytes - present), '\0');
    }
    qToLittleEndian<quint32>(quint32(part.size()), part.data() + 2);
    return part;
}

} // namespace molvara
