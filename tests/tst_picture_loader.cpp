#include "decoding/picture_fault_text.h"
#include "fake_reader.h"
#include "large_pictures.h"
#include "picture_fixtures.h"
#include "process_status.h"
#include "test_support.h"
#include "views/common_dialog.h"
#include "views/picture_loader.h"

#include <QDir>
#include <QEventLoop>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define MOLVARA_TESTS_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MOLVARA_TESTS_ADDRESS_SANITIZER 1
#endif
#endif

using namespace molvara;
using namespace molvara::test;
using namespace std::chrono_literals;

namespace {

// Far past what the reader's own CPU limit lets it take, so that no verdict of a reader's turns
// into "took too long" on a busy machine or under sanitizers: the loader's wall-clock deadline
// is judged only where a reader never answers.
constexpr auto ReaderDeadline = 60s;
// For a reader that never answers.
constexpr auto SleepingReaderDeadline = 500ms;
// How long a test waits for the loader to deliver: past any deadline above.
constexpr auto DeliveryWait = 90s;
// The reader's CPU time after which a picture counts as one that would take too long: a hundred
// times what a small picture takes, and a twelfth of what the two slow pictures below take on
// the project's machine before the reader's own limit ends them.
constexpr qint64 SlowDecodingCpuMs = 1000;
// The argument that makes this test program a window that loads a picture until it is killed.
constexpr char LoadUntilKilled[] = "--load-until-killed";
// Text as glyph numbers: libemf2svg looks the font up through fontconfig, and ends fontconfig.
constexpr quint32 GlyphIndices = 0x10;

const QString NotAPicture = QStringLiteral("not a picture this program reads");
const QString CutShort = QStringLiteral("not a picture this program reads (the file is cut short)");
const QString Undecodable = QStringLiteral("the picture could not be decoded");
const QString TookTooLong = QStringLiteral("took too long");

// What the loader delivers for one file, waiting no longer than the deadline allows.
std::optional<LoadedPicture> load(PictureLoader& loader, const QString& path, QSize shown = {})
{
    std::optional<LoadedPicture> result;
    QEventLoop loop;
    const QMetaObject::Connection delivered =
        QObject::connect(&loader, &PictureLoader::loaded, &loop, [&](const LoadedPicture& picture) {
            result = picture;
            loop.quit();
        });
    QTimer::singleShot(DeliveryWait, &loop, &QEventLoop::quit);
    loader.load(path, shown);
    if (!result)
        loop.exec();
    QObject::disconnect(delivered);
    return result;
}

// The CPU time a process has used, user and system, or -1 once it is gone.
qint64 cpuMilliseconds(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Fields 14 and 15, counted after the program's name, which may hold blanks.
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return (fields[11].toLongLong() + fields[12].toLongLong()) * 1000 / ::sysconf(_SC_CLK_TCK);
}

// The child of `process` that runs the picture reader, past its exec, or 0.
qint64 readerChildOf(qint64 process)
{
    // The first reader, or the other that it became for a picture it hands on.
    const QStringList readers{QFileInfo(QStringLiteral(MOLVARA_PICTURE_READER)).canonicalFilePath(),
                              QFileInfo(QStringLiteral(MOLVARA_QT_PICTURE_READER)).canonicalFilePath()};
    for (const QString& child : childProcesses(QString::number(process)))
        if (readers.contains(QFileInfo(QStringLiteral("/proc/%1/exe").arg(child)).canonicalFilePath()))
            return child.toLongLong();
    return 0;
}

// Whether a process runs under a system call filter of its own, one more than this test's
// (which may run in a container's): the reader has its picture and decodes.
bool isShutIn(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    return file.open(QIODevice::ReadOnly) &&
           statusField(file.readAll(), "Seccomp_filters") == statusField(ownStatus(), "Seccomp_filters") + 1;
}

// The Landlock version this kernel offers, 0 for none.
int kernelLandlock()
{
    const long version = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, 1);
    return version < 0 ? 0 : int(version);
}

// Whether this process may make a user namespace, asked in a child of its own.
[[maybe_unused]] bool userNamespacesWork()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(::unshare(CLONE_NEWUSER) == 0 ? 0 : 1);
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// A header as the reader sends it, of this build unless told.
QByteArray answerHeader(PictureFault fault, qint32 width, qint32 height, qint32 format = 0,
                        quint32 detail = 0, QByteArrayView build = {})
{
    DecodedPictureHeader header;
    header.fault = quint32(fault);
    header.detail = detail;
    header.width = width;
    header.height = height;
    header.format = format;
    if (!build.isNull()) {
        header.build = {};
        std::copy(build.begin(), build.end(), header.build.begin());
    }
    return QByteArray(reinterpret_cast<const char*>(&header), sizeof header);
}

// The end after the rows, saying whether all were decoded.
QByteArray answerEnd(PictureFault fault, quint32 magic = DecodedPictureEnd::Magic)
{
    DecodedPictureEnd end;
    end.magic = magic;
    end.fault = quint32(fault);
    return QByteArray(reinterpret_cast<const char*>(&end), sizeof end);
}

// A header, rows of grey and an end, as the reader sends a picture.
QByteArray pictureAnswer(qint32 width, qint32 height, qsizetype rowBytes = -1,
                         PictureFault end = PictureFault::None)
{
    const qint64 bytes = rowBytes < 0 ? wireRowBytes(width) * height : rowBytes;
    return answerHeader(PictureFault::None, width, height, QImage::Format_RGB32) + QByteArray(bytes, '\x40') +
           answerEnd(end);
}

// Everything this process writes to its standard error while `run` runs, caught in a file.
template <typename Run> QByteArray standardErrorOf(Run run)
{
    QTemporaryFile caught;
    if (!caught.open())
        qFatal("cannot catch standard error");
    std::fflush(stderr);
    const int kept = ::dup(STDERR_FILENO);
    ::dup2(caught.handle(), STDERR_FILENO);
    run();
    std::fflush(stderr);
    ::dup2(kept, STDERR_FILENO);
    ::close(kept);
    caught.seek(0);
    return caught.readAll();
}

// The reader a loader is running now.
QProcess* runningReader(const PictureLoader& loader)
{
    for (QProcess* reader : loader.findChildren<QProcess*>())
        if (reader->state() != QProcess::NotRunning)
            return reader;
    return nullptr;
}

// A window reduced to its loader: loads the picture, and is killed by the test meanwhile.
int loadUntilKilled(const QString& path)
{
    PictureLoader loader(QStringLiteral(MOLVARA_PICTURE_READER), 1h);
    QObject::connect(&loader, &PictureLoader::loaded, [] { QCoreApplication::exit(1); });
    loader.load(path);
    return QCoreApplication::exec();
}

} // namespace

class TestPictureLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void filesAreRefusedBeforeAnyReaderRuns_data();
    void filesAreRefusedBeforeAnyReaderRuns();
    void emptyNameIsNoPictureDeliveredLater();
    void picturesComeThroughTheReader_data();
    void picturesComeThroughTheReader();
    void onlyTheShownPartComesThrough();
    void readerMemoryStaysBoundedWhateverThePictureSize_data();
    void readerMemoryStaysBoundedWhateverThePictureSize();
    void metafilesAreDrawnInTheSandbox_data();
    void metafilesAreDrawnInTheSandbox();
    void metafileTextFindsAFontAmongHundreds_data();
    void metafileTextFindsAFontAmongHundreds();
    void bothReadersAnswerAlike_data();
    void bothReadersAnswerAlike();
    void picturesCutInTheShownRowsAreRefused_data();
    void picturesCutInTheShownRowsAreRefused();
    void firstReaderAloneReadsWhatItDecodesItself();
    void refusalsNamingASizeReachTheWindow_data();
    void refusalsNamingASizeReachTheWindow();
    void readerDecodesWithoutPrivilegesAndFiltered_data();
    void readerDecodesWithoutPrivilegesAndFiltered();
    void whatTheSandboxForbidsEndsTheReader_data();
    void whatTheSandboxForbidsEndsTheReader();
    void readersStandardErrorIsBoundedAndPlain_data();
    void readersStandardErrorIsBoundedAndPlain();
    void answerLargerThanAskedForIsRefusedUnread();
    void hostileFiles_data();
    void hostileFiles();
    void slowPicturesEndAtTheReadersLimit_data();
    void slowPicturesEndAtTheReadersLimit();
    void misbehavingReaders_data();
    void misbehavingReaders();
    void slowReaderIsKilledAtItsDeadlineWhileEventsRun();
    void secondLoadReplacesTheFirst();
    void cancelledLoadDeliversNothing();
    void readerIsLookedForBesideTheProgramFirst();
    void readerThatCannotRunIsAFailureOfThePicture_data();
    void readerThatCannotRunIsAFailureOfThePicture();
    void pictureReachesTheReaderWithStandardInputClosed();
    void loaderEndsItsReadersWhenItEnds();
    void readerEndsWithAKilledWindow_data();
    void readerEndsWithAKilledWindow();
    void readerWhoseParentIsNotItsStarterEndsAtOnce();
    void filterBecomesOneQtFileType();

private:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write a fixture");
        return path;
    }
    QString fakeReader(const QString& name, const QByteArray& script)
    {
        return test::writeFakeReader(QDir(m_dir.path()), name, script);
    }

    QTemporaryDir m_dir;
    QString m_slowJpeg;
    QString m_smallBmp;
    QString m_smallPng;
    QString m_textEmf;
    // Converted on Qt's threads by the reader it is handed to.
    QString m_alphaBmp;
    // Small pictures followed by nothing, in files of 1.9 GB that take no room on the disk.
    QString m_sparsePng;
    QString m_sparseBmp;
};

void TestPictureLoader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_slowJpeg = write("slow.jpg", progressiveJpeg(6000, 20000));
    m_smallBmp = write("small.bmp", encoded(twoColourImage(), "BMP"));
    m_smallPng = write("small.png", encoded(twoColourImage(), "PNG"));
    m_textEmf = write("text.emf", makeEmfWithText("Liberation Serif", "Hydrogen"));
    m_alphaBmp = write("alpha.bmp", alphaBmp(QSize(512, 512), QColor(10, 200, 30, 128)));
    m_sparsePng = write("sparse.png", encoded(twoColourImage(), "PNG"));
    m_sparseBmp = write("sparse.bmp", encoded(twoColourImage(), "BMP"));
    for (const QString& path : {m_sparsePng, m_sparseBmp}) {
        QFile sparse(path);
        QVERIFY(sparse.open(QIODevice::ReadWrite) && sparse.resize(1'900'000'000));
    }
}

void TestPictureLoader::filesAreRefusedBeforeAnyReaderRuns_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    const QString fifo = m_dir.filePath("pipe.jpg");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QString big = m_dir.filePath("big.bmp");
    QFile bigFile(big);
    QVERIFY(bigFile.open(QIODevice::WriteOnly) && bigFile.resize(MaxPictureFileBytes + 1)); // sparse
    bigFile.close();

    // clang-format off
    QTest::addRow("missing file")            << m_dir.filePath("nowhere.jpg") << "no such file";
    QTest::addRow("inside a missing folder") << m_dir.filePath("none/x.jpg") << "no such file";
    QTest::addRow("a directory")             << m_dir.path() << "not a regular file";
    QTest::addRow("a FIFO, which must not block") << fifo << "not a regular file";
    QTest::addRow("a device")                << "/dev/zero" << "not a regular file";
    QTest::addRow("file over 2 GiB")         << big << "too large (over 2 GiB)";
    // clang-format on
}

// The reader here crashes: a reason other than its crash shows the file never reached it.
void TestPictureLoader::filesAreRefusedBeforeAnyReaderRuns()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    PictureLoader loader(fakeReader("crash", "kill -SEGV $$"), ReaderDeadline);
    const std::optional<LoadedPicture> picture = load(loader, path);
    QVERIFY(picture);
    QVERIFY(picture->image.isNull());
    QCOMPARE(picture->failure, reason);
}

void TestPictureLoader::emptyNameIsNoPictureDeliveredLater()
{
    PictureLoader loader(fakeReader("crash", "kill -SEGV $$"), ReaderDeadline);
    bool delivered = false;
    connect(&loader, &PictureLoader::loaded, this, [&] { delivered = true; });
    loader.load(QString());
    QVERIFY(!delivered);
    QVERIFY(loader.isLoading());
    const std::optional<LoadedPicture> picture = load(loader, QString());
    QVERIFY(picture);
    QVERIFY(picture->ok());
    QVERIFY(picture->image.isNull());
    QVERIFY(!loader.isLoading());
}

void TestPictureLoader::picturesComeThroughTheReader_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage::Format>("format");
    const QImage picture = twoColourImage();
    QImage translucent = twoColourImage(QImage::Format_ARGB32);
    translucent.setPixelColor(0, 0, QColor(10, 20, 30, 128));
    QByteArray cursor = encoded(translucent, "ICO");
    cursor[2] = 2; // the type field: a cursor
    // clang-format off
    QTest::addRow("JPEG")                  << encoded(picture, "JPEG") << QImage::Format_RGB32;
    QTest::addRow("JPEG named .bmp")       << encoded(picture, "JPEG") << QImage::Format_RGB32;
    QTest::addRow("BMP with a palette")    << encoded(picture.convertToFormat(QImage::Format_Indexed8), "BMP") << QImage::Format_RGB32;
    QTest::addRow("GIF")                   << twoColourGif() << QImage::Format_RGB32;
    QTest::addRow("PNG with transparency") << encoded(translucent, "PNG") << QImage::Format_ARGB32_Premultiplied;
    QTest::addRow("16-bit PNG")            << encoded(twoColourImage(QImage::Format_RGBA64), "PNG") << QImage::Format_ARGB32_Premultiplied;
    QTest::addRow("16-bit PNG, opaque")    << encoded(twoColourImage(QImage::Format_RGBX64), "PNG") << QImage::Format_RGB32;
    QTest::addRow("grey PNG")              << encoded(twoColourImage(QImage::Format_Grayscale8), "PNG") << QImage::Format_RGB32;
    QTest::addRow("ICO")                   << encoded(translucent, "ICO") << QImage::Format_ARGB32_Premultiplied;
    QTest::addRow("odd width")             << encoded(twoColourImage(QImage::Format_Grayscale8, QSize(7, 5)), "PNG") << QImage::Format_RGB32;
    QTest::addRow("animated GIF")          << animatedTwoColourGif() << QImage::Format_RGB32;
    QTest::addRow("CUR")                   << cursor << QImage::Format_ARGB32_Premultiplied;
    QTest::addRow("PPM")                   << encoded(picture, "PPM") << QImage::Format_RGB32;
    QTest::addRow("XPM")                   << encoded(picture, "XPM") << QImage::Format_RGB32;
    QTest::addRow("XBM")                   << encoded(picture.convertToFormat(QImage::Format_Mono), "XBM") << QImage::Format_RGB32;
    // clang-format on
}

// Pixel for pixel what Qt's own readers make of the same bytes, in 8 bits a channel, opaque or
// premultiplied, as the window draws without converting.
void TestPictureLoader::picturesComeThroughTheReader()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QImage::Format, format);
    PictureLoader loader(QStringLiteral(MOLVARA_PICTURE_READER), ReaderDeadline);
    const std::optional<LoadedPicture> picture = load(loader, write(QTest::currentDataTag(), bytes));
    QVERIFY(picture);
    QVERIFY2(picture->ok(), qPrintable(picture->failure));
    QCOMPARE(picture->image.format(), format);
    const QImage expected = QImage::fromData(bytes);
    QCOMPARE(picture->image.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             expected.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// A picture larger than any screen comes back as the part a screen can show, in 8-bit channels.
void TestPictureLoader::onlyTheShownPartComesThrough()
{
    const QRgba64 deep = QRgba64::fromRgba64(0x1234, 0xABCD, 0x0F0F, 0xFFFF);
    PictureLoader loader(QStringLiteral(MOLVARA_PICTURE_READER), ReaderDeadline);
    const std::optional<LoadedPicture> picture =
        load(loader, write("deep.png", png16(QSize(3000, 2000), deep)), QSize(640, 480));
    QVERIFY(picture);
    QVERIFY2(picture->ok(), qPrintable(picture->failure));
    QCOMPARE(picture->image.size(), QSize(640, 480));
    QCOMPARE(picture->image.format(), QImage::Format_ARGB32_Premultiplied); // it has an alpha channel
    QCOMPARE(picture->image.pixel(639, 479), QColor(deep).rgba());
}

void TestPictureLoader::readerMemoryStaysBoundedWhateverThePictureSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("shown");
    // The 1-bit BMP is stored bottom row first: its top rows are at the end of 100 MB.
    const QSize bits(20000, 40000);
    QByteArray bmp;
    {
        QImage header(QSize(8, 8), QImage::Format_Mono);
        header.fill(1);
        bmp = encoded(header, "BMP");
        const qsizetype pixels = qFromLittleEndian<quint32>(bmp.constData() + 10);
        bmp.truncate(pixels);
        qToLittleEndian<qint32>(bits.width(), bmp.data() + 18);
        qToLittleEndian<qint32>(bits.height(), bmp.data() + 22);
        qToLittleEndian<quint32>(0, bmp.data() + 34); // the size of the pixels: not given
        bmp.append(QByteArray(qsizetype(bits.width() / 8) * bits.height(), '\x55'));
    }
    // clang-format off
    QTest::addRow("100 MP JPEG")              << write("large.jpg", largeJpeg(QSize(12240, 8160))) << QSize(1920, 1200);
    QTest::addRow("100 MP PNG")               << write("large.png", largePng(QSize(12240, 8160))) << QSize(1920, 1200);
    QTest::addRow("800 MP 1-bit BMP")         << write("large.bmp", bmp) << QSize(1920, 1200);
    // clang-format on
}

