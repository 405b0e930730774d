// Paints the pictures the program shows at a device pixel ratio of 1 (the splash image and the
// About card) into picture files, with the program's own painting code and fonts, so that the
// program decodes them instead of painting them while the user waits.
//
//   molvara_pictures OUTPUT_FOLDER

#include "app/fonts.h"
#include "artwork/cards.h"
#include "artwork/pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

namespace {

// The picture without its margins of the colour of its top-left pixel, which its panel paints
// anyway, and with where it belongs as its offset: fewer pixels to decode and to keep.
QImage withoutMargins(const QImage& picture)
{
    const QRgb margin = picture.pixel(0, 0);
    QRect content;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) != margin)
                content |= QRect(x, y, 1, 1);
    QImage trimmed = picture.copy(content);
    trimmed.setOffset(content.topLeft());
    return trimmed;
}

bool save(const QImage& picture, const QString& path)
{
    // Opaque, so stored without an alpha channel and read back as the window shows it.
    if (picture.convertToFormat(QImage::Format_RGB32).save(path))
        return true;
    std::fprintf(stderr, "molvara_pictures: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: molvara_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path()))
        return 1;
    molvara::installFontSubstitutions();
    // The splash image is black round its name, and so is its panel.
    const bool saved = save(withoutMargins(molvara::splashImage(1.0)),
                            folder.filePath(QString::fromLatin1(molvara::StoredSplashImage))) &&
                       save(molvara::paintCard(molvara::aboutCard(), 1.0),
                            folder.filePath(QString::fromLatin1(molvara::StoredAboutCard)));
    return saved ? 0 : 1;
}
