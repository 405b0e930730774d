#include "picture_decoder.h"

#include "decoding/emf_reader.h"
#include "decoding/pixel_rows_image.h"
#include "decoding/raster_checks.h"
#include "decoding/raster_rows.h"

#include <QBuffer>
#include <QImageReader>

namespace molvara {

namespace {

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
    if (tooManyPixels(declared))
        return refused(PictureFault::TooManyPixels, declared);
    if (!holdsWhatItDeclares(format, bytes, declared))
        return refused(PictureFault::CutShort);
    QImage image = reader.read();
    if (image.isNull())
        return refused(PictureFault::Undecodable);
    if (tooManyPixels(image.size()))
        return refused(PictureFault::TooManyPixels, image.size());
    if (keptPart(image.size(), shown).size() != image.size())
        image = image.copy(keptPart(image.size(), shown));
    return {image, PictureFault::None, {}};
}

// An uncompressed BMP is reduced to the rows and columns kept before Qt reads it.
DecodedPicture readBmp(const QByteArray& bytes, QSize shown)
{
    if (!bmpHoldsItsPixels(bytes))
        return refused(PictureFault::CutShort);
    const QByteArray part = keptPartOfBmp(bytes, shown);
    if (part.isEmpty()) {
        if (bytes.size() > MaxWholeFileBytes)
            return refused(PictureFault::WholeFileTooLarge);
        return readWhole("bmp", bytes, shown);
    }
    return readWhole("bmp", part, shown);
}

DecodedPicture readRaster(const QByteArray& format, const QByteArray& bytes, QSize shown)
{
    if (readsRowsOf(format)) {
        const DecodedRows decoded = readRows(format, bytes, shown);
        return {imageOf(decoded.rows), decoded.fault, decoded.size};
    }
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
    return decodePicture(file.bytes, shown);
}

QStringList loadWhatDecodingNeeds(const QByteArray& bytes)
{
    if (looksLikeEmf(bytes))
        return loadWhatMetafilesNeed();
    const QByteArray format = rasterFormatOf(bytes);
    // JPEG, PNG and GIF are read with the reader's own code and the libraries it links.
    if (format.isEmpty() || readsRowsOf(format))
        return {};
    loadImagePlugIn(format);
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
    const QByteArray format = rasterFormatOf(bytes);
    if (format.isEmpty())
        return refused(PictureFault::NotAPicture);
    return readRaster(format, bytes, shown);
}

} // namespace molvara
