#include "views/common_dialog.h"
#include "views/picture_loader.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <sys/stat.h>

using namespace molvara;

namespace {

// A small enhanced metafile, written record by record: a 40 x 30 picture holding a filled
// rectangle in `colour`.
QByteArray makeEmf(const QColor& colour)
{
    QByteArray bytes;
    const auto u32 = [&bytes](quint32 value) {
        char raw[4];
        qToLittleEndian(value, raw);
        bytes.append(raw, 4);
    };
    const auto rect = [&](qint32 l, qint32 t, qint32 r, qint32 b) {
        u32(quint32(l)), u32(quint32(t)), u32(quint32(r)), u32(quint32(b));
    };
    const quint32 total = 88 + 24 + 12 + 24 + 20;
    u32(1), u32(88);       // EMR_HEADER
    rect(0, 0, 39, 29);    // bounds, device pixels
    rect(0, 0, 1058, 793); // frame, 0.01 mm
    u32(0x464D4520), u32(0x10000), u32(total), u32(5);
    u32(2);                                  // handles, reserved
    u32(0), u32(0), u32(0);                  // description, palette
    u32(1024), u32(768), u32(271), u32(203); // reference device in pixels and millimetres
    u32(39), u32(24), u32(1);                // EMR_CREATEBRUSHINDIRECT into handle 1
    u32(0), u32(quint32(colour.red() | colour.green() << 8 | colour.blue() << 16)), u32(0);
    u32(37), u32(12), u32(1); // EMR_SELECTOBJECT
    u32(43), u32(24);         // EMR_RECTANGLE
    rect(0, 0, 39, 29);
    u32(14), u32(20), u32(0), u32(16), u32(20); // EMR_EOF
    Q_ASSERT(bytes.size() == qsizetype(total));
    return bytes;
}

QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 100);
    return bytes;
}

QImage twoColourImage()
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            image.setPixelColor(x, y, QColor(30, 30, 200));
    return image;
}

bool near(const QColor& a, const QColor& b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

// A BMP header that declares far more pixels than the file holds.
QByteArray hugeBmpHeader(qint32 side)
{
    QByteArray bmp = encoded(QImage(4, 4, QImage::Format_RGB32), "BMP");
    qToLittleEndian<qint32>(side, bmp.data() + 18);
    qToLittleEndian<qint32>(side, bmp.data() + 22);
    return bmp;
}

// Noise, so that most of the JPEG is scan data.
QImage noisyImage()
{
    QImage image(256, 256, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, seed >> 8);
        }
    return image;
}

} // namespace

class TestPictureLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void readablePictures_data();
    void readablePictures();
    void refusedInputs_data();
    void refusedInputs();
    void damagedEmfsAreRefusedOrDrawnNeverCrash();
    void emptyNameIsNoPicture();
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

    QTemporaryDir m_dir;
};

void TestPictureLoader::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestPictureLoader::readablePictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("tolerance");
    const QImage image = twoColourImage();
    QTest::addRow("JPEG") << "small.jpg" << encoded(image, "JPEG") << QSize(16, 8) << QPoint(2, 4)
                          << QColor(200, 30, 30) << 24;
    QTest::addRow("BMP") << "small.bmp" << encoded(image, "BMP") << QSize(16, 8) << QPoint(12, 4)
                         << QColor(30, 30, 200) << 0;
    QTest::addRow("PNG, which Qt reads too")
        << "small.png" << encoded(image, "PNG") << QSize(16, 8) << QPoint(12, 4) << QColor(30, 30, 200) << 0;
    QTest::addRow("EMF") << "small.emf" << makeEmf(QColor(0, 160, 80)) << QSize(40, 30) << QPoint(20, 15)
                         << QColor(0, 160, 80) << 2;
    QTest::addRow("JPEG named .bmp") << "misnamed.bmp" << encoded(image, "JPEG") << QSize(16, 8)
                                     << QPoint(12, 4) << QColor(30, 30, 200) << 24;
}

void TestPictureLoader::readablePictures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    QFETCH(int, tolerance);
    const LoadedPicture picture = loadPicture(write(name, bytes));
    QVERIFY2(picture.ok(), qPrintable(picture.failure));
    QCOMPARE(picture.image.size(), size);
    const QColor seen = picture.image.pixelColor(at);
    QVERIFY2(near(seen, colour, tolerance), qPrintable(seen.name() + QLatin1String(" vs ") + colour.name()));
}

