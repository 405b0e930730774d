#include "raster_checks.h"

#include "decoding/mapped_file.h"

#include <QtEndian>
#include <array>
#include <optional>

namespace molvara {

namespace {

struct Signature
{
    QByteArrayView magic;
    const char* format;
};

// clang-format off
const std::array Signatures{
    Signature{QByteArrayView("\xFF\xD8\xFF", 3),                 "jpeg"},
    Signature{QByteArrayView("\x89PNG\r\n\x1A\n", 8),            "png"},
    Signature{QByteArrayView("GIF87a"),                          "gif"},
    Signature{QByteArrayView("GIF89a"),                          "gif"},
    Signature{QByteArrayView("BM"),                              "bmp"},
    Signature{QByteArrayView("\x00\x00\x01\x00", 4),             "ico"},
    Signature{QByteArrayView("\x00\x00\x02\x00", 4),             "cur"},
    Signature{QByteArrayView("/* XPM"),                          "xpm"},
    Signature{QByteArrayView("#define"),                         "xbm"},
};
// clang-format on

// The netpbm family: "P1" to "P6" and a blank.
QByteArray netpbmFormatOf(const QByteArray& bytes)
{
    if (bytes.size() < 3 || bytes[0] != 'P' || !QByteArrayView(" \t\r\n").contains(bytes[2]))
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

quint8 byteAt(const QByteArray& bytes, qsizetype offset)
{
    return quint8(bytes[offset]);
}

// Markers that stand alone, without a length: TEM and the restart markers.
bool isStandaloneMarker(quint8 marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

// The offset of the marker that ends the entropy-coded data starting at `offset`. Inside it, FF 00
// is a stuffed data byte and FF D0-D7 a restart marker; neither ends the scan.
qsizetype endOfScanData(const QByteArray& bytes, qsizetype offset, ScannedPages& pages)
{
    for (;;) {
        pages.passed(offset);
        offset = bytes.indexOf('\xFF', offset);
        if (offset < 0 || offset + 1 >= bytes.size())
            return -1;
        const quint8 next = byteAt(bytes, offset + 1);
        if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7))
            return offset;
        offset += next == 0xFF ? 1 : 2;
    }
}

quint16 u16At(const QByteArray& bytes, qsizetype offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

// The bytes of a GIF colour table that the flags byte announces.
qsizetype gifColourTableBytes(quint8 flags)
{
    return flags & 0x80 ? 3 * (qsizetype(2) << (flags & 0x07)) : 0;
}

// The offset after the terminator of the sub-blocks starting at `offset`; -1 when the file ends
// first.
qsizetype gifSubBlocks(const QByteArray& bytes, qsizetype offset)
{
    for (;;) {
        if (offset >= bytes.size())
            return -1;
        const qsizetype length = byteAt(bytes, offset++);
        if (length == 0)
            return offset;
        if (offset + length > bytes.size())
            return -1;
        offset += length;
    }
}

// The bytes of a run of sub-blocks, one by one, read where they lie; nothing after the last.
class GifSubBlockBytes
{
public:
    GifSubBlockBytes(const QByteArray& bytes, qsizetype offset)
        : m_bytes(bytes), m_next(offset), m_pages(bytes)
    {
    }
    std::optional<quint8> next()
    {
        if (m_left == 0) {
            if (m_next >= m_bytes.size())
                return std::nullopt;
            m_left = byteAt(m_bytes, m_next++);
            if (m_left == 0 || m_next + m_left > m_bytes.size())
                return std::nullopt;
            m_pages.passed(m_next);
        }
        --m_left;
        return byteAt(m_bytes, m_next++);
    }

private:
    const QByteArray& m_bytes;
    qsizetype m_next;
    qsizetype m_left = 0;
    ScannedPages m_pages;
};

// How many pixels the LZW data yields, counted up to `wanted`; nothing when it holds a code no
// decoder could expand. Only the length of each table entry is kept, not its pixels.
std::optional<qint64> gifPixelCount(GifSubBlockBytes data, int minimumCodeSize, qint64 wanted)
{
    constexpr int MaxCodeBits = 12;
    if (minimumCodeSize < 1 || minimumCodeSize >= MaxCodeBits)
        return std::nullopt;
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    std::array<quint16, 1 << MaxCodeBits> length{};
    std::fill(length.begin(), length.begin() + clear, quint16(1));
    int codeBits = minimumCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    quint32 buffer = 0;
    int buffered = 0;
    qint64 pixels = 0;
    while (pixels < wanted) {
        while (buffered < codeBits) {
            const std::optional<quint8> byte = data.next();
            if (!byte)
                break;
            buffer |= quint32(*byte) << buffered;
            buffered += 8;
        }
        if (buffered < codeBits)
            break;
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
            break;
        int produced = 0;
        if (code < clear || (code > end && code < next))
            produced = length[code];
        else if (code == next && previous >= 0)
            produced = length[previous] + 1; // the previous entry and its own first pixel
        else
            return std::nullopt;
        if (previous >= 0 && next < (1 << MaxCodeBits)) {
            length[next] = quint16(length[previous] + 1);
            if (++next == 1 << codeBits && codeBits < MaxCodeBits)
                ++codeBits;
        }
        previous = code;
        pixels += produced;
    }
    return pixels;
}

} // namespace

QByteArray rasterFormatOf(const QByteArray& bytes)
{
    for (const Signature& signature : Signatures)
        if (QByteArrayView(bytes).startsWith(signature.magic))
            return signature.format;
    return netpbmFormatOf(bytes);
}

bool jpegIsComplete(const QByteArray& bytes)
{
    if (!QByteArrayView(bytes).startsWith(QByteArrayView("\xFF\xD8", 2)))
        return false;
    qsizetype offset = 2;
    ScannedPages pages(bytes);
    for (;;) {
        // Like the decoder, skip stray bytes and fill bytes before a marker.
        offset = bytes.indexOf('\xFF', offset);
        while (offset >= 0 && offset + 1 < bytes.size() && byteAt(bytes, offset + 1) == 0xFF)
            ++offset;
        if (offset < 0 || offset + 1 >= bytes.size())
            return false;
        const quint8 marker = byteAt(bytes, offset + 1);
        offset += 2;
        if (marker == 0xD9)
            return true;
        if (marker == 0xD8)
            return false;
        if (isStandaloneMarker(marker))
            continue;
        if (offset + 2 > bytes.size())
            return false;
        const qsizetype length = qFromBigEndian<quint16>(bytes.constData() + offset);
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

bool bmpHoldsItsPixels(const QByteArray& bytes)
{
    constexpr qsizetype InfoHeader = 14;
    if (bytes.size() < InfoHeader + 16)
        return false;
    const char* data = bytes.constData();
    const quint32 pixelOffset = qFromLittleEndian<quint32>(data + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(data + InfoHeader);
    qint64 width = 0;
    qint64 height = 0;
    qint64 bitsPerPixel = 0;
    quint32 compression = 0;
    if (headerSize == 12) { // OS/2 1.x
        width = qFromLittleEndian<quint16>(data + 18);
        height = qFromLittleEndian<quint16>(data + 20);
        bitsPerPixel = qFromLittleEndian<quint16>(data + 24);
    } else if (headerSize >= 40 && bytes.size() >= InfoHeader + 20) {
        width = qFromLittleEndian<qint32>(data + 18);
        height = qAbs(qint64(qFromLittleEndian<qint32>(data + 22))); // negative: top row first
        bitsPerPixel = qFromLittleEndian<quint16>(data + 28);
        compression = qFromLittleEndian<quint32>(data + 30);
    } else {
        return true; // a header Qt judges for itself
    }
    // Run-length and embedded JPEG or PNG data have no fixed length; plain and bit-field pixels do.
    constexpr quint32 Plain = 0, BitFields = 3, AlphaBitFields = 6;
    if (compression != Plain && compression != BitFields && compression != AlphaBitFields)
        return true;
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    const qint64 present = qint64(bytes.size()) - pixelOffset;
    return rowBytes <= 0 || height <= 1 || present / rowBytes >= height - 1;
}

bool gifHoldsItsFrames(const QByteArray& bytes)
{
    constexpr qsizetype ScreenEnd = 13; // signature and logical screen descriptor
    if (bytes.size() < ScreenEnd)
        return false;
    qsizetype offset = ScreenEnd + gifColourTableBytes(byteAt(bytes, 10));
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
            const qint64 pixels = qint64(u16At(bytes, offset + 4)) * u16At(bytes, offset + 6);
            offset += 9 + gifColourTableBytes(byteAt(bytes, offset + 8));
            if (offset >= bytes.size())
                return false;
            const int minimumCodeSize = byteAt(bytes, offset++);
            const qsizetype data = offset;
            offset = gifSubBlocks(bytes, offset);
            if (offset < 0)
                return false;
            const std::optional<qint64> count =
                gifPixelCount(GifSubBlockBytes(bytes, data), minimumCodeSize, pixels);
            if (count && *count < pixels)
                return false;
            break;
        }
        default: // not a cut: what follows is for Qt to judge
            return true;
        }
    }
}

bool xbmHoldsItsBits(const QByteArray& bytes, QSize size)
{
    // Qt takes the width and the height from the first two lines and a byte from every "0x" after.
    qsizetype offset = 0;
    for (int line = 0; line < 2; ++line) {
        offset = bytes.indexOf('\n', offset);
        if (offset < 0)
            return false;
        ++offset;
    }
    const qint64 wanted = qint64((size.width() + 7) / 8) * size.height();
    qint64 found = 0;
    for (offset = bytes.indexOf("0x", offset); offset >= 0 && found < wanted;
         offset = bytes.indexOf("0x", offset + 2))
        ++found;
    return found >= wanted;
}

QSize declaredSize(const QByteArray& format, const QByteArray& bytes, QSize reported)
{
    if (format == "bmp" && reported.height() < 0 && reported.height() != INT_MIN)
        return QSize(reported.width(), -reported.height());
    if (format == "gif" && reported.isValid() && bytes.size() >= 10) {
        const QSize screen(u16At(bytes, 6), u16At(bytes, 8));
        if (!screen.isEmpty())
            return screen;
    }
    return reported;
}

} // namespace molvara
