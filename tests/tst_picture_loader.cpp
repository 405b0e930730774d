#include "picture_fixtures.h"
#include "views/common_dialog.h"
#include "views/picture_loader.h"

#include <QDir>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <optional>
#include <sys/stat.h>

using namespace molvara;
using namespace molvara::test;
using namespace std::chrono_literals;

namespace {

// Long enough for a reader built with sanitizers to start on a busy machine.
constexpr auto ReaderDeadline = 3000ms;
constexpr auto FakeReaderDeadline = 500ms;
// Text as glyph numbers: libemf2svg looks the font up through fontconfig, and ends fontconfig.
constexpr quint32 GlyphIndices = 0x10;

const QString NotAPicture = QStringLiteral("not a picture this program reads");
const QString CutShort = QStringLiteral("not a picture this program reads (the file is cut short)");
const QString Undecodable = QStringLiteral("the picture could not be decoded");
const QString TookTooLong = QStringLiteral("took too long");

// What the loader delivers for one file, waiting no longer than the deadline allows.
std::optional<LoadedPicture> load(PictureLoader& loader, const QString& path)
{
    std::optional<LoadedPicture> result;
    QEventLoop loop;
    const QMetaObject::Connection delivered =
        QObject::connect(&loader, &PictureLoader::loaded, &loop, [&](const LoadedPicture& picture) {
            result = picture;
            loop.quit();
        });
    QTimer::singleShot(20s, &loop, &QEventLoop::quit);
    loader.load(path);
    if (!result)
        loop.exec();
    QObject::disconnect(delivered);
    return result;
}

// The processes this test has started and not yet reaped.
QStringList childProcesses()
{
    QStringList children;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + "/children"));
        if (file.open(QIODevice::ReadOnly))
            children += QString::fromLatin1(file.readAll()).split(' ', Qt::SkipEmptyParts);
    }
    return children;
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
    void hostileFiles_data();
    void hostileFiles();
    void misbehavingReaders_data();
    void misbehavingReaders();
    void slowReaderIsKilledAtItsDeadlineWhileEventsRun();
    void secondLoadReplacesTheFirst();
    void cancelledLoadDeliversNothing();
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
        const QString path = write(name, "#!/bin/sh\n" + script + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QTemporaryDir m_dir;
    QString m_slowJpeg;
    QString m_smallBmp;
};

void TestPictureLoader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_slowJpeg = write("slow.jpg", progressiveJpeg(6000, 20000));
    m_smallBmp = write("small.bmp", encoded(twoColourImage(), "BMP"));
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
    QTest::addRow("file over 64 MiB")        << big << "too large (over 64 MiB)";
    // clang-format on
}

// The reader here crashes: a reason other than its crash shows the file never reached it.
void TestPictureLoader::filesAreRefusedBeforeAnyReaderRuns()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    PictureLoader loader(fakeReader("crash", "kill -SEGV $$"), FakeReaderDeadline);
    const std::optional<LoadedPicture> picture = load(loader, path);
    QVERIFY(picture);
    QVERIFY(picture->image.isNull());
    QCOMPARE(picture->failure, reason);
}

void TestPictureLoader::emptyNameIsNoPictureDeliveredLater()
{
    PictureLoader loader(fakeReader("crash", "kill -SEGV $$"), FakeReaderDeadline);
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
    // clang-format off
    QTest::addRow("JPEG")                  << encoded(picture, "JPEG") << QImage::Format_RGB32;
    QTest::addRow("JPEG named .bmp")       << encoded(picture, "JPEG") << QImage::Format_RGB32;
    QTest::addRow("BMP with a palette")    << encoded(picture.convertToFormat(QImage::Format_Indexed8), "BMP") << QImage::Format_RGB32;
    QTest::addRow("GIF")                   << twoColourGif() << QImage::Format_RGB32;
    QTest::addRow("PNG with transparency") << encoded(translucent, "PNG") << QImage::Format_ARGB32;
    QTest::addRow("16-bit PNG")            << encoded(twoColourImage(QImage::Format_RGBA64), "PNG") << QImage::Format_RGBA64;
    QTest::addRow("grey PNG")              << encoded(twoColourImage(QImage::Format_Grayscale8), "PNG") << QImage::Format_Grayscale8;
    QTest::addRow("ICO")                   << encoded(translucent, "ICO") << QImage::Format_ARGB32_Premultiplied;
    QTest::addRow("odd width, rows padded") << encoded(twoColourImage(QImage::Format_Grayscale8, QSize(7, 5)), "PNG") << QImage::Format_Grayscale8;
    // clang-format on
}

