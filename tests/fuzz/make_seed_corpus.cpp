// Writes the fuzzer's seed corpus: a small valid file of every format the tests make.

#include "../picture_fixtures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

using namespace molvara::test;

int main(int argc, char** argv)
{
    if (argc != 2)
        qFatal("usage: make_seed_corpus FOLDER");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    folder.mkpath(QStringLiteral("."));
    const QImage picture = twoColourImage(QImage::Format_RGB32, QSize(8, 4));
    QImage translucent = twoColourImage(QImage::Format_ARGB32, QSize(8, 4));
    translucent.setPixelColor(0, 0, QColor(10, 20, 30, 128));
    QByteArray cursor = encoded(translucent, "ICO");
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
    for (const auto& [name, bytes] : seeds) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", name);
    }
    return 0;
}
