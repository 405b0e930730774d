#pragma once

// Pictures of tens or hundreds of megapixels, written a row at a time with libjpeg and libpng, so
// that a test makes them in little memory and time: the picture is squares of 16 x 16 pixels,
// each of one colour, which JPEG keeps nearly exactly and both formats compress to little.

#include <QByteArray>
#include <QImage>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>
#include <vector>

namespace molvara::test {

inline QRgb squareColour(int x, int y)
{
    const int column = x / 16;
    const int row = y / 16;
    return qRgb((column * 37 + 20) % 256, (row * 53 + 40) % 256, ((column + row) * 11 + 60) % 256);
}

// The top-left part of such a picture, as it should decode.
inline QImage squaresImage(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, squareColour(x, y));
    return image;
}

inline void squaresRow(int width, int y, std::vector<uchar>& row)
{
    row.resize(size_t(width) * 3);
    for (int x = 0; x < width; ++x) {
        const QRgb colour = squareColour(x, y);
        row[size_t(x) * 3] = uchar(qRed(colour));
        row[size_t(x) * 3 + 1] = uchar(qGreen(colour));
        row[size_t(x) * 3 + 2] = uchar(qBlue(colour));
    }
}

inline QByteArray largeJpeg(QSize size, bool progressive = false)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&info, &buffer, &length);
    info.image_width = JDIMENSION(size.width());
    info.image_height = JDIMENSION(size.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    // Colour at full resolution: smoothing the halved colour would blend the squares' edges.
    info.comp_info[0].h_samp_factor = 1;
    info.comp_info[0].v_samp_factor = 1;
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uchar> row;
    for (int y = 0; y < size.height(); ++y) {
        squaresRow(size.width(), y, row);
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), qsizetype(length));
    std::free(buffer);
    return bytes;
}

inline void appendPngBytes(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

inline void flushNothing(png_structp) {}

// `rows` gives each row as R, G, B (and A with `alpha`) bytes.
template <typename Rows>
QByteArray pngByRows(QSize size, bool interlaced, bool alpha, Rows rows, int compression = 1)
{
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendPngBytes, flushNothing);
    png_set_compression_level(png, compression);
    png_set_IHDR(png, info, png_uint_32(size.width()), png_uint_32(size.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    std::vector<uchar> row;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < size.height(); ++y) {
            rows(y, row);
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

inline QByteArray largePng(QSize size, bool interlaced = false)
{
    return pngByRows(size, interlaced, false,
                     [width = size.width()](int y, std::vector<uchar>& row) { squaresRow(width, y, row); });
}

// A picture's pixels as a PNG of libpng's, interlaced or not: Qt writes no interlaced PNG.
inline QByteArray pngOf(const QImage& picture, bool interlaced)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGBA8888);
    return pngByRows(image.size(), interlaced, true, [&image](int y, std::vector<uchar>& row) {
        row.assign(image.constScanLine(y), image.constScanLine(y) + image.width() * 4);
    });
}

} // namespace molvara::test