// The reader's peak resident memory, told by the kernel when it ends, whatever the picture's
// size: the rows it decodes, the part it keeps, and the pages of the file it reads. A process
// counts the memory of the one that started it as its own until it runs its program, so the
// reader is started from a small Python rather than from this test.
void TestPictureLoader::readerMemoryStaysBoundedWhateverThePictureSize()
{
    QFETCH(QString, path);
    QFETCH(QSize, shown);
    const QString script =
        QStringLiteral("import os, sys\n"
                       "reader, picture, shown = sys.argv[1:]\n"
                       "pid = os.posix_spawn(reader, [reader, '--shown', shown], os.environ, file_actions=[\n"
                       "    (os.POSIX_SPAWN_OPEN, 0, picture, os.O_RDONLY, 0),\n"
                       "    (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0)])\n"
                       "_, status, usage = os.wait4(pid, 0)\n"
                       "print(os.waitstatus_to_exitcode(status), usage.ru_maxrss)\n");
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), script, QStringLiteral(MOLVARA_PICTURE_READER), path,
                  QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height())});
    QVERIFY(python.waitForFinished(120000));
    const QList<QByteArray> answer = python.readAllStandardOutput().trimmed().split(' ');
    QCOMPARE(answer.size(), 2);
    QCOMPARE(answer[0], "0");
    const long peakKiB = answer[1].toLong();
    constexpr long LimitKiB = 128 * 1024;
    QVERIFY2(peakKiB > 0 && peakKiB <= LimitKiB, qPrintable(QStringLiteral("%1 KiB").arg(peakKiB)));
}

void TestPictureLoader::metafilesAreDrawnInTheSandbox_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("darkPixels"); // at least
    // clang-format off
    QTest::addRow("rectangle")           << makeEmf(Qt::red) << 0;
    QTest::addRow("text")                << makeEmfWithText("Liberation Serif", "Hydrogen") << 100;
    QTest::addRow("text as glyph numbers") << makeEmfWithText("Liberation Sans", "Helium", GlyphIndices) << 100;
    // clang-format on
}

// Text in a metafile needs fonts, fontconfig and text converters, which the reader loads before
// it shuts itself in: drawn, the text leaves dark pixels on the white ground.
void TestPictureLoader::metafilesAreDrawnInTheSandbox()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, darkPixels);
    PictureLoader loader(QStringLiteral(MOLVARA_PICTURE_READER), ReaderDeadline);
    const std::optional<LoadedPicture> picture = load(loader, write(QTest::currentDataTag(), bytes));
    QVERIFY(picture);
    QVERIFY2(picture->ok(), qPrintable(picture->failure));
    const QImage image = picture->image;
    QVERIFY(!image.isNull());
    if (darkPixels == 0) {
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::red));
        return;
    }
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 && qAlpha(image.pixel(x, y)) == 255;
    QVERIFY2(dark >= darkPixels, qPrintable(QString::number(dark)));
}

void TestPictureLoader::metafileTextFindsAFontAmongHundreds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // clang-format off
    QTest::addRow("Arial")                 << makeEmfWithText("Arial", "Hydrogen");
    QTest::addRow("Times New Roman")       << makeEmfWithText("Times New Roman", "Helium");
    QTest::addRow("Courier New")           << makeEmfWithText("Courier New", "Lithium");
    QTest::addRow("Wingdings")             << makeEmfWithText("Wingdings", "Beryllium");
    QTest::addRow("a name no font has")    << makeEmfWithText("Molvara Missing Face", "Boron");
    QTest::addRow("CJK text in MS Mincho") << makeEmfWithText(QStringLiteral("MS Mincho"), QStringLiteral("\u6C34\u7D20 \u30D8\u30EA\u30A6\u30E0"));
    QTest::addRow("glyph numbers in Arial") << makeEmfWithText("Arial", "Carbon", GlyphIndices);
    // clang-format on
}

// A font the machine lacks sends fontconfig and Qt through their fallback, which sorts every
// font there is; with more than a hundred or so, glibc's sort asks the kernel for the memory
// size. A private configuration of several hundred fonts (the installed ones, each under
// several names) stands for a desktop with many.
void TestPictureLoader::metafileTextFindsAFontAmongHundreds()
{
    QFETCH(QByteArray, bytes);
    static const QString configuration = [this] {
        const QDir fonts(m_dir.filePath("many-fonts"));
        QStringList installed;
        QProcess list;
        list.start(QStringLiteral("fc-list"), {QStringLiteral("--format"), QStringLiteral("%{file}\\n")});
        if (list.waitForFinished(60000))
            installed = QString::fromLocal8Bit(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        installed.removeDuplicates();
        if (installed.isEmpty() || !fonts.mkpath(QStringLiteral("files")) ||
            !fonts.mkpath(QStringLiteral("cache")))
            return QString();
        // Hard links where the fonts share a file system with the test's folder, copies elsewhere.
        // Named by number too: fonts of one file name may lie in several folders.
        for (int copy = 0; copy * installed.size() < 320; ++copy)
            for (qsizetype index = 0; index < installed.size(); ++index) {
                const QString& font = installed[index];
                const QString name = fonts.filePath(
                    QStringLiteral("files/%1-%2-%3").arg(copy).arg(index).arg(QFileInfo(font).fileName()));
                if (::link(QFile::encodeName(font).constData(), QFile::encodeName(name).constData()) != 0 &&
                    !QFile::copy(font, name))
                    return QString();
            }
        const QString path = fonts.filePath(QStringLiteral("fonts.conf"));
        QFile file(path);
        const QByteArray text =
            "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
            "<fontconfig>\n  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n  <dir>" +
            QFile::encodeName(fonts.filePath(QStringLiteral("files"))) + "</dir>\n  <cachedir>" +
            QFile::encodeName(fonts.filePath(QStringLiteral("cache"))) + "</cachedir>\n</fontconfig>\n";
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() ? path : QString();
    }();
    QVERIFY(!configuration.isEmpty());
    const QByteArray ownConfiguration = qgetenv("FONTCONFIG_FILE");
    qputenv("FONTCONFIG_FILE", QFile::encodeName(configuration));
    const auto restore = qScopeGuard([&ownConfiguration] {
        if (ownConfiguration.isEmpty())
            qunsetenv("FONTCONFIG_FILE");
        else
            qputenv("FONTCONFIG_FILE", ownConfiguration);
    });
    QProcess count;
    count.start(QStringLiteral("fc-list"), {QStringLiteral("--format"), QStringLiteral("%{file}\\n")});
    QVERIFY(count.waitForFinished(120000));
    const qsizetype fonts = count.readAllStandardOutput().count('\n');
    QVERIFY2(fonts >= 300, qPrintable(QString::number(fonts)));

    PictureLoader loader(QStringLiteral(MOLVARA_PICTURE_READER), ReaderDeadline);
    const std::optional<LoadedPicture> picture = load(loader, write(QTest::currentDataTag(), bytes));
    QVERIFY(picture);
    QVERIFY2(picture->ok(), qPrintable(picture->failure));
    const QImage image = picture->image;
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 && qAlpha(image.pixel(x, y)) == 255;
    QVERIFY2(dark >= 50, qPrintable(QString::number(dark)));
}

// A picture with a pixel of every alpha, for each of a few colours.
QImage everyAlphaImage()
{
    QImage image(256, 4, QImage::Format_ARGB32);
    const QRgb colours[] = {qRgb(255, 255, 255), qRgb(200, 100, 50), qRgb(1, 128, 254), qRgb(0, 0, 0)};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, (colours[y] & 0xFFFFFF) | quint32(x) << 24);
    return image;
}

// What a reader writes for a picture given to it on its standard input, from its file or
// through a pipe.
QByteArray answerOf(const QString& reader, const QString& path, QSize shown, bool throughPipe)
{
    QProcess process;
    QStringList arguments;
    if (shown.isValid())
        arguments << QStringLiteral("--shown")
                  << QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height());
    if (!throughPipe)
        process.setStandardInputFile(path);
    process.start(reader, arguments);
    if (throughPipe) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        process.write(file.readAll());
        process.closeWriteChannel();
    }
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

