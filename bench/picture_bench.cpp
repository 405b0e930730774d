// Measures what a large background picture costs the window: the time from the chooser's answer
// to the painted picture, and how far the window's peak resident memory (VmHWM) rises over its
// value with the window open and idle. Beside it, the time Qt's own QImageReader takes to decode
// the same file in one process, as the floor.
//
//   molvara_picture_bench make FOLDER   # writes the pictures measured
//   molvara_picture_bench load FILE     # one JSON line: load_ms, peak_rise_kib, shown size
//   molvara_picture_bench decode FILE   # one JSON line: decode_ms
//
// `load` runs the real main window on the offscreen platform, with the screen the platform is
// given (bench/run gives it 1920 x 1200), and the picture reader built beside this program.
#include "app/molvara_application.h"
#include "mainwindow/main_window.h"
#include "ui/chooser_dialogs.h"
#include "ui/client_area.h"
#include "ui/message_boxes.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QMenuBar>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <vector>

namespace {

constexpr QSize MeasuredSize{8000, 5000}; // 40 megapixels, what Qt decodes whole in the window's time

// Peak resident memory so far, in KiB.
long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Starts the peak over from what is resident now.
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Answers the file chooser with the measured file and says nothing else.
class BenchChoosers final : public molvara::ChooserDialogs
{
public:
    explicit BenchChoosers(QString file) : m_file(std::move(file)) {}
    std::optional<QColor> chooseColour(QWidget*, const QColor&) override { return std::nullopt; }
    std::optional<QString> chooseFile(QWidget*, const QString&) override { return m_file; }

private:
    QString m_file;
};

class SilentBoxes final : public molvara::MessageBoxes
{
public:
    QString lastWarning;
    Answer askYesNo(QWidget*, const QString&, const QString&) override { return Answer::No; }
    void reportFailure(const QString&, const QString& text) override { lastWarning = text; }
    void warn(QWidget*, const QString&, const QString& text) override { lastWarning = text; }
};

// A photograph-like picture: smooth light and shade with a little grain, so that it compresses
// as photographs do, neither as flat colour nor as noise, and a 16-bit PNG of it stays under the
// largest file the program reads.
QImage photographLike(QImage::Format format, int grainBits)
{
    QImage image(MeasuredSize, format);
    if (image.isNull())
        return image;
    quint32 seed = 2026;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> (32 - grainBits)) - (1 << (grainBits - 1));
            const int red = qBound(0, x * 255 / image.width() + grain, 255);
            const int green = qBound(0, y * 255 / image.height() + grain, 255);
            const int blue = qBound(0, (x + y) * 255 / (image.width() + image.height()) - grain, 255);
            if (image.depth() == 64)
                image.setPixelColor(
                    x, y, QColor::fromRgba64(quint16(red * 257), quint16(green * 257), quint16(blue * 257)));
            else
                reinterpret_cast<QRgb*>(image.scanLine(y))[x] = qRgb(red, green, blue);
        }
    }
    return image;
}

// One row of the photograph-like picture at `size`, 8 bits a channel, R, G, B: the same light and
// shade with grain as photographLike, written a row at a time so that pictures of hundreds of
// megapixels are made in little memory.
void photographRow(QSize size, int y, int grainBits, quint32& seed, std::vector<uchar>& row)
{
    row.resize(size_t(size.width()) * 3);
    for (int x = 0; x < size.width(); ++x) {
        seed = seed * 1664525u + 1013904223u;
        const int grain = int(seed >> (32 - grainBits)) - (1 << (grainBits - 1));
        row[size_t(x) * 3] = uchar(qBound(0, int(qint64(x) * 255 / size.width()) + grain, 255));
        row[size_t(x) * 3 + 1] = uchar(qBound(0, int(qint64(y) * 255 / size.height()) + grain, 255));
        row[size_t(x) * 3 + 2] =
            uchar(qBound(0, int(qint64(x + y) * 255 / (size.width() + size.height())) - grain, 255));
    }
}

