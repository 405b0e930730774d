#include "picture_decoder.h"

#include "decoding/emf_reader.h"
#include "decoding/pixel_rows_image.h"
#include "decoding/raster_checks.h"
#include "decoding/raster_rows.h"

#include <QBuffer>
#include <QImageReader>
#include <QList>
#include <QtEndian>
#include <climits>

namespace molvara {

namespace {

// False when an XBM holds fewer bytes of bits than `size` needs; Qt would leave the rest white.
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

// The size of the picture Qt's reader would make, from the size it reports before reading. Qt
// reports a top-down BMP's height as negative, and a GIF's first frame in place of a screen too
// large for it.
QSize declaredSize(const QByteArray& format, const QByteArray& bytes, QSize reported)
{
    if (format == "bmp" && reported.height() < 0 && reported.height() != INT_MIN)
        return QSize(reported.width(), -reported.height());
    if (format == "gif" && reported.isValid() && bytes.size() >= 10) {
        const QSize screen(qFromLittleEndian<quint16>(bytes.constData() + 6),
                           qFromLittleEndian<quint16>(bytes.constData() + 8));
        if (!screen.isEmpty())
            return screen;
    }
    return reported;
}

// Checks the body against the header where a reader would fill the gap without complaint.
bool holdsWhatItDeclares(const QByteArray& format, const QByteArray& bytes, QSize declared)
{
    if (format == "bmp")
        return bmpHoldsItsPixels(bytes);
    if (format == "gif")
        return gifHoldsItsFrames(bytes);
    if (format == "xbm")
        return xbmHoldsItsBits(bytes, declared);
    return true;
}

// The part a `shown` area keeps of a picture of `size`: all of it where either is not valid.
QRect keptPart(QSize size, QSize shown)
{
    return QRect(QPoint(0, 0), shown.isValid() ? size.boundedTo(shown) : size);
}

// The small formats, and GIF, through Qt's readers, which decode the whole picture.
DecodedPicture readWhole(const QByteArray& format, const QByteArray& bytes, QSize shown)
{
    // Room for the largest picture allowed at 8 bytes a pixel; the reader process's
    // address-space limit bounds the rest.
    QImageReader::setAllocationLimit(int(MaxPicturePixels * 8 / (1024 * 1024)) + 1);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    const QSize declared = declaredSize(format, bytes, reader.size());
    if (!declared.isValid())
        return refused(PictureFault::NotAPicture);
    if (tooManyPixels(toPixelSize(declared)))
        return refused(PictureFault::TooManyPixels, declared);
    if (!holdsWhatItDeclares(format, bytes, declared))
        return refused(PictureFault::CutShort);
    QImage image = reader.read();
    if (image.isNull())
        return refused(PictureFault::Undecodable);
    if (tooManyPixels(toPixelSize(image.size())))
        return refused(PictureFault::TooManyPixels, image.size());
    if (keptPart(image.size(), shown).size() != image.size())
        image = image.copy(keptPart(image.size(), shown));
    return {image, PictureFault::None, {}};
}

constexpr qsizetype BmpFileHeader = 14;
// Palettes and bit fields lie between the headers and the pixels; more is no BMP of ours.
constexpr quint32 MaxBmpPixelOffset = 1 << 20;

// An uncompressed BMP reduced to its kept part: the rows it needs, found by their offsets,
// with only the bytes of the kept columns, in a BMP of its own, and the part's size. Empty for
// the BMPs whose rows cannot be found by offset (run-length coded, embedded JPEG or PNG, unknown
// headers).
struct KeptBmp
{
    QByteArray bytes;
    QSize size;
};

KeptBmp keptPartOfBmp(const QByteArray& bytes, QSize shown)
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
    const QSize kept = keptPart(QSize(int(qMin<qint64>(width, INT_MAX)), int(height)), shown).size();
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    const qint64 keptRowBytes = (qint64(kept.width()) * bitsPerPixel + 31) / 32 * 4;

    // Refused by its size before any room is made for its rows.
    if (tooManyPixels(toPixelSize(kept)))
        return {{}, kept};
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
    return {part, kept};
}

// An uncompressed BMP is reduced to the rows and columns kept before Qt reads it.
DecodedPicture readBmp(const QByteArray& bytes, QSize shown)
{
    if (!bmpHoldsItsPixels(bytes))
        return refused(PictureFault::CutShort);
    const KeptBmp part = keptPartOfBmp(bytes, shown);
    if (tooManyPixels(toPixelSize(part.size)))
        return refused(PictureFault::TooManyPixels, part.size);
    if (part.bytes.isEmpty()) {
        if (bytes.size() > MaxWholeFileBytes)
            return refused(PictureFault::WholeFileTooLarge);
        return readWhole("bmp", bytes, shown);
    }
    return readWhole("bmp", part.bytes, shown);
}

// BMP and the small formats.
DecodedPicture readWithQt(const QByteArray& format, const QByteArray& bytes, QSize shown)
{
    if (format == "bmp")
        return readBmp(bytes, shown);
    if (bytes.size() > MaxWholeFileBytes)
        return refused(PictureFault::WholeFileTooLarge);
    return readWhole(format, bytes, shown);
}

} // namespace

DecodedPicture decodeOpenFile(int descriptor, QSize shown)
{
    const PictureFile file = readOpenFile(descriptor);
    if (file.fault != PictureFault::None)
        return refused(file.fault);
    return decodePicture(QByteArray::fromRawData(file.bytes.constData(), file.bytes.size()), shown);
}

QStringList loadWhatDecodingNeeds(const QByteArray& bytes)
{
    if (looksLikeEmf(bytes))
        return loadWhatMetafilesNeed();
    const std::string_view format = rasterFormatOf(bytes);
    // JPEG, PNG and GIF are read with the reader's own code and the libraries it links.
    if (format.empty() || readsRowsOf(format))
        return {};
    loadImagePlugIn(QByteArray(format.data(), qsizetype(format.size())));
    return {};
}

void loadImagePlugIn(const QByteArray& format)
{
    // Asking a reader whether it can read makes Qt load the format's plug-in, which stays.
    QBuffer nothing;
    nothing.open(QIODevice::ReadOnly);
    QImageReader reader(&nothing, format);
    reader.setAutoDetectImageFormat(false);
    reader.canRead();
}

DecodedPicture decodePicture(const QByteArray& bytes, QSize shown)
{
    if (bytes.isEmpty())
        return refused(PictureFault::Empty);
    if (looksLikeEmf(bytes))
        return bytes.size() > MaxWholeFileBytes ? refused(PictureFault::WholeFileTooLarge)
                                                : readEmf(bytes, shown);
    const std::string_view format = rasterFormatOf(bytes);
    if (format.empty())
        return refused(PictureFault::NotAPicture);
    if (readsRowsOf(format)) {
        const DecodedRows decoded = readRows(format, bytes, toPixelSize(shown));
        return {imageOf(decoded.rows), decoded.fault, toQSize(decoded.size)};
    }
    return readWithQt(QByteArray(format.data(), qsizetype(format.size())), bytes, shown);
}

} // namespace molvara
