#pragma once

#include "decoding/byte_view.h"
#include "decoding/mapped_file.h"

#include <cstdint>
#include <optional>

// What of GIF's LZW decoding the check that a frame is complete (raster_checks.cpp) and the
// decoder of its rows (raster_rows.cpp) share: the data's bytes and its codes. Each keeps what it
// needs of the table: the length of each entry to count pixels, or its prefix and last pixel to
// expand it.

namespace molvara {

// The bytes of a run of sub-blocks, one by one, read where they lie; nothing after the last.
class GifSubBlockBytes
{
public:
    GifSubBlockBytes(ByteView bytes, std::ptrdiff_t offset) : m_bytes(bytes), m_next(offset), m_pages(bytes)
    {
    }
    std::optional<std::uint8_t> next()
    {
        if (m_left == 0) {
            if (m_next >= m_bytes.size())
                return std::nullopt;
            m_left = m_bytes.byteAt(m_next++);
            if (m_left == 0 || m_next + m_left > m_bytes.size())
                return std::nullopt;
            m_pages.passed(m_next);
        }
        --m_left;
        return m_bytes.byteAt(m_next++);
    }

private:
    ByteView m_bytes;
    std::ptrdiff_t m_next;
    std::ptrdiff_t m_left = 0;
    ScannedPages m_pages;
};

// A frame's LZW codes, with the table's bookkeeping: clear codes, the code width as the table
// grows, the end code.
class GifLzwCodes
{
public:
    static constexpr int MaxCodeBits = 12;
    static constexpr int TableSize = 1 << MaxCodeBits;

    // A code to expand. `previous` is the code before it (-1 after a clear); a code of the entry
    // not yet made (the previous entry, then its own first pixel) is `ahead`; `added` is the entry
    // this code makes, from `previous` and the code's first pixel (-1: none, the table is full).
    struct Code
    {
        int code;
        int previous;
        bool ahead;
        int added;
    };

    GifLzwCodes(GifSubBlockBytes data, int minimumCodeSize)
        : m_data(data), m_minimumCodeSize(minimumCodeSize),
          m_valid(minimumCodeSize >= 1 && minimumCodeSize < MaxCodeBits),
          m_clear(m_valid ? 1 << minimumCodeSize : 0)
    {
        restart();
    }

    // The codes below clear stand for themselves.
    int clearCode() const { return m_clear; }

    // The next code; nothing at the end code, where the data ends, or at a code no decoder could
    // expand, which `broken` then tells.
    std::optional<Code> next()
    {
        while (m_valid) {
            while (m_buffered < m_codeBits) {
                const std::optional<std::uint8_t> byte = m_data.next();
                if (!byte)
                    return std::nullopt;
                m_buffer |= std::uint32_t(*byte) << m_buffered;
                m_buffered += 8;
            }
            const int code = int(m_buffer & ((1u << m_codeBits) - 1));
            m_buffer >>= m_codeBits;
            m_buffered -= m_codeBits;
            if (code == m_clear) {
                restart();
                continue;
            }
            const int end = m_clear + 1;
            if (code == end)
                return std::nullopt;
            const bool known = code < m_clear || (code > end && code < m_next);
            const bool ahead = code == m_next && m_previous >= 0;
            if (!known && !ahead) {
                m_broken = true;
                return std::nullopt;
            }
            Code result{code, m_previous, ahead, -1};
            if (m_previous >= 0 && m_next < TableSize) {
                result.added = m_next;
                if (++m_next == 1 << m_codeBits && m_codeBits < MaxCodeBits)
                    ++m_codeBits;
            }
            m_previous = code;
            return result;
        }
        m_broken = true;
        return std::nullopt;
    }

    bool broken() const { return m_broken; }

private:
    void restart()
    {
        m_codeBits = m_minimumCodeSize + 1;
        m_next = m_clear + 2;
        m_previous = -1;
    }

    GifSubBlockBytes m_data;
    int m_minimumCodeSize;
    bool m_valid;
    int m_clear;
    bool m_broken = false;
    int m_codeBits = 0;
    int m_next = 0;
    int m_previous = -1;
    std::uint32_t m_buffer = 0;
    int m_buffered = 0;
};

} // namespace molvara
