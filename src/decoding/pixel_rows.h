#pragma once

#include "decoding/picture_faults.h"

#include <QSize>
#include <algorithm>
#include <limits>
#include <memory>
#include <sys/mman.h>

// Decoded pixels without Qt Gui: the picture reader that decodes JPEG, PNG and GIF links Qt Core
// alone, which halves the time it takes to start.

namespace molvara {

// The layouts of 32-bit pixels the decoders write, numbered as QImage::Format numbers them.
enum class PixelFormat : qint32
{
    Rgb32 = 4,               // 0xffRRGGBB
    Argb32 = 5,              // 0xAARRGGBB
    Argb32Premultiplied = 6, // each colour multiplied by the alpha
};

// Memory of its own, aligned to and advised for the system's huge pages. A screenful is
// megabytes of fresh memory, which the kernel would otherwise hand over a 4 KiB page at a time
// as the rows are written: where huge pages are offered, a few faults in place of thousands,
// which on a virtual machine cost more than decoding the rows. Null where it cannot be had.
inline std::shared_ptr<uchar> largePages(qsizetype bytes)
{
    constexpr qsizetype HugePage = qsizetype(2) << 20;
    if (bytes <= 0 || bytes > std::numeric_limits<qsizetype>::max() / 2)
        return {};
    const qsizetype rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    void* mapped = ::mmap(nullptr, size_t(rounded + HugePage), PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return {};
    // The kernel backs an aligned 2 MiB range with one huge page: only the aligned part is kept.
    const auto start = reinterpret_cast<quintptr>(mapped);
    const quintptr aligned = (start + quintptr(HugePage) - 1) / quintptr(HugePage) * quintptr(HugePage);
    const quintptr end = aligned + quintptr(rounded);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (start + quintptr(rounded + HugePage) > end)
        ::munmap(reinterpret_cast<void*>(end), start + quintptr(rounded + HugePage) - end);
    auto* memory = reinterpret_cast<uchar*>(aligned);
    ::madvise(memory, size_t(rounded), MADV_HUGEPAGE);
    return {memory, [rounded](uchar* pixels) { ::munmap(pixels, size_t(rounded)); }};
}

// Rows of 32-bit pixels, top to bottom, each exactly as long as its pixels: the layout of a
// QImage of the same size and format. Copies share the pixels.
class PixelRows
{
public:
    PixelRows() = default;
    PixelRows(QSize size, PixelFormat format) : m_size(size), m_format(format)
    {
        if (!size.isEmpty() &&
            qint64(size.width()) * size.height() <= std::numeric_limits<qsizetype>::max() / 8)
            m_pixels = largePages(sizeInBytes());
        if (!m_pixels)
            m_size = {};
    }

    bool isNull() const { return !m_pixels; }
    QSize size() const { return m_size; }
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    PixelFormat format() const { return m_format; }
    qsizetype bytesPerLine() const { return qsizetype(m_size.width()) * 4; }
    qsizetype sizeInBytes() const { return bytesPerLine() * m_size.height(); }
    uchar* bits() { return m_pixels.get(); }
    const uchar* bits() const { return m_pixels.get(); }
    quint32* row(int y) { return reinterpret_cast<quint32*>(bits() + y * bytesPerLine()); }
    // The memory, for an image to keep while it shows these pixels.
    const std::shared_ptr<uchar>& memory() const { return m_pixels; }

    void fill(quint32 pixel)
    {
        for (int y = 0; y < height(); ++y)
            std::fill_n(row(y), width(), pixel);
    }

    // Rows [first, end) of ARGB32 made premultiplied in place, with Qt's own rounding, so that a
    // picture shows alike whichever reader decoded it. The rows are still called ARGB32: whoever
    // premultiplies them says what they are.
    void premultiply(int first, int end)
    {
        for (int y = first; y < end; ++y) {
            quint32* pixels = row(y);
            for (int x = 0; x < width(); ++x)
                pixels[x] = premultiplied(pixels[x]);
        }
    }

    static constexpr quint32 premultiplied(quint32 pixel)
    {
        const quint32 alpha = pixel >> 24;
        if (alpha == 255)
            return pixel;
        if (alpha == 0)
            return 0;
        quint32 redBlue = (pixel & 0xff00ff) * alpha;
        redBlue = (redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8;
        quint32 alphaGreen = ((pixel >> 8) & 0xff) * alpha;
        alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff) + 0x80);
        return (alphaGreen & 0xff00) | (redBlue & 0xff00ff) | (alpha << 24);
    }

private:
    QSize m_size;
    PixelFormat m_format = PixelFormat::Rgb32;
    std::shared_ptr<uchar> m_pixels;
};

// Rows decoded from a file's bytes, or why they were not.
struct DecodedRows
{
    PixelRows rows;
    PictureFault fault = PictureFault::None;
    QSize size; // the declared size a refusal that names one names
};

// More pixels than the reader keeps of a picture (at 4 bytes a pixel) or decodes whole.
inline bool tooManyPixels(QSize size)
{
    return qint64(size.width()) * size.height() > MaxPicturePixels;
}

} // namespace molvara