void TestPictureLoader::refusedInputs_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");

    const QByteArray jpeg = encoded(noisyImage(), "JPEG");
    const QByteArray emf = makeEmf(Qt::red);
    QByteArray badRecord = emf;
    qToLittleEndian<quint32>(0x7FFFFFF0, badRecord.data() + 88 + 4);
    QByteArray wrongLength = emf;
    qToLittleEndian<quint32>(quint32(emf.size() + 400), wrongLength.data() + 48);
    QByteArray hugeEmf = emf;
    qToLittleEndian<qint32>(100000, hugeEmf.data() + 16);
    qToLittleEndian<qint32>(100000, hugeEmf.data() + 20);
    QByteArray garbage(4096, '\0');
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);

    QTest::addRow("missing file") << m_dir.filePath("nowhere.jpg") << "no such file";
    QTest::addRow("inside a missing folder") << m_dir.filePath("none/x.jpg") << "no such file";
    QTest::addRow("empty file") << write("empty.jpg", {}) << "not a picture";
    QTest::addRow("JPEG cut short") << write("cut.jpg", jpeg.left(jpeg.size() * 2 / 3)) << "not a picture";
    QTest::addRow("JPEG cut in its header") << write("cut-header.jpg", jpeg.left(40)) << "not a picture";
    QTest::addRow("text named .jpg") << write("text.jpg", "This is not a picture.\n") << "not a picture";
    QTest::addRow("garbage named .emf") << write("garbage.emf", garbage) << "not a picture";
    QTest::addRow("EMF with a record past its end") << write("bad-record.emf", badRecord) << "not a picture";
    QTest::addRow("EMF whose header lies about its length")
        << write("bad-length.emf", wrongLength) << "not a picture";
    QTest::addRow("EMF cut at a record boundary") << write("cut.emf", emf.left(88 + 24)) << "not a picture";
    QTest::addRow("EMF of 10 gigapixels") << write("huge.emf", hugeEmf) << "too large";
    QTest::addRow("BMP header declaring 49 megapixels")
        << write("huge.bmp", hugeBmpHeader(7000)) << "too large";
    // Qt's own reader already refuses this one outright.
    QTest::addRow("BMP header declaring 900 megapixels")
        << write("huger.bmp", hugeBmpHeader(30000)) << "not a picture";
    QTest::addRow("a directory") << m_dir.path() << "not a regular file";
    const QString fifo = m_dir.filePath("pipe.jpg");
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    QTest::addRow("a FIFO, which must not block") << fifo << "not a regular file";
    QTest::addRow("a device") << "/dev/zero"
                              << "not a regular file";
    const QString big = m_dir.filePath("big.bmp");
    QFile bigFile(big);
    QVERIFY(bigFile.open(QIODevice::WriteOnly) && bigFile.resize(MaxPictureFileBytes + 1)); // sparse
    bigFile.close();
    QTest::addRow("file over 64 MiB") << big << "too large";
}

void TestPictureLoader::refusedInputs()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    QElapsedTimer clock;
    clock.start();
    const LoadedPicture picture = loadPicture(path);
    QVERIFY(!picture.ok());
    QVERIFY(picture.image.isNull());
    QVERIFY2(picture.failure.startsWith(reason), qPrintable(picture.failure));
    QVERIFY(clock.elapsed() < 5000);
}

void TestPictureLoader::damagedEmfsAreRefusedOrDrawnNeverCrash()
{
    // Every byte of a good file set to a few telling values, and the file cut at every length.
    const QByteArray good = makeEmf(Qt::blue);
    QList<QByteArray> damaged;
    for (qsizetype offset = 0; offset < good.size(); ++offset)
        for (const char value : {'\x00', '\x7F', '\xFF', '\x80'}) {
            QByteArray bytes = good;
            bytes[offset] = value;
            damaged << bytes;
        }
    for (qsizetype length = 0; length < good.size(); ++length)
        damaged << good.left(length);

    int drawn = 0;
    for (const QByteArray& bytes : damaged) {
        const LoadedPicture picture = loadPicture(write(QStringLiteral("damaged.emf"), bytes));
        QVERIFY(picture.ok() || !picture.failure.isEmpty());
        if (picture.ok()) {
            QVERIFY(!picture.image.isNull());
            QVERIFY(qint64(picture.image.width()) * picture.image.height() <= MaxPicturePixels);
            ++drawn;
        }
    }
    // Damage in the drawing records' values still draws; damage to the structure is refused.
    QVERIFY(drawn > 0);
    QVERIFY(drawn < damaged.size());
}

void TestPictureLoader::emptyNameIsNoPicture()
{
    const LoadedPicture picture = loadPicture(QString());
    QVERIFY(picture.ok());
    QVERIFY(picture.image.isNull());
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