void TestPictureLoader::bothReadersAnswerAlike_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<bool>("throughPipe");
    const QByteArray transparentIndex1("\x21\xF9\x04\x01\x00\x00\x01\x00", 8);
    const QByteArray transparentGif = makeGif(
        QSize(16, 8), {Qt::red, Qt::blue, Qt::green}, [](int x, int y) { return (x + y) % 3; },
        transparentIndex1);
    // clang-format off
    QTest::addRow("JPEG")                 << write("alike.jpg", encoded(noisyImage(), "JPEG")) << QSize() << false;
    QTest::addRow("JPEG, part shown")     << write("alike-large.jpg", largeJpeg(QSize(1000, 700))) << QSize(640, 480) << false;
    QTest::addRow("PNG of every alpha")   << write("alike.png", pngOf(everyAlphaImage(), false)) << QSize() << false;
    QTest::addRow("interlaced PNG of every alpha") << write("alike-interlaced.png", pngOf(everyAlphaImage(), true)) << QSize(200, 3) << false;
    QTest::addRow("GIF with a transparent colour") << write("alike.gif", transparentGif) << QSize() << false;
    QTest::addRow("PNG through a pipe")   << write("alike-piped.png", pngOf(everyAlphaImage(), false)) << QSize() << true;
    QTest::addRow("BMP through a pipe, handed on") << m_smallBmp << QSize() << true;
    // clang-format on
}

// The first reader decodes JPEG, PNG and GIF itself; the other, which reads every format, makes
// the same answer of them, byte for byte, premultiplied alpha included. A picture given through
// a pipe is handed on whole.
void TestPictureLoader::bothReadersAnswerAlike()
{
    QFETCH(QString, path);
    QFETCH(QSize, shown);
    QFETCH(bool, throughPipe);
    const QByteArray first = answerOf(QStringLiteral(MOLVARA_PICTURE_READER), path, shown, throughPipe);
    const QByteArray other = answerOf(QStringLiteral(MOLVARA_QT_PICTURE_READER), path, shown, throughPipe);
    QVERIFY(first.size() > qsizetype(sizeof(DecodedPictureHeader)));
    DecodedPictureHeader header;
    std::memcpy(&header, first.constData(), sizeof header);
    QCOMPARE(header.fault, quint32(PictureFault::None));
    QCOMPARE(first.size(), qsizetype(sizeof header + sizeof(DecodedPictureEnd)) +
                               qsizetype(wireRowBytes(header.width) * header.height));
    QVERIFY(first == other);
}

void TestPictureLoader::picturesCutInTheShownRowsAreRefused_data()
{
    QTest::addColumn<QString>("path");
    const QByteArray jpeg = largeJpeg(QSize(2000, 3000));
    const QByteArray png = largePng(QSize(2000, 3000));
    QTest::addRow("JPEG") << write("cut-in-shown-rows.jpg", jpeg.left(jpeg.size() / 20));
    QTest::addRow("PNG") << write("cut-in-shown-rows.png", png.left(png.size() / 20));
}

// A picture taller than the part shown is not walked to its end, but one that ends within the
// rows shown is refused as cut short: the reason comes after the rows already sent.
void TestPictureLoader::picturesCutInTheShownRowsAreRefused()
{
    QFETCH(QString, path);
    PictureLoader loader(QStringLiteral(MOLVARA_PICTURE_READER), ReaderDeadline);
    const std::optional<LoadedPicture> picture = load(loader, path, QSize(640, 480));
    QVERIFY(picture);
    QCOMPARE(picture->failure, CutShort);
    QVERIFY(picture->image.isNull());
}

// Without the other reader beside it, the first still shows what it decodes itself, and says
// why it cannot hand on the rest.
void TestPictureLoader::firstReaderAloneReadsWhatItDecodesItself()
{
    const QString folder = m_dir.filePath("alone");
    QVERIFY(QDir().mkpath(folder));
    const QString reader = folder + "/molvara-picture-reader";
    QVERIFY(QFile::copy(QStringLiteral(MOLVARA_PICTURE_READER), reader));
    PictureLoader loader(reader, ReaderDeadline);
    const std::optional<LoadedPicture> png = load(loader, m_smallPng);
    QVERIFY(png);
    QVERIFY2(png->ok(), qPrintable(png->failure));
    std::optional<LoadedPicture> bmp;
    const QByteArray said = standardErrorOf([&] { bmp = load(loader, m_smallBmp); });
    QVERIFY(bmp);
    QCOMPARE(bmp->failure, Undecodable);
    QVERIFY2(said.contains("cannot run the picture reader \"" + QFile::encodeName(folder) +
                           "/molvara-qt-picture-reader\": No such file or directory"),
             said.constData());
}

void TestPictureLoader::refusalsNamingASizeReachTheWindow_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    QByteArray progressive = largeJpeg(QSize(16, 16), true);
    const qsizetype frame = progressive.indexOf(QByteArrayView("\xFF\xC2", 2));
    qToBigEndian<quint16>(40000, progressive.data() + frame + 5);
    qToBigEndian<quint16>(40000, progressive.data() + frame + 7);
    QTest::addRow("progressive JPEG whose coefficients need 2.4 GB")
        << write("progressive-40000.jpg", progressive)
        << "too large (a progressive JPEG of 40000 x 40000 pixels needs more memory than the picture reader "
           "has)";
}

// The reader's refusals that name the picture's size come to the window with it.
void TestPictureLoader::refusalsNamingASizeReachTheWindow()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    PictureLoader loader(QStringLiteral(MOLVARA_PICTURE_READER), ReaderDeadline);
    const std::optional<LoadedPicture> picture = load(loader, path, QSize(1920, 1200));
    QVERIFY(picture);
    QCOMPARE(picture->failure, reason);
}

