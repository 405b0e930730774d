// Paints the pictures the program shows at a device pixel ratio of 1 (the splash image and the
// About card) into PNG files, with the program's own painting code and fonts, so that the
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

bool save(const QImage& picture, const QString& path)
{
    // Opaque, so stored without an alpha channel and read back as the window shows it.
    if (picture.convertToFormat(QImage::Format_RGB32).save(path, "PNG"))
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
    const bool saved =
        save(molvara::splashImage(1.0), folder.filePath(QString::fromLatin1(molvara::StoredSplashImage))) &&
        save(molvara::paintCard(molvara::aboutCard(), 1.0),
             folder.filePath(QString::fromLatin1(molvara::StoredAboutCard)));
    return saved ? 0 : 1;
}
