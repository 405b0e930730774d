#include "raster_checks.h"

#include <QtEndian>
#include <array>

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
qsizetype endOfScanData(const QByteArray& bytes, qsizetype offset)
{
    for (;;) {
        offset = bytes.indexOf('\xFF', offset);
        if (offset < 0 || offset + 1 >= bytes.size())
            return -1;
        const quint8 next = byteAt(bytes, offset + 1);
        if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7))
            return offset;
        offset += next == 0xFF ? 1 : 2;
    }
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
            offset = endOfScanData(bytes, offset);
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

} // namespace molvara
