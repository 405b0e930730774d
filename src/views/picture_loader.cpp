#include "picture_loader.h"

#include "decoding/picture_fault_text.h"
#include "decoding/pixel_rows_image.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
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
    // Started with standard input closed, the file may have opened as descriptor 0, which the
    // reader would lose at its start (close-on-exec, and dup2 onto itself keeps the flag).
    if (file <= STDERR_FILENO) {
        const int above = ::fcntl(file, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        const int error = errno;
        ::close(file);
        if (above < 0)
            return unreadable(error);
        return above;
    }
    return file;
}

// What the system said when the reader could not be started: QProcess puts the name of the call
// that failed in front ("execvp: Permission denied").
QString systemReason(const QProcess& reader)
{
    const QString text = reader.errorString();
    const qsizetype colon = text.lastIndexOf(QLatin1String(": "));
    return colon < 0 ? text : text.mid(colon + 2);
}

LoadedPicture cannotRun(const QString& readerPath, const QString& reason)
{
    return {QImage(), QStringLiteral("cannot run the picture reader \"%1\": %2")
                          .arg(QDir::toNativeSeparators(readerPath), reason)};
}

// Text from a reader as it may be shown or logged: printable ASCII only, the rest as \xNN, so
// that no escape sequence reaches a terminal and no line of the log is rewritten.
QByteArray printable(QByteArrayView text, bool keepNewLines)
{
    QByteArray shown;
    for (const char c : text) {
        const auto byte = uchar(c);
        if ((byte >= 0x20 && byte < 0x7F && byte != '\\') || (keepNewLines && byte == '\n'))
            shown += c;
        else
            shown += "\\x" + QByteArray::number(byte, 16).rightJustified(2, '0');
    }
    return shown;
}

QString buildName(const BuildIdentity& build)
{
    const auto end = std::find(build.begin(), build.end(), '\0');
    const QByteArray name = printable(QByteArrayView(build.data(), end - build.begin()), false);
    return name.isEmpty() ? QStringLiteral("unknown") : QString::fromLatin1(name);
}

// A refusal is one of the reader's own reasons, with nothing the reason does not use; a size it
// names must be one that is indeed too large.
bool isWellFormedRefusal(const DecodedPictureHeader& header)
{
    if (!isReaderFault(header.fault) || header.format != 0)
        return false;
    const auto fault = PictureFault(header.fault);
    const bool sandboxReason =
        header.detail > quint32(SandboxFailure::None) && header.detail <= quint32(SandboxFailure::Filter);
    if (fault == PictureFault::NoSandbox ? !sandboxReason : header.detail != 0)
        return false;
    // Too many to keep, too many rows to decode, a row too long or too much memory for a
    // progressive JPEG: any size may be too large for one of these, but not one below a pixel.
    if (faultNamesSize(fault))
        return header.width > 0 && header.height > 0;
    return header.width == 0 && header.height == 0;
}

// The end after the rows: every row decoded, or one of the reader's own reasons that needs
// nothing beside it.
bool isWellFormedEnd(const DecodedPictureEnd& end)
{
    if (end.magic != DecodedPictureEnd::Magic)
        return false;
    const auto fault = PictureFault(end.fault);
    return fault == PictureFault::None ||
           (isReaderFault(end.fault) && !faultNamesSize(fault) && fault != PictureFault::NoSandbox);
}

} // namespace

PictureLoader::PictureLoader(QString readerPath, std::chrono::milliseconds deadline, QObject* parent)
    : QObject(parent), m_readerPath(std::move(readerPath)), m_deadline(this)
{
    m_deadline.setSingleShot(true);
    m_deadline.setTimerType(Qt::PreciseTimer); // a coarse timer may fire 5 % early
    m_deadline.setInterval(deadline);
    connect(&m_deadline, &QTimer::timeout, this, &PictureLoader::deadlinePassed);
}

// The readers still running are killed and collected here, each within a bound, so that none
// outlives the window, none is left a zombie, and Qt has nothing to warn about.
PictureLoader::~PictureLoader()
{
    stopReader();
    for (const QPointer<QProcess>& reader : std::as_const(m_stoppedReaders)) {
        if (!reader || reader->state() == QProcess::NotRunning)
            continue;
        reader->kill();
        if (!reader->waitForFinished(int(ReaderEndBound.count())))
            reader->setParent(nullptr); // stuck in the kernel: let go rather than hang the window
    }
}

