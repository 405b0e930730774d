#include "picture_loader.h"

#include "views/emf_reader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace molvara {

namespace {

LoadedPicture failed(const QString& why)
{
    return {QImage(), why};
}

// A JPEG cut inside its image data decodes without complaint, its missing part grey: insist on
// the end-of-image marker after the last scan.
bool jpegIsComplete(const QByteArray& data)
{
    const qsizetype lastScan = data.lastIndexOf(QByteArrayView("\xFF\xDA", 2));
    return lastScan >= 0 && data.indexOf(QByteArrayView("\xFF\xD9", 2), lastScan) >= 0;
}

} // namespace

LoadedPicture loadPicture(const QString& fileName)
{
    if (fileName.isEmpty())
        return {};

    // Asked of the file system before opening, so a FIFO or a device is never opened at all.
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return failed(
            errno == ENOENT || errno == ENOTDIR
                ? QStringLiteral("no such file")
                : QStringLiteral("cannot be read (%1)").arg(QString::fromLocal8Bit(std::strerror(errno))));
    if (!S_ISREG(status.st_mode))
        return failed(QStringLiteral("not a regular file"));
    if (status.st_size > MaxPictureFileBytes)
        return failed(QStringLiteral("too large (over %1 MiB)").arg(MaxPictureFileBytes / (1024 * 1024)));

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    // Reading up to the limit would reserve the limit's worth of memory for every picture; one
    // byte past the size seen by stat() tells a file that grew meanwhile.
    const QByteArray data = file.read(qint64(status.st_size) + 1);
    if (data.size() != qint64(status.st_size))
        return failed(QStringLiteral("cannot be read (it changed while being read)"));
    if (data.isEmpty())
        return failed(QStringLiteral("not a picture this program reads (the file is empty)"));

    if (looksLikeEmf(data)) {
        QString why;
        QImage image = readEmf(data, MaxPicturePixels, &why);
        return image.isNull() ? failed(why) : LoadedPicture{image, QString()};
    }

    // Room for the largest picture allowed; Qt's readers refuse to allocate more.
    QImageReader::setAllocationLimit(int(MaxPicturePixels * 4 / (1024 * 1024)) + 1);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize declared = reader.size();
    if (!reader.canRead() || !declared.isValid())
        return failed(QStringLiteral("not a picture this program reads"));
    if (qint64(declared.width()) * declared.height() > MaxPicturePixels)
        return failed(
            QStringLiteral("too large (%1 x %2 pixels)").arg(declared.width()).arg(declared.height()));
    if (reader.format() == "jpeg" && !jpegIsComplete(data))
        return failed(QStringLiteral("not a picture this program reads (the file is cut short)"));
    const QImage image = reader.read();
    if (image.isNull())
        return failed(QStringLiteral("not a picture this program reads (%1)").arg(reader.errorString()));
    return {image, QString()};
}

} // namespace molvara
