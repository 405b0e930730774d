#include "picture_decoder.h"

#include "decoding/emf_reader.h"
#include "decoding/raster_checks.h"

#include <QBuffer>
#include <QImageReader>
#include <QLoggingCategory>
#include <cerrno>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace molvara {

namespace {

DecodedPicture refused(PictureFault fault, QSize size = {})
{
    return {QImage(), fault, size};
}

bool tooManyPixels(QSize size)
{
    return qint64(size.width()) * size.height() > MaxPicturePixels;
}

// libjpeg fills what it cannot find with grey and only warns, through Qt's log, that the data
// ended early; such a picture is refused as cut short. The warning is watched whatever logging
// rules the environment sets.
class JpegEndWatch
{
public:
    JpegEndWatch()
    {
        s_sawEarlyEnd = false;
        s_previousFilter = QLoggingCategory::installFilter(keepJpegWarnings);
        s_previousHandler = qInstallMessageHandler(watch);
    }
    ~JpegEndWatch()
    {
        qInstallMessageHandler(s_previousHandler);
        QLoggingCategory::installFilter(s_previousFilter);
    }
    JpegEndWatch(const JpegEndWatch&) = delete;
    JpegEndWatch& operator=(const JpegEndWatch&) = delete;

    bool sawEarlyEnd() const { return s_sawEarlyEnd; }

private:
    static bool isJpegCategory(const char* name) { return name && qstrcmp(name, "qt.gui.imageio.jpeg") == 0; }
    static void keepJpegWarnings(QLoggingCategory* category)
    {
        if (s_previousFilter)
            s_previousFilter(category);
        if (isJpegCategory(category->categoryName()))
            category->setEnabled(QtWarningMsg, true);
    }
    static void watch(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // "Premature end of JPEG file", "Corrupt JPEG data: premature end of data segment"
        if (isJpegCategory(context.category) &&
            message.contains(QLatin1String("premature end"), Qt::CaseInsensitive))
            s_sawEarlyEnd = true;
        if (s_previousHandler)
            s_previousHandler(type, context, message);
    }

    static inline bool s_sawEarlyEnd = false;
    static inline QLoggingCategory::CategoryFilter s_previousFilter = nullptr;
    static inline QtMessageHandler s_previousHandler = nullptr;
};

// Checks the body against the header where a reader would fill the gap without complaint.
bool holdsWhatItDeclares(const QByteArray& format, const QByteArray& bytes, QSize declared)
{
    if (format == "jpeg")
        return jpegIsComplete(bytes);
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

DecodedPicture readRaster(const QByteArray& format, const QByteArray& bytes, QSize shown)
{
    // Room for the largest picture allowed at 8 bytes a pixel, as 16-bit PNGs are read; the
    // reader process's address-space limit bounds the rest.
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
    const QRect kept = keptPart(declared, shown);
    // Qt's JPEG reader decodes only the rows and columns asked for; the others keep everything
    // and are cut after reading.
    const bool clipsWhileReading = format == "jpeg" && kept.size() != declared;
    if (clipsWhileReading)
        reader.setClipRect(kept);
    const JpegEndWatch jpegEnd;
    QImage image = reader.read();
    if (image.isNull())
        return refused(PictureFault::Undecodable);
    if (jpegEnd.sawEarlyEnd())
        return refused(PictureFault::CutShort);
    if (tooManyPixels(image.size()))
        return refused(PictureFault::TooManyPixels, image.size());
    if (keptPart(image.size(), shown).size() != image.size())
        image = image.copy(keptPart(image.size(), shown));
    return {image, PictureFault::None, {}};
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
        return {{}, PictureFault::SizeNotKnown};
    QByteArray bytes;
    bytes.reserve(regular ? qsizetype(qMin<qint64>(status.st_size, MaxPictureFileBytes)) + 1 : 0);
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return {{}, PictureFault::ReadError};
        bytes.append(chunk, got);
        if (bytes.size() > MaxPictureFileBytes)
            return {{}, PictureFault::FileTooLarge};
    }
    // Elsewhere too, an empty file that reads as something has no size of its own.
    if (regular && bytes.size() != status.st_size)
        return {{}, status.st_size == 0 ? PictureFault::SizeNotKnown : PictureFault::ChangedWhileRead};
    return {bytes, PictureFault::None};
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
    if (format.isEmpty())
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
        return readEmf(bytes, shown);
    const QByteArray format = rasterFormatOf(bytes);
    if (format.isEmpty())
        return refused(PictureFault::NotAPicture);
    return readRaster(format, bytes, shown);
}

} // namespace molvara