void TestPictureLoader::readerDecodesWithoutPrivilegesAndFiltered_data()
{
    QTest::addColumn<QString>("path");
    QTest::addRow("JPEG, decoded by the first reader") << m_slowJpeg;
    QTest::addRow("EMF, handed to the other") << write("slow-lines.emf", makeEmfOfLines(400'000));
}

// While it decodes, the reader can gain no privileges and runs under its system call filter,
// whichever of the two decodes the picture.
void TestPictureLoader::readerDecodesWithoutPrivilegesAndFiltered()
{
    QFETCH(QString, path);
    PictureLoader loader(QStringLiteral(MOLVARA_PICTURE_READER), 1h);
    bool delivered = false;
    connect(&loader, &PictureLoader::loaded, this, [&] { delivered = true; });
    loader.load(path);
    QProcess* reader = runningReader(loader);
    QVERIFY(reader && reader->waitForStarted());
    QFile status(QStringLiteral("/proc/%1/status").arg(reader->processId()));
    QByteArray lines;
    const auto shutIn = [&] {
        if (!status.open(QIODevice::ReadOnly))
            return false;
        lines = status.readAll();
        status.close();
        return statusField(lines, "Seccomp") == 2;
    };
    QTRY_VERIFY_WITH_TIMEOUT(shutIn() || delivered, 20000);
    QVERIFY2(!delivered, "the slow picture was done before it was looked at");
    QCOMPARE(statusField(lines, "NoNewPrivs"), 1);
    // One filter more than the test's own: those it inherits, as in a container, and its own.
    QCOMPARE(statusField(lines, "Seccomp_filters"), statusField(ownStatus(), "Seccomp_filters") + 1);
    loader.cancel();
}

// The kernels the trials are run on: this one, and those it can play (an older Landlock, none).
struct PlayedKernel
{
    const char* name;
    int landlock; // -1: this kernel's own
    bool namespaces;
};

void TestPictureLoader::whatTheSandboxForbidsEndsTheReader_data()
{
    QTest::addColumn<QByteArray>("trial");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("landlock");
    QTest::addColumn<bool>("namespaces");
    QTest::addColumn<QString>("reason"); // empty: the picture is shown
    const QString broke = faultText(PictureFault::BrokeSandbox);
    const auto noSandbox = [](SandboxFailure failure) {
        return faultText(PictureFault::NoSandbox, QString::fromLatin1(sandboxFailureText(failure)));
    };
    const int landlock = kernelLandlock();
    // A reader built with AddressSanitizer runs the sanitizer's thread, and a process of more
    // than one thread cannot make a user namespace.
#if defined(MOLVARA_TESTS_ADDRESS_SANITIZER)
    const bool namespaces = false;
#else
    const bool namespaces = userNamespacesWork();
#endif
    QList<PlayedKernel> kernels{{"no Landlock", 0, true}, {"no Landlock, no user namespaces", 0, false}};
    if (landlock >= 1)
        kernels.prepend({"Landlock 1", 1, true});
    if (landlock >= 3) // Debian 12's own
        kernels.prepend({"Landlock 3", 3, true});
    if (landlock >= 1)
        kernels.prepend({"this kernel's Landlock", -1, true});
    // The first reader decodes the PNG itself and hands the BMP and the metafile to the other.
    const QString raster = m_smallPng;
    const QString metafile = m_textEmf;
    for (const PlayedKernel& kernel : std::as_const(kernels)) {
        const bool confinesFiles = kernel.landlock != 0 || (kernel.namespaces && namespaces);
        const QString metafileShown = confinesFiles ? QString() : noSandbox(SandboxFailure::NoNamespace);
        const auto row = [&](const char* what, const char* trial, const QString& picture,
                             const QString& reason) {
            QTest::addRow("%s: %s", kernel.name, what)
                << QByteArray(trial) << picture << kernel.landlock << kernel.namespaces << reason;
        };
        row("nothing tried, raster", "", raster, QString());
        row("nothing tried, BMP", "", m_smallBmp, QString());
        row("nothing tried, metafile with text", "", metafile, metafileShown);
        for (const QString& picture : {raster, metafile}) {
            const bool isRaster = picture == raster;
            // A metafile's reader that cannot shut itself in tries nothing.
            const QString shut = isRaster ? broke : (confinesFiles ? broke : metafileShown);
            const QString shown = isRaster ? QString() : metafileShown;
            const char* kind = isRaster ? "raster" : "metafile";
            const auto tried = [&](const char* what, const char* trial, const QString& reason) {
                row(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(what), QLatin1String(kind))), trial,
                    picture, reason);
            };
            tried("opening a socket", "socket", shut);
            // A raster reader may open nothing: refused, as a library may look for a file.
            tried("opening a file for writing", "open-for-writing", isRaster ? shown : shut);
            tried("making a file, read-only", "create-read-only", isRaster ? shown : shut);
            tried("running a program", "run-a-program", shut);
            tried("starting a process", "fork", shut);
            tried("being traced", "trace", shut);
            tried("signalling the window", "signal-the-window", shut);
            tried("making executable memory", "executable-memory", shut);
            tried("giving the pipe an owner to signal", "pipe-owner", shut);
            tried("giving the pipe a signal", "pipe-signal", shut);
            tried("making the pipe signal", "pipe-asynchronous", shut);
            tried("taking a lease on the picture", "lease", shut);
            tried("calling as x32 from a second thread", "x32-from-a-thread", shut);
            // Refused, not fatal: the picture is shown all the same.
            tried("reading the picture's file again", "read-outside", shown);
            tried("reading the window's memory", "read-window-memory", shown);
            tried("asking after the window's processors", "look-at-the-window", shown);
            // A raster reader looks at no path at all.
            tried("looking at a file outside", "look-at-a-file", isRaster ? shut : shown);
        }
        // The first reader starts no thread; the other only the few its libraries need.
        row("a flood of threads, raster", "thread-flood", raster, broke);
        row("a flood of threads, handed on", "thread-flood", m_smallBmp, QString());
#if !defined(MOLVARA_TESTS_ADDRESS_SANITIZER)
        // The sanitizer's shadow memory rules the limits of memory out.
        row("memory beyond its own, raster", "memory-beyond-the-limit", m_sparsePng, QString());
        row("memory beyond its own, handed on", "memory-beyond-the-limit", m_sparseBmp, QString());
#endif
        if (&kernel == &kernels.constFirst()) {
            // The kernel counts the threads of all the user's programs against the limit.
            row("a flood of threads, 500 more running elsewhere", "thread-flood", m_smallBmp, QString());
            row("Qt's own threads, 500 more running elsewhere", "", m_alphaBmp, QString());
        }
        row("a second thread", "second-thread", raster, noSandbox(SandboxFailure::MoreThanOneThread));
        if (kernel.landlock != 0) {
            row("Landlock refusing the rule set", "", raster, noSandbox(SandboxFailure::LandlockRuleset));
            row("Landlock refusing a rule", "", metafile, noSandbox(SandboxFailure::LandlockRule));
            row("Landlock refusing to restrict", "", raster, noSandbox(SandboxFailure::LandlockRestrict));
        }
    }
}

// A reader with trials built in, run as the window runs the real one, on this kernel or as if
// on another. Whatever it tries, no file is made, no other process is signalled, and a reader
// that could not shut itself in says why.
void TestPictureLoader::whatTheSandboxForbidsEndsTheReader()
{
    QFETCH(QByteArray, trial);
    QFETCH(QString, picture);
    QFETCH(int, landlock);
    QFETCH(bool, namespaces);
    QFETCH(QString, reason);
    const QString outside = m_dir.filePath("written-by-the-reader");
    const QByteArray tag = QTest::currentDataTag();
    const QByteArray failing = tag.contains("refusing the rule set")  ? "ruleset"
                               : tag.contains("refusing a rule")      ? "rule"
                               : tag.contains("refusing to restrict") ? "restrict"
                                                                      : "";
    // Another process of the user, which a pipe's owner would be signalled as.
    QProcess victim;
    victim.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    QVERIFY(victim.waitForStarted());
    const auto endVictim = qScopeGuard([&] {
        victim.kill();
        victim.waitForFinished();
    });
    // The kernel holds root to no limit of processes: run by root, the reader becomes nobody for
    // the trials of threads, as a desktop user is not root.
    const bool countsThreads = trial == "thread-flood" || tag.contains("elsewhere");
    const QByteArray nobody = countsThreads && ::getuid() == 0 ? "65534" : "";
    // Other programs of the reader's user, running many threads.
    QProcess elsewhere;
    const auto endElsewhere = qScopeGuard([&] {
        elsewhere.kill();
        elsewhere.waitForFinished();
    });
    if (tag.contains("500 more running elsewhere")) {
        QStringList command{QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"),
                            QStringLiteral("import threading, time\n"
                                           "threading.stack_size(65536)\n"
                                           "for _ in range(500): threading.Thread(target=time.sleep, "
                                           "args=(600,), daemon=True).start()\n"
                                           "print('running', flush=True)\n"
                                           "time.sleep(600)\n")};
        if (!nobody.isEmpty())
            command = QStringList{QStringLiteral("setpriv"),
                                  QStringLiteral("--reuid=") + QString::fromLatin1(nobody),
                                  QStringLiteral("--regid=") + QString::fromLatin1(nobody),
                                  QStringLiteral("--clear-groups")} +
                      command;
        elsewhere.start(command.takeFirst(), command);
        QTRY_VERIFY_WITH_TIMEOUT(elsewhere.canReadLine(), 20000);
        QCOMPARE(elsewhere.readLine(), QByteArray("running\n"));
    }
    const bool looksAtPicture = trial == "read-outside" || trial == "look-at-a-file";
    const QList<std::pair<const char*, QByteArray>> environment{
        {"MOLVARA_READER_TRY", trial},
        // The picture itself: the reader has it open already, but may not open it again.
        {"MOLVARA_READER_TRY_FILE", QFile::encodeName(looksAtPicture ? picture : outside)},
        {"MOLVARA_READER_AS_USER", nobody},
        {"MOLVARA_READER_TRY_PID", QByteArray::number(victim.processId())},
        {"MOLVARA_READER_LANDLOCK", landlock < 0 ? QByteArray() : QByteArray::number(landlock)},
        {"MOLVARA_READER_NO_NAMESPACES", namespaces ? QByteArray() : "1"},
        {"MOLVARA_READER_FAIL_LANDLOCK", failing}};
    for (const auto& [name, value] : environment)
        if (!value.isEmpty())
            qputenv(name, value);
    const auto unset = qScopeGuard([&] {
        for (const auto& [name, value] : environment)
            qunsetenv(name);
    });
    PictureLoader loader(QStringLiteral(MOLVARA_PICTURE_READER_TRIALS), ReaderDeadline);
    std::optional<LoadedPicture> loaded;
    const QByteArray said = standardErrorOf([&] { loaded = load(loader, picture); });
    QVERIFY(loaded);
    QCOMPARE(loaded->failure, reason);
    QCOMPARE(loaded->image.isNull(), !reason.isEmpty());
    QVERIFY(!QFile::exists(outside));
    QCOMPARE(victim.state(), QProcess::Running);
    // Text in a metafile is drawn in fonts, whichever way the reader is shut in.
    if (reason.isEmpty() && picture == m_textEmf) {
        int dark = 0;
        for (int y = 0; y < loaded->image.height(); ++y)
            for (int x = 0; x < loaded->image.width(); ++x)
                dark += qGray(loaded->image.pixel(x, y)) < 128 && qAlpha(loaded->image.pixel(x, y)) == 255;
        QVERIFY2(dark >= 100, qPrintable(QString::number(dark)));
    }
    // The reason, as the kernel gave it, is in the window's report.
    if (reason.contains(QLatin1String("shut itself in")))
        QVERIFY2(said.contains("cannot shut itself in: "), said.constData());
}