QString PictureLoader::installedReaderPath()
{
    return readerPathFor(QCoreApplication::applicationDirPath());
}

// Beside the program, where a build puts it, if anything of that name is there, or else where
// it is installed. Whichever it is, it is the one named when it cannot be run.
QString PictureLoader::readerPathFor(const QString& programFolder)
{
    const QString name = QStringLiteral("molvara-picture-reader");
    const QDir folder(programFolder);
    const QFileInfo beside(folder.filePath(name));
    if (beside.exists() || beside.isSymLink())
        return beside.filePath();
    return QDir::cleanPath(folder.filePath(QStringLiteral(MOLVARA_LIBEXEC_FROM_BIN "/") + name));
}

void PictureLoader::load(const QString& fileName, QSize shown)
{
    cancel();
    m_loading = true;
    if (fileName.isEmpty())
        return finishLater({});
    const std::variant<int, LoadedPicture> opened = openPicture(fileName);
    if (const auto* failure = std::get_if<LoadedPicture>(&opened))
        return finishLater(*failure);
    startReader(std::get<int>(opened), shown);
}

void PictureLoader::cancel()
{
    ++m_request;
    m_loading = false;
    stopReader();
}

void PictureLoader::startReader(int fileDescriptor, QSize shown)
{
    m_header = {};
    m_headerBytes = 0;
    m_rows = PixelRows();
    m_pixelBytes = 0;
    m_end = {};
    m_endBytes = 0;
    m_timedOut = false;
    m_outputBroken = false;
    m_errorsFlooded = false;
    m_shown = shown;
    m_errorBytes = 0;
    m_errorTail.clear();

    m_reader = new QProcess(this);
    m_reader->setProgram(m_readerPath);
    // The reader ends itself when its parent is not this process: one that died before the
    // reader could ask the kernel to end it along with it.
    QStringList arguments{QStringLiteral("--parent"), QString::number(QCoreApplication::applicationPid())};
    if (shown.isValid())
        arguments << QStringLiteral("--shown")
                  << QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height());
    m_reader->setArguments(arguments);
    m_reader->setInputChannelMode(QProcess::ForwardedInputChannel);
    // Its standard error comes to the window, which keeps its end: the reader never writes to
    // the window's own, a log it could rewrite or a terminal it could send escapes to.
    m_reader->setProcessChannelMode(QProcess::SeparateChannels);
    // The opened file becomes the reader's standard input: it never opens a path of its own.
    m_reader->setChildProcessModifier([fileDescriptor] {
        if (::dup2(fileDescriptor, STDIN_FILENO) < 0)
            ::_exit(127);
    });
    connect(m_reader, &QProcess::readyReadStandardOutput, this, &PictureLoader::readOutput);
    connect(m_reader, &QProcess::readyReadStandardError, this, &PictureLoader::readErrors);
    connect(m_reader, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        readerFinished(exitCode, status == QProcess::CrashExit);
    });
    // Missing, not executable, not a program, or no process to be had: this picture is not
    // shown, and the window goes on.
    connect(m_reader, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            m_deadline.stop();
            finishLater(cannotRun(m_readerPath, systemReason(*m_reader)));
        }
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
            const qint64 got = m_reader->read(reinterpret_cast<char*>(&m_header) + m_headerBytes,
                                              qint64(sizeof m_header) - m_headerBytes);
            if (got < 0) {
                rejectOutput();
                continue;
            }
            m_headerBytes += qsizetype(got);
            if (m_headerBytes == qsizetype(sizeof m_header) && !takeHeader())
                rejectOutput();
            continue;
        }
        const qint64 room = m_rows.sizeInBytes() - m_pixelBytes;
        if (room > 0) {
            const qint64 got = m_reader->read(reinterpret_cast<char*>(m_rows.bits()) + m_pixelBytes, room);
            if (got <= 0)
                rejectOutput(); // the pipe failed
            else
                m_pixelBytes += got;
            continue;
        }
        const qint64 got = m_endBytes < qsizetype(sizeof m_end)
                               ? m_reader->read(reinterpret_cast<char*>(&m_end) + m_endBytes,
                                                qint64(sizeof m_end) - m_endBytes)
                               : 0;
        if (got <= 0)
            rejectOutput(); // more than it announced, or the pipe failed
        else
            m_endBytes += qsizetype(got);
    }
}