// Pixel for pixel what Qt's own readers make of the same bytes.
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
    QCOMPARE(picture->image.convertToFormat(QImage::Format_ARGB32),
             expected.convertToFormat(QImage::Format_ARGB32));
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
    QTest::addRow("EMF of 400,000 line records")
        << QStringList{write("lines.emf", makeEmfOfLines(400'000))} << TookTooLong;
    QTest::addRow("PNG with a text chunk declaring 2 GB")
        << QStringList{write("text-chunk.png", pngWithHugeTextChunk())} << NotAPicture;
    QTest::addRow("progressive JPEG of 6000 x 6000 with 20,000 scans") << QStringList{m_slowJpeg} << TookTooLong;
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
        << QStringList{write("huge.bmp", bmpDeclaring(7000))} << "too large (7000 x 7000 pixels)";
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
        QCOMPARE(picture->failure, reason);
        QCOMPARE(picture->image.isNull(), !reason.isEmpty());
    }
}

void TestPictureLoader::misbehavingReaders_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("reason");
    // The header's first field, 0x4D565052 in the machine's order, in printf's octal.
    const QByteArray magic = "\\122\\120\\126\\115";
    // clang-format off
    QTest::addRow("crashes")                << QByteArray("kill -SEGV $$") << Undecodable;
    QTest::addRow("aborts")                 << QByteArray("kill -ABRT $$") << Undecodable;
    QTest::addRow("runs out of CPU time")   << QByteArray("kill -XCPU $$") << TookTooLong;
    QTest::addRow("ends with an error")     << QByteArray("exit 3") << Undecodable;
    QTest::addRow("writes nothing")         << QByteArray("exit 0") << Undecodable;
    QTest::addRow("sends a refusal")        << "printf '" + magic + "\\11\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0'" << CutShort;
    QTest::addRow("sends a reason of its own") << "printf '" + magic + "\\3\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0'" << Undecodable;
    QTest::addRow("speaks another language") << QByteArray("printf 'GIF89a and so on, twenty bytes'") << Undecodable;
    QTest::addRow("announces 100,000 x 100,000 pixels")
        << "printf '" + magic + "\\0\\0\\0\\0\\240\\206\\1\\0\\240\\206\\1\\0\\4\\0\\0\\0'" << Undecodable;
    QTest::addRow("sends fewer rows than announced")
        << "printf '" + magic + "\\0\\0\\0\\0\\2\\0\\0\\0\\2\\0\\0\\0\\4\\0\\0\\0abcdefgh'" << Undecodable;
    QTest::addRow("sends more rows than announced")
        << "printf '" + magic + "\\0\\0\\0\\0\\1\\0\\0\\0\\1\\0\\0\\0\\4\\0\\0\\0abcdefgh'" << Undecodable;
    // clang-format on
}

void TestPictureLoader::misbehavingReaders()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, reason);
    PictureLoader loader(fakeReader("misbehaving", script), FakeReaderDeadline);
    const std::optional<LoadedPicture> picture = load(loader, m_smallBmp);
    QVERIFY(picture);
    QVERIFY(picture->image.isNull());
    QCOMPARE(picture->failure, reason);
}

void TestPictureLoader::slowReaderIsKilledAtItsDeadlineWhileEventsRun()
{
    PictureLoader loader(fakeReader("slow", "exec sleep 60"), FakeReaderDeadline);
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
    tick.start(20);
    const std::optional<LoadedPicture> picture = load(loader, m_smallBmp);
    QVERIFY(picture);
    QCOMPARE(picture->failure, TookTooLong);
    QVERIFY2(ticks >= 5, qPrintable(QString::number(ticks))); // the window would have painted meanwhile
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
    loader.load(m_smallBmp);
    QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, 10000);
    QVERIFY2(delivered[0].ok(), qPrintable(delivered[0].failure));
    QCOMPARE(delivered[0].image.size(), QSize(16, 8));
    QTRY_COMPARE(childProcesses(), QStringList()); // the slow reader was killed, not left to finish
    QTest::qWait(200);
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
    loader.cancel();
    QVERIFY(!loader.isLoading());
    QTRY_COMPARE(childProcesses(), QStringList());
    QTest::qWait(200);
    QVERIFY(!delivered);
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

QTEST_GUILESS_MAIN(TestPictureLoader)
#include "tst_picture_loader.moc"
