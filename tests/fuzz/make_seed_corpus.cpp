// Writes the fuzzer's seed corpus: a small valid file of every format the tests make, and beside
// it the reproducers: a file for each fault fuzzing found, which the reader now refuses.

#include "../picture_fixtures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <limits>

using namespace molvara::test;

int main(int argc, char** argv)
{
    // Exactly two folders must be given, seeds first and reproducers second; any other count stops
    // the run with the usage text, since qFatal aborts.
    if (argc != 3)
        qFatal("usage: make_seed_corpus SEEDS_FOLDER REPRODUCERS_FOLDER");
    // This is set before the QGuiApplication is built, so the application uses the offscreen
    // platform and needs no display, while the encoders and the EMF makers below still get a
    // running application.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QDir seedFolder(QString::fromLocal8Bit(argv[1]));
    const QDir reproducerFolder(QString::fromLocal8Bit(argv[2]));
    // Both base pictures are 8 by 4 pixels, small enough for seeds. The translucent one gets a
    // single half-transparent pixel at (0, 0), so the PNG, the ICO and the cursor made from it
    // carry an alpha channel.
    const QImage picture = twoColourImage(QImage::Format_RGB32, QSize(8, 4));
    QImage translucent = twoColourImage(QImage::Format_ARGB32, QSize(8, 4));
    translucent.setPixelColor(0, 0, QColor(10, 20, 30, 128));
    QByteArray cursor = encoded(translucent, "ICO");
    // Changing the third byte of the encoded ICO gives the bytes saved below as picture.cur.
    cursor[2] = 2;
    const QList<std::pair<const char*, QByteArray>> seeds{
        {"picture.jpg", encoded(picture, "JPEG", 50)},
        {"progressive.jpg", progressiveJpeg(16, 2)},
        {"picture.bmp", encoded(picture, "BMP")},
        {"palette.bmp", encoded(picture.convertToFormat(QImage::Format_Indexed8), "BMP")},
        {"top-down.bmp", topDownBmp(picture)},
        {"picture.png", encoded(translucent, "PNG")},
        {"deep.png", encoded(twoColourImage(QImage::Format_RGBA64, QSize(4, 2)), "PNG")},
        {"picture.gif", twoColourGif()},
        {"animated.gif", animatedTwoColourGif()},
        {"noisy.gif", noisyGif()},
        {"picture.ico", encoded(translucent, "ICO")},
        {"picture.cur", cursor},
        {"picture.ppm", encoded(picture, "PPM")},
        {"picture.xpm", encoded(picture, "XPM")},
        {"picture.xbm", encoded(picture.convertToFormat(QImage::Format_Mono), "XBM")},
        {"rectangle.emf", makeEmf(Qt::red)},
        {"300-dpi.emf", makeEmfAt300Dpi(Qt::red)},
        {"margin.emf", makeEmfWithMargin(Qt::red)},
        {"text.emf", makeEmfWithText(QStringLiteral("Liberation Serif"), QStringLiteral("Li"))},
        {"glyphs.emf", makeEmfWithText(QStringLiteral("Liberation Sans"), QStringLiteral("Li"), 0x10)},
    };
    // This metafile, Liberation Serif drawing "Li", is the one whose font sizes withFontSize
    // overwrites for the two font reproducers.
    const QByteArray text = makeEmfWithText(QStringLiteral("Liberation Serif"), QStringLiteral("Li"));
    // Each file name states the extreme value the file carries. For example, the first arc runs
    // from -(1 << 30) to (1 << 30) - 1, which is 2^31 units wide.
    const QList<std::pair<const char*, QByteArray>> reproducers{
        {"arc-2^31-wide.emf", emfWithArc(QRect(QPoint(-(1 << 30), 0), QPoint((1 << 30) - 1, 10)))},
        {"angle-arc-radius-2^32-1.emf", emfWithAngleArc(QPoint(20, 15), 0xFFFFFFFF, 0)},
        {"angle-arc-centred-at-2^30.emf", emfWithAngleArc(QPoint(1 << 30, 15), 10, 0)},
        {"angle-arc-at-no-angle.emf",
         emfWithAngleArc(QPoint(20, 15), 10, std::numeric_limits<float>::quiet_NaN())},
        {"bitmap-2^30-wide.emf", emfWithBitmap(QSize(1 << 30, 0))},
        {"font-2^31-high.emf", withFontSize(text, std::numeric_limits<qint32>::min(), 0)},
        {"font-2^31-wide.emf", withFontSize(text, -24, std::numeric_limits<qint32>::min())},
        {"bmp-row-of-2^30-pixels.bmp", bmpRowOf(1 << 30)},
        {"rle8-past-its-width.emf",
         emfWithRunLengthBitmap(
             QSize(8, 1), false,
             QByteArray("\x00\x0C\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x00\x01", 16))},
        {"rle4-past-its-width.emf",
         emfWithRunLengthBitmap(QSize(8, 1), true, QByteArray("\x00\x0C\x11\x11\x11\x11\x11\x11\x00", 9))},
        {"rle8-below-its-last-row.emf",
         emfWithRunLengthBitmap(QSize(8, 2), false, QByteArray("\x00\x02\x03\x05", 4))},
    };
    // A single loop writes both lists, each into its own folder.
    for (const auto& [folder, files] :
         {std::pair{seedFolder, seeds}, std::pair{reproducerFolder, reproducers}}) {
        // mkpath(".") creates the folder and any missing parents. Its result is not checked, so a
        // failure shows up as a failed open below.
        folder.mkpath(QStringLiteral("."));
        for (const auto& [name, bytes] : files) {
            QFile file(folder.filePath(QString::fromLatin1(name)));
            // A short write counts as a failure just like a failed open, so no truncated file
            // passes silently.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                qFatal("cannot write %s", name);
        }
    }
    // Reaching this point means every file in both lists was written in full, since any failure
    // aborted earlier.
    return 0;
}
