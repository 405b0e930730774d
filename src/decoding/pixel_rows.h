#pragma once

#include "decoding/picture_faults.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <sys/mman.h>

// Decoded pixels without Qt: the picture reader that decodes JPEG, PNG and GIF is built without
// Qt, which it starts several times faster without.

namespace molvara {

// A size in pixels; invalid when either side is negative.
struct PixelSize
{
    int width = -1;
    int height = -1;

    bool isValid() const { return width >= 0 && height >= 0; }
    bool isEmpty() const { return width < 1 || height < 1; }
    PixelSize boundedTo(PixelSize other) const
    {
        return {std::min(width, other.width), std::min(height, other.height)};
    }
    std::int64_t pixels() const { return std::int64_t(width) * height; }
    friend bool operator==(PixelSize, PixelSize) = default;
};

// The layouts of 32-bit pixels the decoders write, numbered as QImage::Format numbers them.
enum class PixelFormat : std::int32_t
{
    Rgb32 = 4,               // 0xffRRGGBB
    Argb32 = 5,              // 0xAARRGGBB
    Argb32Premultiplied = 6, // each colour multiplied by the alpha
};

// Memory of its own, aligned to and advised for the system's huge pages. A screenful is
// megabytes of fresh memory, which the kernel would otherwise hand over a 4 KiB page at a time
// as the rows are written: where huge pages are offered, a few faults in place of thousands,
// which on a virtual machine cost more than decoding the rows. Null where it cannot be had.
inline std::shared_ptr<unsigned char> largePages(std::ptrdiff_t bytes)
{
    constexpr std::ptrdiff_t HugePage = std::ptrdiff_t(2) << 20;
    if (bytes <= 0 || bytes > std::numeric_limits<std::ptrdiff_t>::max() / 2)
        return {};
    const std::ptrdiff_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    void* mapped = ::mmap(nullptr, size_t(rounded + HugePage), PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return {};
    // The kernel backs an aligned 2 MiB range with one huge page: only the aligned part is kept.
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned =
        (start + std::uintptr_t(HugePage) - 1) / std::uintptr_t(HugePage) * std::uintptr_t(HugePage);
    const std::uintptr_t end = aligned + std::uintptr_t(rounded);
    if (aligned > start)
        ::munmap(mapped, aligned - start);
    if (start + std::uintptr_t(rounded + HugePage) > end)
        ::munmap(reinterpret_cast<void*>(end), start + std::uintptr_t(rounded + HugePage) - end);
    auto* memory = reinterpret_cast<unsigned char*>(aligned);
    ::madvise(memory, size_t(rounded), MADV_HUGEPAGE);
    return {memory, [rounded](unsigned char* pixels) { ::munmap(pixels, size_t(rounded)); }};
}

// Rows of 32-bit pixels, top to bottom, each exactly as long as its pixels: the layout of a
// QImage of the same size and format. Every pixel starts as 0, as fresh memory from the kernel
// is. Copies share the pixels.
class PixelRows
{
public:
    PixelRows() = default;
    PixelRows(PixelSize size, PixelFormat format) : m_size(size), m_format(format)
    {
        if (!size.isEmpty() && size.pixels() <= std::numeric_limits<std::ptrdiff_t>::max() / 8)
            m_pixels = largePages(std::ptrdiff_t(size.pixels()) * 4);
        if (!m_pixels)
            m_size = {};
    }

    bool isNull() const { return !m_pixels; }
    PixelSize size() const { return m_size; }
    int width() const { return m_size.width; }
    int height() const { return m_size.height; }
    PixelFormat format() const { return m_format; }
    std::ptrdiff_t bytesPerLine() const { return std::ptrdiff_t(m_size.width) * 4; }
    std::ptrdiff_t sizeInBytes() const { return isNull() ? 0 : bytesPerLine() * m_size.height; }
    unsigned char* bits() { return m_pixels.get(); }
    const unsigned char* bits() const { return m_pixels.get(); }
    std::uint32_t* row(int y) { return reinterpret_cast<std::uint32_t*>(bits() + y * bytesPerLine()); }
    // The memory, for an image to keep while it shows these pixels.
    const std::shared_ptr<unsigned char>& memory() const { return m_pixels; }

    // Rows [first, end) of ARGB32 made premultiplied in place, with Qt's own rounding, so that a
    // picture shows alike whichever reader decoded it. The rows are still called ARGB32: whoever
    // premultiplies them says what they are.
    void premultiply(int first, int end)
    {
        for (int y = first; y < end; ++y) {
            std::uint32_t* pixels = row(y);
            for (int x = 0; x < width(); ++x)
                pixels[x] = premultiplied(pixels[x]);
        }
    }

    static constexpr std::uint32_t premultiplied(std::uint32_t pixel)
    {
        const std::uint32_t alpha = pixel >> 24;
        if (alpha == 255)
            return pixel;
        if (alpha == 0)
            return 0;
        std::uint32_t redBlue = (pixel & 0xff00ff) * alpha;
        redBlue = (redBlue + ((redBlue >> 8) & 0xff00ff) + 0x800080) >> 8;
        std::uint32_t alphaGreen = ((pixel >> 8) & 0xff) * alpha;
        alphaGreen = (alphaGreen + ((alphaGreen >> 8) & 0xff) + 0x80);
        return (alphaGreen & 0xff00) | (redBlue & 0xff00ff) | (alpha << 24);
    }

private:
    PixelSize m_size;
    PixelFormat m_format = PixelFormat::Rgb32;
    std::shared_ptr<unsigned char> m_pixels;
};

// Rows decoded from a file's bytes, or why they were not.
struct DecodedRows
{
    PixelRows rows;
    PictureFault fault = PictureFault::None;
    PixelSize size; // the declared size a refusal that names one names
};

// More pixels than the reader keeps of a picture (at 4 bytes a pixel) or decodes whole.
inline bool tooManyPixels(PixelSize size)
{
    return size.pixels() > MaxPicturePixels;
}

} // namespace molvara
