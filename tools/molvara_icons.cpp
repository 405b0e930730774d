// Writes the icons that are installed with the program, painted by the same routine as the main
// window's icon: a PNG for each size given and one SVG, laid out as in the hicolor icon theme.
//
//   molvara_icons OUTPUT_FOLDER ICON_NAME SIZE...

#include "artwork/pictures.h"
#include "ui/fatal_error.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>

namespace {

void fail(const QString& message)
{
    throw molvara::FatalError(message);
}

QString iconPath(const QString& folder, const QString& theme, const QString& fileName)
{
    const QString appsFolder = QStringLiteral("%1/%2/apps").arg(folder, theme);
    if (!QDir().mkpath(appsFolder))
        fail(QStringLiteral("cannot make the folder %1").arg(appsFolder));
    return QStringLiteral("%1/%2").arg(appsFolder, fileName);
}

void writePng(const QString& folder, const QString& name, int size)
{
    const QString path =
        iconPath(folder, QStringLiteral("%1x%1").arg(size), QStringLiteral("%1.png").arg(name));
    if (!molvara::trafficConeImage(size).save(path, "PNG"))
        fail(QStringLiteral("cannot write %1").arg(path));
}

void writeSvg(const QString& folder, const QString& name)
{
    // Drawn in the routine's own 32-unit square; the viewBox lets it scale to any size.
    constexpr int DesignSize = 32;
    const QString path = iconPath(folder, QStringLiteral("scalable"), QStringLiteral("%1.svg").arg(name));
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(DesignSize, DesignSize));
    // CSS pixels: Qt writes the size in millimetres, 32 of them make 32 px at 96 per inch.
    svg.setResolution(96);
    svg.setViewBox(QRect(0, 0, DesignSize, DesignSize));
    svg.setTitle(QStringLiteral("Molvara"));
    svg.setDescription(QStringLiteral("A red traffic cone, the icon of Molvara"));
    QPainter painter;
    if (!painter.begin(&svg))
        fail(QStringLiteral("cannot write %1").arg(path));
    molvara::paintTrafficCone(painter, DesignSize);
    if (!painter.end())
        fail(QStringLiteral("cannot finish %1").arg(path));
}

} // namespace

int main(int argc, char* argv[])
{
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 4) {
        std::fputs("usage: molvara_icons OUTPUT_FOLDER ICON_NAME SIZE...\n", stderr);
        return 2;
    }
    try {
        const QString& folder = arguments.at(1);
        const QString& name = arguments.at(2);
        for (const QString& sizeText : arguments.mid(3)) {
            bool isNumber = false;
            const int size = sizeText.toInt(&isNumber);
            if (!isNumber || size <= 0)
                fail(QStringLiteral("not an icon size: %1").arg(sizeText));
            writePng(folder, name, size);
        }
        writeSvg(folder, name);
    } catch (const molvara::FatalError& error) {
        std::fprintf(stderr, "molvara_icons: %s\n", qPrintable(error.failure()));
        return 1;
    }
    return 0;
}