bool writeLargeJpeg(const QString& path, QSize size, int quality)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors); // an error ends the program, which is all a tool needs
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uchar> row;
    quint32 seed = 2026;
    for (int y = 0; y < size.height(); ++y) {
        photographRow(size, y, 4, seed, row);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

bool writeLargePng(const QString& path, QSize size)
{
    FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uchar> row;
    quint32 seed = 2026;
    for (int y = 0; y < size.height(); ++y) {
        photographRow(size, y, 2, seed, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

int make(const QString& folder)
{
    QDir().mkpath(folder);
    const struct
    {
        const char* name;
        const char* format;
        QImage::Format pixels;
        int quality;
        int grainBits;
    } pictures[] = {{"photo-40mp.jpg", "jpeg", QImage::Format_RGB32, 90, 4},
                    {"photo-40mp-16bit.png", "png", QImage::Format_RGBX64, 50, 1}};
    for (const auto& picture : pictures) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(picture.name));
        if (QFile::exists(path))
            continue;
        QImageWriter writer(path, picture.format);
        writer.setQuality(picture.quality);
        if (!writer.write(photographLike(picture.pixels, picture.grainBits))) {
            std::fprintf(stderr, "molvara_picture_bench: cannot write %s: %s\n", qPrintable(path),
                         qPrintable(writer.errorString()));
            return 1;
        }
    }
    // Photographs of today's phones and a panorama's worth, beyond what Qt decodes whole in time.
    const struct
    {
        const char* name;
        QSize size;
        bool jpeg;
    } large[] = {{"photo-48mp.jpg", QSize(8000, 6000), true},
                 {"photo-200mp.jpg", QSize(16320, 12240), true},
                 {"photo-100mp.png", QSize(12240, 8160), false}};
    for (const auto& picture : large) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(picture.name));
        if (QFile::exists(path))
            continue;
        const QString partial = path + QStringLiteral(".part");
        if (!(picture.jpeg ? writeLargeJpeg(partial, picture.size, 90)
                           : writeLargePng(partial, picture.size)) ||
            !QFile::rename(partial, path)) {
            std::fprintf(stderr, "molvara_picture_bench: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}

int decode(const QString& file)
{
    // Qt's default limit of 128 MB would refuse a 16-bit 40-megapixel picture.
    QImageReader::setAllocationLimit(0);
    QElapsedTimer clock;
    clock.start();
    QImageReader reader(file);
    const QImage image = reader.read();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (image.isNull()) {
        std::fprintf(stderr, "molvara_picture_bench: cannot decode %s\n", qPrintable(file));
        return 1;
    }
    std::printf("{\"decode_ms\": %.3f, \"width\": %d, \"height\": %d}\n", ms, image.width(), image.height());
    return 0;
}

int load(const QString& file)
{
    SilentBoxes boxes;
    BenchChoosers choosers(file);
    molvara::MainWindow window(
        boxes, choosers,
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../molvara-picture-reader")));
    window.show();
    window.grab();
    QCoreApplication::processEvents();
    if (!resetPeak())
        return 1;
    const long idle = peakResidentKiB();

    QElapsedTimer clock;
    clock.start();
    window.menuBar()->findChild<QAction*>(QStringLiteral("Bgpic"))->trigger();
    // The busy cursor lasts until the reader has answered and the picture is set.
    while (QGuiApplication::overrideCursor())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.clientArea()->repaint();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    const long peak = peakResidentKiB();

    const QImage shown = window.clientArea()->backgroundPicture();
    if (shown.isNull()) {
        std::fprintf(stderr, "molvara_picture_bench: the picture was not shown: %s\n",
                     qPrintable(boxes.lastWarning));
        return 1;
    }
    std::printf("{\"load_ms\": %.3f, \"peak_rise_kib\": %ld, \"kept_width\": %d, \"kept_height\": %d}\n", ms,
                peak - idle, shown.width(), shown.height());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: molvara_picture_bench make FOLDER | load FILE | decode FILE\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    molvara::MolvaraApplication application(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (mode == QLatin1String("make"))
        return make(path);
    if (mode == QLatin1String("decode"))
        return decode(path);
    if (mode == QLatin1String("load"))
        return load(path);
    std::fprintf(stderr, "molvara_picture_bench: unknown mode %s\n", argv[1]);
    return 2;
}