// The reader's standard error reaches the window's own through the window, bounded and with no
// control character: a flood stops the reader, escapes arrive as text.
void TestPictureLoader::readersStandardErrorIsBoundedAndPlain_data()
{
    QTest::addColumn<QByteArray>("trial");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QByteArray>("reported"); // in the window's standard error
    QTest::addRow("a flood of 256 MiB")
        << QByteArray("flood-standard-error") << Undecodable << QByteArray("...xxxx");
    QTest::addRow("escape sequences")
        << QByteArray("escape-sequences") << QString()
        << QByteArray("\\x1b]0;owned\\x07\\x1b[2J\\x1b[31mred\\x0dtext\\x1b[0m\n");
}

void TestPictureLoader::readersStandardErrorIsBoundedAndPlain()
{
    QFETCH(QByteArray, trial);
    QFETCH(QString, reason);
    QFETCH(QByteArray, reported);
    qputenv("MOLVARA_READER_TRY", trial);
    const auto unset = qScopeGuard([] { qunsetenv("MOLVARA_READER_TRY"); });
    PictureLoader loader(QStringLiteral(MOLVARA_PICTURE_READER_TRIALS), ReaderDeadline);
    std::optional<LoadedPicture> loaded;
    const QByteArray said = standardErrorOf([&] { loaded = load(loader, m_smallBmp); });
    QVERIFY(loaded);
    QCOMPARE(loaded->failure, reason);
    QVERIFY2(said.size() <= PictureLoader::ReaderErrorTail * 4 + 200,
             qPrintable(QString::number(said.size())));
    for (const char c : said)
        QVERIFY2((uchar(c) >= 0x20 && uchar(c) != 0x7F) || c == '\n', qPrintable(QString::number(uchar(c))));
    QVERIFY2(said.contains(reported), said.constData());
    QVERIFY(said.startsWith("molvara: the picture reader \"" MOLVARA_PICTURE_READER_TRIALS "\" said:\n"));
}

// An answer far larger than the part of the picture asked for is refused at its header, before
// the window makes room for it.
void TestPictureLoader::answerLargerThanAskedForIsRefusedUnread()
{
    qputenv("MOLVARA_READER_TRY", "oversized-answer");
    const auto unset = qScopeGuard([] { qunsetenv("MOLVARA_READER_TRY"); });
    PictureLoader loader(QStringLiteral(MOLVARA_PICTURE_READER_TRIALS), ReaderDeadline);
    QVERIFY(resetPeakResidentBytes());
    const qint64 before = peakResidentBytes();
    const std::optional<LoadedPicture> picture = load(loader, m_smallBmp, QSize(1016, 692));
    QVERIFY(picture);
    QCOMPARE(picture->failure, Undecodable);
    // The 40000 x 1000 answer would take 160 MB.
    QVERIFY2(peakResidentBytes() - before < 32 * 1024 * 1024,
             qPrintable(QString::number(peakResidentBytes() - before)));
}

void TestPictureLoader::hostileFiles_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("reason"); // empty: the picture is shown

    const QString fifo = m_dir.filePath("image-fifo");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    const QByteArray svgStart =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "width=\"10\" height=\"10\"><image width=\"10\" height=\"10\" xlink:href=\"";
    const QByteArray emf = makeEmf(Qt::red);
    QByteArray badRecord = emf;
    qToLittleEndian<quint32>(0x7FFFFFF0, badRecord.data() + 88 + 4);
    const QByteArray jpeg = encoded(noisyImage(), "JPEG");

    // clang-format off
    QTest::addRow("SVG whose image is itself, named .jpg")
        << QStringList{write("self.jpg", svgStart + "self.jpg\"/></svg>")} << NotAPicture;
    QTest::addRow("two EMFs with text, one after the other")
        << QStringList{write("serif.emf", makeEmfWithText("Liberation Serif", "Hydrogen", GlyphIndices)),
                       write("sans.emf", makeEmfWithText("DejaVu Sans", "Helium", GlyphIndices))} << QString();
    QTest::addRow("SVG whose image is a FIFO")
        << QStringList{write("fifo.svg", svgStart + QFile::encodeName(fifo) + "\"/></svg>")} << NotAPicture;
    QTest::addRow("SVGZ inflating to 1 GiB")
        << QStringList{write("huge.svgz", svgzInflatingTo(1LL << 30))} << NotAPicture;
    // libpng 1.6.39 (Debian 12) refuses the chunk's length, 1.6.48 (Debian 13) reads on to the
    // file's end: both are true, either will do (one reason a line).
    QTest::addRow("PNG with a text chunk declaring 2 GB")
        << QStringList{write("text-chunk.png", pngWithHugeTextChunk())} << NotAPicture + u'\n' + CutShort;
    QTest::addRow("BMP declaring 6000 x 6000 over 2 KB")
        << QStringList{write("patched.bmp", bmpDeclaring(6000, 24))} << CutShort;
    QTest::addRow("JPEG declaring 6000 x 6000 over 2 KB")
        << QStringList{write("patched.jpg", jpegDeclaring(6000))} << CutShort;
    QTest::addRow("empty file") << QStringList{write("empty.jpg", {})} << "not a picture this program reads (the file is empty)";
    QTest::addRow("JPEG cut short") << QStringList{write("cut.jpg", jpeg.left(jpeg.size() * 2 / 3))} << CutShort;
    QTest::addRow("text named .jpg") << QStringList{write("text.jpg", "This is not a picture.\n")} << NotAPicture;
    QTest::addRow("EMF with a record past its end")
        << QStringList{write("bad-record.emf", badRecord)} << "not a picture this program reads (a record has a bad size)";
    QTest::addRow("BMP declaring 49 megapixels")
        << QStringList{write("huge.bmp", bmpDeclaring(7000))} << CutShort;
    // clang-format on
}

// Through the real reader; a row takes at most the deadline.
void TestPictureLoader::hostileFiles()
{
    QFETCH(QStringList, paths);
    QFETCH(QString, reason);
    PictureLoader loader(QStringLiteral(MOLVARA_PICTURE_READER), ReaderDeadline);
    for (const QString& path : paths) {
        const std::optional<LoadedPicture> picture = load(loader, path);
        QVERIFY(picture);
        QVERIFY2(reason.split(u'\n').contains(picture->failure), qPrintable(picture->failure));
        QCOMPARE(picture->image.isNull(), !reason.isEmpty());
    }
}

