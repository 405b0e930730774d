#include "picture_decoder.h"

#include "decoding/emf_reader.h"
#include "decoding/raster_checks.h"
#include "decoding/raster_rows.h"

#include <QBuffer>
#include <QImageReader>
#include <cerrno>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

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
    if (format == "jpeg")
        return readJpeg(bytes, shown);
    if (format == "png")
        return readPng(bytes, shown);
    if (format == "bmp")
        return readBmp(bytes, shown);
    if (format == "gif")
        return readGif(bytes, shown);
    if (bytes.size() > MaxWholeFileBytes)
        return refused(PictureFault::WholeFileTooLarge);
    return readWhole(format, bytes, shown);
}

// The kernel's own file systems make up a file's content as it is read; the size they report
// (nothing, or a page) says nothing about it.
bool isOnGeneratedFileSystem(int descriptor)
{
    struct statfs fileSystem
    {
    };
    if (::fstatfs(descriptor, &fileSystem) != 0)
        return false;
    switch (fileSystem.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace

PictureFile readOpenFile(int descriptor)
{
    struct stat status
    {
    };
    const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (regular && isOnGeneratedFileSystem(descriptor))
        return {{}, PictureFault::SizeNotKnown, {}};
    if (regular && status.st_size > MaxPictureFileBytes)
        return {{}, PictureFault::FileTooLarge, {}};
    if (regular && status.st_size > 0) {
        MappedFile mapped = mapFile(descriptor, status.st_size);
        if (mapped.bytes.isEmpty())
            return {{}, PictureFault::ReadError, {}};
        return {mapped.bytes, PictureFault::None, std::move(mapped.mapping)};
    }
    // A pipe, or an empty file that may read as something all the same; read whole, as nothing
    // but the whole of it can be judged.
    QByteArray bytes;
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {{}, PictureFault::ReadError, {}};
        bytes.append(chunk, got);
        if (bytes.size() > MaxWholeFileBytes)
            return {{}, regular ? PictureFault::SizeNotKnown : PictureFault::WholeFileTooLarge, {}};
    }
    // Elsewhere too, an empty file that reads as something has no size of its own.
    if (regular && !bytes.isEmpty())
        return {{}, PictureFault::SizeNotKnown, {}};
    return {bytes, PictureFault::None, {}};
}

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
    if (format.isEmpty() || format == "jpeg" || format == "png" || format == "gif")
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
