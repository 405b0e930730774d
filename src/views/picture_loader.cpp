#include "picture_loader.h"

#include "ui/fatal_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <variant>

namespace molvara {

namespace {

LoadedPicture failed(PictureFault fault)
{
    return {QImage(), faultText(fault)};
}

LoadedPicture unreadable(int error)
{
    if (error == ENOENT || error == ENOTDIR)
        return failed(PictureFault::NoSuchFile);
    return {QImage(), faultText(PictureFault::Unreadable, QString::fromLocal8Bit(std::strerror(error)))};
}

// The file opened for the reader, or why it cannot be. Asked of the file system before opening,
// so that a FIFO or a device is never opened at all, and again of the opened file, so that the
// file checked is the file read.
std::variant<int, LoadedPicture> openPicture(const QString& fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    struct stat status
    {
    };
    if (::stat(path.constData(), &status) != 0)
        return unreadable(errno);
    if (!S_ISREG(status.st_mode))
        return failed(PictureFault::NotRegularFile);
    // Non-blocking, should it have become a FIFO meanwhile.
    const int file = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0)
        return unreadable(errno);
    const bool regular = ::fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    if (!regular || status.st_size > MaxPictureFileBytes) {
        ::close(file);
        return failed(regular ? PictureFault::FileTooLarge : PictureFault::NotRegularFile);
    }
    return file;
}

} // namespace

PictureLoader::PictureLoader(QString readerPath, std::chrono::milliseconds deadline, QObject* parent)
    : QObject(parent), m_readerPath(std::move(readerPath))
{
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    m_deadline.setInterval(deadline);
    connect(&m_deadline, &QTimer::timeout, this, &PictureLoader::deadlinePassed);
}

PictureLoader::~PictureLoader()
{
    stopReader();
}

QString PictureLoader::installedReaderPath()
{
    const QString name = QStringLiteral("molvara-picture-reader");
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString beside = programFolder.filePath(name);
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QDir::cleanPath(programFolder.filePath(QStringLiteral(MOLVARA_LIBEXEC_FROM_BIN "/") + name));
}

void PictureLoader::load(const QString& fileName)
{
    cancel();
    m_loading = true;
    if (fileName.isEmpty())
        return finishLater({});
    const std::variant<int, LoadedPicture> opened = openPicture(fileName);
    if (const auto* failure = std::get_if<LoadedPicture>(&opened))
        return finishLater(*failure);
    startReader(std::get<int>(opened));
}

void PictureLoader::cancel()
{
    ++m_request;
    m_loading = false;
    stopReader();
}

void PictureLoader::startReader(int fileDescriptor)
{
    if (!QFileInfo(m_readerPath).isExecutable()) {
        ::close(fileDescriptor);
        throw FatalError(QStringLiteral("the picture reader %1 is missing").arg(m_readerPath));
    }
    m_header = {};
    m_headerBytes = 0;
    m_image = QImage();
    m_pixelBytes = 0;
    m_timedOut = false;
    m_outputBroken = false;

    m_reader = new QProcess(this);
    m_reader->setProgram(m_readerPath);
    m_reader->setInputChannelMode(QProcess::ForwardedInputChannel);
    m_reader->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The opened file becomes the reader's standard input: it never opens a path of its own.
    m_reader->setChildProcessModifier([fileDescriptor] {
        if (::dup2(fileDescriptor, STDIN_FILENO) < 0)
            ::_exit(127);
    });
    connect(m_reader, &QProcess::readyReadStandardOutput, this, &PictureLoader::readOutput);
    connect(m_reader, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        readerFinished(exitCode, status == QProcess::CrashExit);
    });
    connect(m_reader, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finishLater(failed(PictureFault::ReaderFailed));
    });
    m_reader->start();
    ::close(fileDescriptor); // the reader has its own copy
    m_deadline.start();
}

// Reads the reader's output as it comes, the rows straight into the picture.
void PictureLoader::readOutput()
{
    while (m_reader && !m_outputBroken && m_reader->bytesAvailable() > 0) {
        if (m_headerBytes < qsizetype(sizeof m_header)) {
            m_headerBytes += qsizetype(m_reader->read(reinterpret_cast<char*>(&m_header) + m_headerBytes,
                                                      qint64(sizeof m_header) - m_headerBytes));
            if (m_headerBytes == qsizetype(sizeof m_header) && !takeHeader())
                rejectOutput();
            continue;
        }
        const qint64 room = m_image.sizeInBytes() - m_pixelBytes;
        const qint64 got =
            room > 0 ? m_reader->read(reinterpret_cast<char*>(m_image.bits()) + m_pixelBytes, room) : 0;
        if (got <= 0)
            rejectOutput(); // more than it announced
        else
            m_pixelBytes += got;
    }
}

// The size announced is checked against the limits before anything is allocated for it.
bool PictureLoader::takeHeader()
{
    const DecodedPictureHeader& header = m_header;
    if (header.magic != DecodedPictureHeader::Magic)
        return false;
    if (header.fault != quint32(PictureFault::None))
        return isReaderFault(header.fault);
    if (header.width <= 0 || header.height <= 0 || qint64(header.width) * header.height > MaxPicturePixels ||
        !isWireFormat(header.format))
        return false;
    const auto format = QImage::Format(header.format);
    m_image = QImage(header.width, header.height, format);
    return !m_image.isNull() && m_image.sizeInBytes() == wireRowBytes(header.width, format) * header.height;
}

void PictureLoader::rejectOutput()
{
    m_outputBroken = true;
    m_image = QImage();
    m_reader->kill();
}

void PictureLoader::readerFinished(int exitCode, bool crashed)
{
    readOutput();
    finish(result(exitCode, crashed));
}

LoadedPicture PictureLoader::result(int exitCode, bool crashed) const
{
    if (m_timedOut || (crashed && exitCode == SIGXCPU))
        return failed(PictureFault::TookTooLong);
    if (crashed || exitCode != 0 || m_outputBroken || m_headerBytes != qsizetype(sizeof m_header))
        return failed(PictureFault::ReaderFailed);
    const auto fault = PictureFault(m_header.fault);
    if (fault == PictureFault::TooManyPixels)
        return {QImage(),
                faultText(fault, QString::number(m_header.width), QString::number(m_header.height))};
    if (fault != PictureFault::None)
        return failed(fault);
    if (m_pixelBytes != m_image.sizeInBytes())
        return failed(PictureFault::ReaderFailed);
    return {m_image, QString()};
}

void PictureLoader::deadlinePassed()
{
    m_timedOut = true;
    m_reader->kill(); // `finished` follows and reports it
}

void PictureLoader::finish(const LoadedPicture& picture)
{
    ++m_request;
    m_loading = false;
    stopReader();
    m_image = QImage();
    emit loaded(picture);
}

void PictureLoader::finishLater(const LoadedPicture& picture)
{
    QMetaObject::invokeMethod(
        this,
        [this, picture, request = m_request] {
            if (request == m_request)
                finish(picture);
        },
        Qt::QueuedConnection);
}

// Forgets the running reader. It is killed and deleted once it has ended, so nothing here ever
// waits for it.
void PictureLoader::stopReader()
{
    m_deadline.stop();
    QProcess* reader = std::exchange(m_reader, nullptr);
    if (!reader)
        return;
    reader->disconnect(this);
    if (reader->state() == QProcess::NotRunning) {
        reader->deleteLater();
        return;
    }
    connect(reader, &QProcess::finished, reader, &QObject::deleteLater);
    reader->kill();
}

} // namespace molvara