void TestPictureLoader::slowPicturesEndAtTheReadersLimit_data()
{
    QTest::addColumn<QString>("path");
    QTest::addRow("EMF of 400,000 line records") << write("lines.emf", makeEmfOfLines(400'000));
    QTest::addRow("progressive JPEG of 6000 x 6000 with 20,000 scans") << m_slowJpeg;
}

// Through the real reader, which must still be decoding after a CPU second. The reader's CPU
// limit, which the kernel signals with SIGXCPU, is played by the test then, so that the verdict
// depends neither on the machine's load nor on a wall-clock deadline.
void TestPictureLoader::slowPicturesEndAtTheReadersLimit()
{
    QFETCH(QString, path);
    PictureLoader loader(QStringLiteral(MOLVARA_PICTURE_READER), 1h);
    std::optional<LoadedPicture> picture;
    connect(&loader, &PictureLoader::loaded, this, [&](const LoadedPicture& loaded) { picture = loaded; });
    loader.load(path);
    QProcess* reader = runningReader(loader);
    QVERIFY(reader && reader->waitForStarted());
    const qint64 pid = reader->processId();

    QTRY_VERIFY_WITH_TIMEOUT(picture || cpuMilliseconds(pid) >= SlowDecodingCpuMs, 60000);
    // Not QVERIFY2: it builds its message even when the check passes, and there is none to read.
    if (picture)
        QFAIL(qPrintable(QStringLiteral("done early: ") + picture->failure));
    QCOMPARE(::kill(pid_t(pid), SIGXCPU), 0);
    QTRY_VERIFY_WITH_TIMEOUT(picture, 10000);
    QCOMPARE(picture->failure, TookTooLong);
    QVERIFY(picture->image.isNull());
}

void TestPictureLoader::misbehavingReaders_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QSize>("shown");    // the part asked for; invalid: all
    QTest::addColumn<QString>("reason"); // empty: the picture is shown
    int answerCount = 0;
    const auto answers = [&](const QByteArray& answer) {
        const QString path = write(QStringLiteral("answer-%1").arg(++answerCount), answer);
        return "cat '" + QFile::encodeName(path) + "'";
    };
    const QString otherBuild = QStringLiteral("the picture reader \"%1\" is of another build (%2, not %3)");
    const auto thisBuildName = QString::fromLatin1(thisBuild().data());
    // The header of a reader of an older build: magic, fault, width, height, format; then rows.
    const QByteArray olderHeader = QByteArray::fromHex("5250564d"
                                                       "00000000"
                                                       "02000000"
                                                       "02000000"
                                                       "04000000");
    const QSize all;
    // clang-format off
    QTest::addRow("crashes")                << QByteArray("kill -SEGV $$") << all << Undecodable;
    QTest::addRow("aborts")                 << QByteArray("kill -ABRT $$") << all << Undecodable;
    QTest::addRow("runs out of CPU time")   << QByteArray("kill -XCPU $$") << all << TookTooLong;
    QTest::addRow("ends with an error")     << QByteArray("exit 3") << all << Undecodable;
    QTest::addRow("writes nothing")         << QByteArray("exit 0") << all << Undecodable;
    QTest::addRow("speaks another language") << QByteArray("printf 'GIF89a and so on, fifty-six bytes of it, and more'") << all << Undecodable;
    QTest::addRow("sends a picture")        << answers(pictureAnswer(2, 2)) << all << QString();
    QTest::addRow("sends a refusal")        << answers(answerHeader(PictureFault::CutShort, 0, 0)) << all << CutShort;
    QTest::addRow("sends a reason of its own") << answers(answerHeader(PictureFault::Unreadable, 0, 0)) << all << Undecodable;
    QTest::addRow("sends a reason past the last") << answers(answerHeader(PictureFault(1000), 0, 0)) << all << Undecodable;
    QTest::addRow("refuses a size that is too large")
        << answers(answerHeader(PictureFault::TooManyPixels, 7000, 7000)) << all << "too large (7000 x 7000 pixels)";
    QTest::addRow("refuses a size of no pixels")
        << answers(answerHeader(PictureFault::TooManyPixels, 0, 7000)) << all << Undecodable;
    QTest::addRow("refuses a negative size")
        << answers(answerHeader(PictureFault::TooManyPixels, INT_MIN, INT_MIN)) << all << Undecodable;
    QTest::addRow("refuses with a size it has no use for")
        << answers(answerHeader(PictureFault::CutShort, 5, 5)) << all << Undecodable;
    QTest::addRow("refuses with a format")
        << answers(answerHeader(PictureFault::CutShort, 0, 0, QImage::Format_RGB32)) << all << Undecodable;
    QTest::addRow("cannot shut itself in")
        << answers(answerHeader(PictureFault::NoSandbox, 0, 0, 0, quint32(SandboxFailure::LandlockRule))) << all
        << "the picture could not be decoded (the picture reader cannot shut itself in here: Landlock refused a rule)";
    QTest::addRow("cannot shut itself in, for a reason past the last")
        << answers(answerHeader(PictureFault::NoSandbox, 0, 0, 0, 99)) << all << Undecodable;
    QTest::addRow("cannot shut itself in, for no reason")
        << answers(answerHeader(PictureFault::NoSandbox, 0, 0)) << all << Undecodable;
    QTest::addRow("sends a picture with a reason")
        << answers(answerHeader(PictureFault::None, 2, 2, QImage::Format_RGB32, 1) + QByteArray(16, 'x')) << all << Undecodable;
    QTest::addRow("announces 100,000 x 100,000 pixels") << answers(pictureAnswer(100'000, 100'000, 0)) << all << Undecodable;
    QTest::addRow("announces a negative size") << answers(pictureAnswer(-2, -2, 0)) << all << Undecodable;
    QTest::addRow("announces another format")
        << answers(answerHeader(PictureFault::None, 2, 2, QImage::Format_RGB888) + QByteArray(16, 'x')) << all << Undecodable;
    QTest::addRow("sends fewer rows than announced") << answers(pictureAnswer(2, 2, 8)) << all << Undecodable;
    QTest::addRow("sends more rows than announced") << answers(pictureAnswer(2, 2, 24)) << all << Undecodable;
    QTest::addRow("sends rows and no end") << answers(pictureAnswer(2, 2).chopped(sizeof(DecodedPictureEnd))) << all << Undecodable;
    QTest::addRow("sends rows, then says they were cut short") << answers(pictureAnswer(2, 2, -1, PictureFault::CutShort)) << all << CutShort;
    QTest::addRow("sends rows, then a reason naming a size")
        << answers(pictureAnswer(2, 2, -1, PictureFault::TooManyPixels)) << all << Undecodable;
    QTest::addRow("sends rows, then a reason of its own") << answers(pictureAnswer(2, 2, -1, PictureFault::Unreadable)) << all << Undecodable;
    QTest::addRow("sends rows, then an end of another kind")
        << answers(pictureAnswer(2, 2).chopped(sizeof(DecodedPictureEnd)) + answerEnd(PictureFault::None, 0x12345678)) << all << Undecodable;
    QTest::addRow("sends more after the end") << answers(pictureAnswer(2, 2) + "x") << all << Undecodable;
    QTest::addRow("sends exactly the part asked for") << answers(pictureAnswer(16, 8)) << QSize(16, 8) << QString();
    QTest::addRow("sends a wider part than asked for") << answers(pictureAnswer(17, 8)) << QSize(16, 8) << Undecodable;
    QTest::addRow("sends a higher part than asked for") << answers(pictureAnswer(16, 9)) << QSize(16, 8) << Undecodable;
    QTest::addRow("is of another build")
        << answers(answerHeader(PictureFault::None, 0, 0, 0, 0, "0.0.9 0123456789ab")) << all
        << otherBuild.arg(m_dir.filePath("misbehaving"), "0.0.9 0123456789ab", thisBuildName);
    QTest::addRow("is of another build, named with escapes")
        << answers(answerHeader(PictureFault::None, 0, 0, 0, 0, "\x1b[2J\x7f\\")) << all
        << otherBuild.arg(m_dir.filePath("misbehaving"), "\\x1b[2J\\x7f\\x5c", thisBuildName);
    QTest::addRow("is of an older build, whose header is shorter")
        << answers(olderHeader + QByteArray(16, 'x') + QByteArray(40, '\0')) << all
        << otherBuild.arg(m_dir.filePath("misbehaving"), "unknown", thisBuildName);
    // clang-format on
}

void TestPictureLoader::misbehavingReaders()
{
    QFETCH(QByteArray, script);
    QFETCH(QSize, shown);
    QFETCH(QString, reason);
    PictureLoader loader(fakeReader("misbehaving", script), ReaderDeadline);
    const std::optional<LoadedPicture> picture = load(loader, m_smallBmp, shown);
    QVERIFY(picture);
    QCOMPARE(picture->failure, reason);
    QCOMPARE(picture->image.isNull(), !reason.isEmpty());
}

void TestPictureLoader::slowReaderIsKilledAtItsDeadlineWhileEventsRun()
{
    PictureLoader loader(fakeReader("slow", "exec sleep 60"), SleepingReaderDeadline);
    // Events handled while the reader runs: a loader that blocked until the deadline would
    // handle none before the reader was gone.
    int ticksWhileReading = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] { ticksWhileReading += runningReader(loader) != nullptr; });
    tick.start(20);
    const std::optional<LoadedPicture> picture = load(loader, m_smallBmp);
    QVERIFY(picture);
    QCOMPARE(picture->failure, TookTooLong);
    QVERIFY2(ticksWhileReading >= 1, qPrintable(QString::number(ticksWhileReading)));
    QCOMPARE(childProcesses(), QStringList());
}

void TestPictureLoader::secondLoadReplacesTheFirst()
{
    PictureLoader loader(QStringLiteral(MOLVARA_PICTURE_READER), ReaderDeadline);
    QList<LoadedPicture> delivered;
    connect(&loader, &PictureLoader::loaded, this,
            [&](const LoadedPicture& picture) { delivered << picture; });
    loader.load(m_slowJpeg);
    QCOMPARE(childProcesses().size(), 1);
    const QPointer<QProcess> slowReader = runningReader(loader);
    QVERIFY(slowReader);
    loader.load(m_smallBmp);
    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, 10000);
    QVERIFY2(delivered[0].ok(), qPrintable(delivered[0].failure));
    QCOMPARE(delivered[0].image.size(), QSize(16, 8));
    // Killed, not left to finish: it ends and goes. Whatever it might still have delivered came
    // before it went.
    QTRY_VERIFY(slowReader.isNull());
    QCOMPARE(childProcesses(), QStringList());
    QCOMPARE(delivered.size(), 1);
    QVERIFY(!loader.isLoading());
}

