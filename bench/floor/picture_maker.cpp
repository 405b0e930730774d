// Paints the floor's 1024 x 768 picture and writes it as a JPEG inside a C++ source file, so
// that the floor reads its picture from memory, as a program does with a compiled-in resource.
//
//   floor_picture_maker OUTPUT.cpp
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>

namespace {

QImage paintPicture()
{
    QImage image(1024, 768, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // A splash-like picture: a bright band across the upper third and a row of discs under it.
    QLinearGradient band(0, 180, 0, 340);
    band.setColorAt(0, QColor(0, 255, 0));
    band.setColorAt(1, QColor(0, 120, 0));
    painter.setPen(QPen(QColor(255, 250, 215), 6));
    painter.setBrush(band);
    painter.drawRoundedRect(QRectF(80, 180, 864, 160), 40, 40);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 7; ++i) {
        painter.setBrush(QColor::fromHsv(i * 50, 255, 230));
        painter.drawEllipse(QPointF(152 + i * 120, 470), 44, 44);
    }
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor_picture_maker OUTPUT.cpp\n");
        return 1;
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setQuality(90);
    if (!writer.write(paintPicture())) {
        std::fprintf(stderr, "floor_picture_maker: %s\n", qPrintable(writer.errorString()));
        return 1;
    }

    QByteArray source = "// Made by floor_picture_maker at build time.\n"
                        "#include <cstddef>\n\n"
                        "extern const unsigned char floorPicture[];\n"
                        "extern const std::size_t floorPictureSize;\n\n"
                        "const unsigned char floorPicture[] = {";
    for (qsizetype i = 0; i < jpeg.size(); ++i) {
        source += (i % 16 == 0) ? "\n    " : " ";
        source += QByteArray::number(static_cast<unsigned char>(jpeg[i])) + ',';
    }
    source += "\n};\nconst std::size_t floorPictureSize = sizeof floorPicture;\n";

    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly) || output.write(source) != source.size()) {
        std::fprintf(stderr, "floor_picture_maker: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
