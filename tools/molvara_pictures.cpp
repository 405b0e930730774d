// Paints the pictures the program shows at a device pixel ratio of 1 (the splash image, the
// splash window's opening texts as its labels draw them, and the About card) into stored-picture
// files, with the program's own painting code and fonts (molvara_drawing), so that the program
// shows them instead of painting them while the user waits.
//
//   molvara_pictures OUTPUT_FOLDER
//
// Refuses, and so fails the build, where a font the pictures are drawn in is not installed:
// every install would otherwise show another font's glyphs baked into its pictures.

#include "app/fonts.h"
#include "app/molvara_application.h"
#include "artwork/cards.h"
#include "artwork/pictures.h"
#include "artwork/stored_pixels.h"
#include "splash/splash_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QTimer>
#include <cstdio>

namespace {

// Every family the pictures ask for, with the family that must answer.
std::vector<std::pair<QString, QString>> fontsDrawnIn()
{
    std::vector<std::pair<QString, QString>> fonts = molvara::layoutFontSubstitutes();
    fonts.emplace_back(QStringLiteral("Dancing Script"), QStringLiteral("Dancing Script"));
    return fonts;
}

// The Debian package of each family that must answer, as the package's Depends names them.
QString debianPackageOf(const QString& family)
{
    static const std::pair<const char*, const char*> packages[] = {
        {"Liberation Serif", "fonts-liberation2"},
        {"Liberation Sans", "fonts-liberation2"},
        {"Gamaliel", "fonts-gamaliel"},
        {"Roboto Condensed", "fonts-roboto-unhinted"},
        {"Dancing Script", "fonts-dancingscript"},
    };
    for (const auto& [name, package] : packages)
        if (family == QLatin1String(name))
            return QString::fromLatin1(package);
    return {};
}

bool fontsAreInstalled()
{
    bool installed = true;
    for (const auto& [asked, expected] : fontsDrawnIn()) {
        for (const bool bold : {false, true}) {
            QFont font(asked);
            font.setPointSizeF(12);
            font.setBold(bold);
            const QString answered = QFontInfo(font).family();
            if (answered == expected)
                continue;
            const QString package = debianPackageOf(expected);
            std::fprintf(
                stderr,
                "molvara_pictures: the font \"%s\"%s is drawn in \"%s\", not in \"%s\"; install "
                "%s (scripts/install-deps) before building\n",
                qPrintable(asked), bold ? " (bold)" : "", qPrintable(answered), qPrintable(expected),
                package.isEmpty() ? "it" : qPrintable(QStringLiteral("the Debian package %1").arg(package)));
            installed = false;
        }
    }
    return installed;
}

// The splash window's opening texts as its labels paint them on the splash image, without black
// margins, each at its place in the window; none where the screen would have the window drawn
// otherwise than as laid out. No picture is stored here, so the labels show from the start.
QList<QImage> paintOpeningTexts()
{
    molvara::SplashWindow window;
    if (window.zoom() != 1.0 || window.devicePixelRatioF() != 1.0)
        return {};
    window.timer()->stop();
    // Shown, though never on a screen, so that its labels fit their texts as on the screen.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    QList<QImage> texts;
    for (const molvara::SplashOpeningText& text : molvara::SplashOpeningTexts) {
        const auto* label = window.findChild<QWidget*>(QString::fromLatin1(text.label));
        if (!label || !label->isVisible())
            return {};
        // A grab, not a render into an image: an image's own resolution would size the texts.
        const QRect place(label->mapTo(&window, QPoint(0, 0)), label->size());
        QImage painted =
            molvara::withoutMargins(window.grab(place).toImage().convertToFormat(QImage::Format_RGB32));
        painted.setOffset(painted.offset() + place.topLeft());
        texts.append(painted);
    }
    return texts;
}

bool save(const QImage& picture, const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(molvara::storedPixels(picture)) >= 0 && file.flush())
        return true;
    std::fprintf(stderr, "molvara_pictures: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: molvara_pictures OUTPUT_FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path()))
        return 1;
    molvara::MolvaraApplication::prepareLook();
    if (!fontsAreInstalled())
        return 1;
    const auto path = [&](const char* name) { return folder.filePath(QString::fromLatin1(name)); };
    // The splash pictures are black round their middles, and so is their panel.
    const QList<QImage> openingTexts = paintOpeningTexts();
    if (openingTexts.size() != qsizetype(std::size(molvara::SplashOpeningTexts))) {
        std::fprintf(stderr, "molvara_pictures: the splash window cannot be painted as laid out here\n");
        return 1;
    }
    bool saved = save(molvara::withoutMargins(molvara::splashImage(1.0)), path(molvara::StoredSplashImage)) &&
                 save(molvara::paintCard(molvara::aboutCard(), 1.0), path(molvara::StoredAboutCard));
    for (std::size_t i = 0; saved && i < std::size(molvara::SplashOpeningTexts); ++i)
        saved = save(openingTexts[qsizetype(i)], path(molvara::SplashOpeningTexts[i].stored));
    return saved ? 0 : 1;
}