void TestPictureLoader::cancelledLoadDeliversNothing()
{
    PictureLoader loader(QStringLiteral(MOLVARA_PICTURE_READER), ReaderDeadline);
    bool delivered = false;
    connect(&loader, &PictureLoader::loaded, this, [&] { delivered = true; });
    loader.load(m_slowJpeg);
    QVERIFY(loader.isLoading());
    const QPointer<QProcess> reader = runningReader(loader);
    QVERIFY(reader);
    loader.cancel();
    QVERIFY(!loader.isLoading());
    // Whatever the reader might still have delivered came before it went.
    QTRY_VERIFY(reader.isNull());
    QCOMPARE(childProcesses(), QStringList());
    QVERIFY(!delivered);
}

void TestPictureLoader::readerIsLookedForBesideTheProgramFirst()
{
    const QString folder = m_dir.filePath("bin");
    QVERIFY(QDir().mkpath(folder));
    const QString installed = PictureLoader::readerPathFor(folder);
    QVERIFY2(installed.endsWith("/molvara/molvara-picture-reader") && !installed.startsWith(folder + '/'),
             qPrintable(installed));
    // Anything by that name beside the program is the one tried, runnable or not.
    QFile beside(folder + "/molvara-picture-reader");
    QVERIFY(beside.open(QIODevice::WriteOnly));
    beside.close();
    QCOMPARE(PictureLoader::readerPathFor(folder), beside.fileName());
}

void TestPictureLoader::readerThatCannotRunIsAFailureOfThePicture_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<int>("error");
    const QString notExecutable = write("reader-not-executable", "#!/bin/sh\nexit 0\n");
    QVERIFY(QFile::setPermissions(notExecutable, QFile::ReadOwner | QFile::WriteOwner));
    const QString notAProgram = write("reader-not-a-program", "\x7f"
                                                              "ELF, but no more than that");
    QVERIFY(QFile::setPermissions(notAProgram, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // clang-format off
    QTest::addRow("not executable") << notExecutable << EACCES;
    QTest::addRow("not a program")  << notAProgram << ENOEXEC;
    QTest::addRow("missing")        << m_dir.filePath("no-reader") << ENOENT;
    QTest::addRow("a folder")       << m_dir.path() << EACCES;
    // clang-format on
}

// The window's side of it (a warning, nothing changed) is tst_background_picture's.
void TestPictureLoader::readerThatCannotRunIsAFailureOfThePicture()
{
    QFETCH(QString, reader);
    QFETCH(int, error);
    PictureLoader loader(reader, ReaderDeadline);
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::optional<LoadedPicture> picture = load(loader, m_smallBmp);
        QVERIFY(picture);
        QVERIFY(picture->image.isNull());
        QCOMPARE(picture->failure, QStringLiteral("cannot run the picture reader \"%1\": %2")
                                       .arg(reader, QString::fromLocal8Bit(std::strerror(error))));
    }
    QTRY_COMPARE(childProcesses(), QStringList());
}

// With standard input closed, the picture file opens as descriptor 0.
void TestPictureLoader::pictureReachesTheReaderWithStandardInputClosed()
{
    const int standardInput = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
    QVERIFY(standardInput >= 0);
    const auto restore = qScopeGuard([standardInput] {
        ::dup2(standardInput, STDIN_FILENO);
        ::close(standardInput);
    });
    QCOMPARE(::close(STDIN_FILENO), 0);

    PictureLoader loader(QStringLiteral(MOLVARA_PICTURE_READER), ReaderDeadline);
    const std::optional<LoadedPicture> picture = load(loader, m_smallBmp);
    QVERIFY(picture);
    QVERIFY2(picture->ok(), qPrintable(picture->failure));
    QCOMPARE(picture->image.size(), QSize(16, 8));
}

// As when the program quits during a load: the readers, the running one and one killed but not
// yet ended, are gone with the loader, reaped, and without Qt's warning about a running process.
void TestPictureLoader::loaderEndsItsReadersWhenItEnds()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QProcess")));
    auto loader = std::make_unique<PictureLoader>(QStringLiteral(MOLVARA_PICTURE_READER), ReaderDeadline);
    loader->load(m_slowJpeg);
    const QStringList first = childProcesses();
    loader->load(m_slowJpeg);
    // The first reader, killed by the second load, may be collected already or not yet (Qt 6.8
    // collects it at once): what counts is that neither it nor the second outlives the loader.
    QStringList started = first + childProcesses();
    started.removeDuplicates();
    QCOMPARE(first.size(), 1);
    QCOMPARE(started.size(), 2);
    loader.reset();
    QCOMPARE(childProcesses(), QStringList());
}

void TestPictureLoader::readerEndsWithAKilledWindow_data()
{
    QTest::addColumn<QString>("path");
    QTest::addRow("JPEG, decoded by the first reader") << m_slowJpeg;
    QTest::addRow("EMF, handed to the other") << write("killed-lines.emf", makeEmfOfLines(400'000));
}

// A real window process, killed with SIGKILL in the middle of a load, leaves no reader running,
// whichever of the two readers the picture ended in.
void TestPictureLoader::readerEndsWithAKilledWindow()
{
    QFETCH(QString, path);
    // The window's orphans come to this process, which can then see them end and reap them.
    QCOMPARE(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const auto notReaper = qScopeGuard([] { ::prctl(PR_SET_CHILD_SUBREAPER, 0); });
    QProcess window;
    window.setProgram(QCoreApplication::applicationFilePath());
    window.setArguments({QString::fromLatin1(LoadUntilKilled), path});
    window.setProcessChannelMode(QProcess::ForwardedChannels);
    window.start();
    QVERIFY(window.waitForStarted());
    qint64 reader = 0;
    QTRY_VERIFY_WITH_TIMEOUT((reader = readerChildOf(window.processId())) != 0, 10000);
    // Decoding: the file mapped and the sandbox closed, well past the reader's first steps.
    QTRY_VERIFY_WITH_TIMEOUT(isShutIn(reader), 10000);

    QCOMPARE(::kill(pid_t(window.processId()), SIGKILL), 0);
    QVERIFY(window.waitForFinished());
    int status = 0;
    bool reaped = false;
    const auto noneLeft = qScopeGuard([&] {
        if (!reaped && ::kill(pid_t(reader), SIGKILL) == 0)
            ::waitpid(pid_t(reader), nullptr, 0);
    });
    const auto readerEnded = [&] {
        reaped = reaped || ::waitpid(pid_t(reader), &status, WNOHANG) == reader;
        return reaped;
    };
    // Well short of the CPU seconds after which the reader's own limit would end it.
    QTRY_VERIFY_WITH_TIMEOUT(readerEnded(), 5000);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGKILL);
}

// Its parent gone before it could ask to end with it, the reader finds another parent.
void TestPictureLoader::readerWhoseParentIsNotItsStarterEndsAtOnce()
{
    QProcess reader;
    reader.setProgram(QStringLiteral(MOLVARA_PICTURE_READER));
    reader.setArguments({QStringLiteral("--parent"), QString::number(::getppid())});
    reader.setStandardInputFile(m_smallBmp);
    reader.start();
    QVERIFY(reader.waitForFinished(10000));
    QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
    QVERIFY(reader.exitCode() != 0);
    QCOMPARE(reader.readAllStandardOutput(), QByteArray());

    // The same reader, with its starter named, answers.
    reader.setArguments({QStringLiteral("--parent"), QString::number(QCoreApplication::applicationPid())});
    reader.start();
    QVERIFY(reader.waitForFinished(10000));
    QCOMPARE(reader.exitCode(), 0);
    QVERIFY(reader.readAllStandardOutput().size() > qsizetype(sizeof(DecodedPictureHeader)));
}

void TestPictureLoader::filterBecomesOneQtFileType()
{
    QCOMPARE(
        CommonDialog::qtFilters(QStringLiteral("Picture Files (*.jpg) (*bmp) (*.emf)|*.jpg;*.bmp;*.emf;|")),
        QStringLiteral("Picture Files (*.jpg) (*bmp) (*.emf) (*.jpg *.bmp *.emf)"));
    QCOMPARE(CommonDialog::qtFilters(QStringLiteral("Text|*.txt|All|*.*")),
             QStringLiteral("Text (*.txt);;All (*.*)"));
    QCOMPARE(CommonDialog::qtFilters(QString()), QString());
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], LoadUntilKilled) == 0)
        return loadUntilKilled(QString::fromLocal8Bit(argv[2]));
    TestPictureLoader test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_picture_loader.moc"
