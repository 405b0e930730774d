#include "pictures.h"

#include "artwork/stored_pixels.h"
#include "ui/fatal_error.h"

#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QResource>
#include <cmath>

namespace molvara {

namespace {

QImage canvas(QSize size, QImage::Format format, const char* what)
{
    QImage image(size, format);
    if (image.isNull())
        throw FatalError(QStringLiteral("cannot make the %1 (%2 x %3 pixels)")
                             .arg(QString::fromUtf8(what))
                             .arg(size.width())
                             .arg(size.height()));
    return image;
}

QImage transparentCanvas(QSize size, const char* what)
{
    QImage image = canvas(size, QImage::Format_ARGB32_Premultiplied, what);
    image.fill(Qt::transparent);
    return image;
}

// The sizes a window manager, a task bar or a switcher may ask a window for.
constexpr int WindowIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// Drawn in a 48-unit square, scaled to the size asked for.
QImage knotImage(int size)
{
    QImage image = transparentCanvas(QSize(size, size), "knot icon");
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 48.0, size / 48.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(1, 1, 46, 46));

    // Four loops, one per quadrant, each crossing the centre to the next: a looped knot.
    struct Lobe
    {
        QPointF centre;
        QColor colour;
    };
    const Lobe lobes[] = {{{17, 17}, QColor(0, 200, 0)},
                          {{31, 17}, QColor(255, 230, 0)},
                          {{17, 31}, QColor(0, 220, 230)},
                          {{31, 31}, QColor(230, 0, 0)}};
    painter.setBrush(Qt::NoBrush);
    for (const Lobe& lobe : lobes) {
        painter.setPen(QPen(lobe.colour, 3.5));
        painter.drawEllipse(lobe.centre, 9.5, 9.5);
    }
    return image;
}

// A window icon painted at each size it is asked for, keeping no pixmap: the window system takes
// its copies when the icon is set, and kept, the two icons' pixmaps would hold some 700 KiB.
class PaintedIconEngine final : public QIconEngine
{
public:
    explicit PaintedIconEngine(QImage (*paintSquare)(int size)) : m_paintSquare(paintSquare) {}

    QIconEngine* clone() const override { return new PaintedIconEngine(m_paintSquare); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int size : WindowIconSizes)
            sizes.append(QSize(size, size));
        return sizes;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        if (side <= 0)
            return {};
        return QPixmap::fromImage(m_paintSquare(side));
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

private:
    QImage (*m_paintSquare)(int size);
};

} // namespace

namespace {

QPainterPath closedPath(std::initializer_list<QPointF> corners)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(corners));
    path.closeSubpath();
    return path;
}

} // namespace

void paintTrafficCone(QPainter& painter, qreal size)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);

    const QColor red(230, 0, 0);
    const QColor darkRed(128, 0, 0);
    const QPen outline(Qt::black, 1.2);

    // Base plate, then the cone on it; the right half lies in shadow.
    painter.setPen(outline);
    painter.setBrush(darkRed);
    painter.drawRect(QRectF(3, 26, 26, 4));

    const QPainterPath cone = closedPath({{14, 2}, {18, 2}, {25, 26}, {7, 26}});
    painter.setBrush(red);
    painter.drawPath(cone);

    const QPainterPath shade = closedPath({{16, 2}, {18, 2}, {25, 26}, {16, 26}});
    painter.setPen(Qt::NoPen);
    painter.setBrush(darkRed);
    painter.drawPath(shade);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(cone);
    painter.restore();
}

QImage trafficConeImage(int size)
{
    QImage image = transparentCanvas(QSize(size, size), "traffic cone icon");
    QPainter painter(&image);
    paintTrafficCone(painter, size);
    return image;
}

QImage paintScaled(QSize size, qreal scale, QImage::Format format, const QColor& ground, const char* what,
                   const std::function<void(QPainter&)>& paint)
{
    const QSize pixels(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)));
    QImage image = canvas(pixels, format, what);
    // Also the part of the last row and column that the scaled picture only partly covers.
    image.fill(ground);
    {
        QPainter painter(&image);
        if (scale != 1.0)
            painter.scale(scale, scale);
        paint(painter);
    }
    image.setDevicePixelRatio(scale);
    return image;
}

void paintOutlinedText(QPainter& painter, QPainterPath text, const QColor& fill, const QPen& outline,
                       OutlinePlace place)
{
    // addText's paths fill odd-even: where two contours of a glyph overlap, that is a hole.
    text.setFillRule(Qt::WindingFill);
    if (place == OutlinePlace::UnderFill) {
        // The fill covers the contours' parts that lie inside the letters.
        painter.strokePath(text, outline);
        painter.fillPath(text, fill);
        return;
    }
    // Over the fill, those parts would show: the outline follows the letters' edges alone.
    const QPainterPath edges = text.simplified();
    painter.fillPath(edges, fill);
    painter.strokePath(edges, outline);
}

QImage splashImage(qreal scale)
{
    // Opaque, so that the window's pixmap takes it over as it is, with no conversion.
    return paintScaled(
        SplashImageSize, scale, QImage::Format_RGB32, Qt::black, "splash image", [](QPainter& painter) {
            painter.setRenderHint(QPainter::Antialiasing);
            QFont font(QStringLiteral("Impact"));
            font.setPixelSize(230);
            font.setBold(true);
            QPainterPath name;
            name.addText(0, 0, font, QStringLiteral("MOLVARA"));

            // Centred across the width, in the upper two thirds of the picture.
            const QRectF bounds = name.boundingRect();
            const QPointF centre(SplashImageSize.width() / 2.0, SplashImageSize.height() / 3.0 + 20);
            name.translate(centre - bounds.center());
            // The letters are filled over the inner half of their outline: it shows outside only.
            paintOutlinedText(painter, name, QColor(0, 255, 0),
                              QPen(QColor(255, 250, 215), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin),
                              OutlinePlace::UnderFill);
        });
}

QImage storedPicture(const char* name)
{
    const QResource resource(QStringLiteral(":/pictures/") + QLatin1String(name));
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return imageFromStoredPixels(resource.data(), resource.size());
}

QImage storedOrPainted(const char* name, qreal devicePixelRatio, const std::function<QImage()>& paint)
{
    if (devicePixelRatio == 1.0) {
        QImage stored = storedPicture(name);
        if (!stored.isNull())
            return stored;
    }
    return paint();
}

QImage pictureForWindow(const char* stored, qreal devicePixelRatio, qreal zoom,
                        const std::function<QImage(qreal scale)>& paint)
{
    if (stored && zoom == 1.0)
        return storedOrPainted(stored, devicePixelRatio, [&] { return paint(devicePixelRatio); });
    QImage image = paint(devicePixelRatio * zoom);
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

QIcon knotIcon()
{
    return QIcon(new PaintedIconEngine(knotImage));
}

QIcon trafficConeIcon()
{
    return QIcon(new PaintedIconEngine(trafficConeImage));
}

} // namespace molvara