// Keeps the end of what the reader writes on its standard error; one that writes far more than
// a reader has to say is stopped, before it costs the window more than reading a little.
void PictureLoader::readErrors()
{
    if (!m_reader)
        return;
    const QByteArray errors = m_reader->readAllStandardError();
    m_errorBytes += errors.size();
    m_errorTail = (m_errorTail + errors).right(ReaderErrorTail);
    if (m_errorBytes > ReaderErrorCap && !m_errorsFlooded) {
        m_errorsFlooded = true;
        rejectOutput();
    }
}

// What the reader said, on the window's standard error, with what is not plain text escaped.
void PictureLoader::reportErrors()
{
    if (m_errorTail.isEmpty())
        return;
    QByteArray lines = printable(m_errorTail, true);
    if (m_errorBytes > m_errorTail.size())
        lines.prepend("...");
    if (!lines.endsWith('\n'))
        lines += '\n';
    std::fprintf(stderr, "molvara: the picture reader \"%s\" said:\n%s", qPrintable(m_readerPath),
                 lines.constData());
    m_errorTail.clear();
}

bool PictureLoader::fromAnotherBuild() const
{
    return m_headerBytes >= qsizetype(offsetof(DecodedPictureHeader, fault)) &&
           m_header.magic == DecodedPictureHeader::Magic && m_header.build != thisBuild();
}

// The size announced is checked against the limits, and against the part of the picture asked
// for, before anything is allocated for it.
bool PictureLoader::takeHeader()
{
    const DecodedPictureHeader& header = m_header;
    if (header.magic != DecodedPictureHeader::Magic || fromAnotherBuild())
        return false;
    if (header.fault != quint32(PictureFault::None))
        return isWellFormedRefusal(header);
    if (header.detail != 0 || header.width <= 0 || header.height <= 0 ||
        qint64(header.width) * header.height > MaxPicturePixels || !isWireFormat(header.format))
        return false;
    if (m_shown.isValid() && (header.width > m_shown.width() || header.height > m_shown.height()))
        return false;
    m_rows = PixelRows({header.width, header.height}, PixelFormat(header.format));
    return !m_rows.isNull() && m_rows.sizeInBytes() == wireRowBytes(header.width) * header.height;
}

void PictureLoader::rejectOutput()
{
    m_outputBroken = true;
    m_rows = PixelRows();
    m_reader->kill();
}

void PictureLoader::readerFinished(int exitCode, bool crashed)
{
    readOutput();
    readErrors();
    reportErrors();
    finish(result(exitCode, crashed));
}

LoadedPicture PictureLoader::result(int exitCode, bool crashed) const
{
    if (fromAnotherBuild())
        return {QImage(), QStringLiteral("the picture reader \"%1\" is of another build (%2, not %3)")
                              .arg(QDir::toNativeSeparators(m_readerPath), buildName(m_header.build),
                                   buildName(thisBuild()))};
    if (m_timedOut || (crashed && exitCode == SIGXCPU))
        return failed(PictureFault::TookTooLong);
    // The signal with which the kernel ends a process its system call filter stops.
    if (crashed && exitCode == SIGSYS && !m_outputBroken)
        return failed(PictureFault::BrokeSandbox);
    if (crashed || exitCode != 0 || m_outputBroken || m_headerBytes != qsizetype(sizeof m_header))
        return failed(PictureFault::ReaderFailed);
    const auto fault = PictureFault(m_header.fault);
    if (fault == PictureFault::NoSandbox)
        return {QImage(),
                faultText(fault, QString::fromLatin1(sandboxFailureText(SandboxFailure(m_header.detail))))};
    if (faultNamesSize(fault))
        return {QImage(),
                faultText(fault, QString::number(m_header.width), QString::number(m_header.height))};
    if (fault != PictureFault::None)
        return failed(fault);
    if (m_pixelBytes != m_rows.sizeInBytes() || m_endBytes != qsizetype(sizeof m_end) ||
        !isWellFormedEnd(m_end))
        return failed(PictureFault::ReaderFailed);
    // Rows that were not all decoded: the reason comes after them.
    if (PictureFault(m_end.fault) != PictureFault::None)
        return failed(PictureFault(m_end.fault));
    return {imageOf(m_rows), QString()};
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
    m_rows = PixelRows();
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

// Forgets the running reader. It is killed and deleted once it has ended, so nothing here
// waits for it; until then the loader keeps it, to end it for good on its own end.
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
    m_stoppedReaders.removeAll(nullptr);
    m_stoppedReaders.append(reader);
}

} // namespace molvara
