#pragma once

#include "decoding/byte_view.h"
#include "decoding/picture_faults.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace molvara {

// A regular file's bytes mapped into memory, read-only, rather than copied: a file of gigabytes
// costs only the pages that decoding touches. `bytes` refers to the mapping, which lasts as long
// as any copy of the MappedFile.
struct MappedFile
{
    ByteView bytes;
    std::shared_ptr<const void> mapping;
};

// Maps `size` bytes of an open file; empty bytes where it cannot be mapped.
MappedFile mapFile(int descriptor, std::int64_t size);

// Gives back the pages of [from, to) of a mapped file's bytes once a scan has passed them: they
// are read from the file again should they be needed. Nothing happens to bytes of no mapping.
void releaseScannedPages(ByteView bytes, std::ptrdiff_t from, std::ptrdiff_t to);

// Follows a scan through bytes that may be a mapped file, giving back every few megabytes it has
// passed.
class ScannedPages
{
public:
    explicit ScannedPages(ByteView bytes) : m_bytes(bytes) {}
    void passed(std::ptrdiff_t offset)
    {
        if (offset - m_released >= Step) {
            releaseScannedPages(m_bytes, m_released, offset);
            m_released = offset;
        }
    }

private:
    static constexpr std::ptrdiff_t Step = 8 << 20;
    ByteView m_bytes;
    std::ptrdiff_t m_released = 0;
};

// A picture file's bytes: a regular file's mapped, anything else's read to its end; or why they
// were not. `bytes` is valid while `memory` lasts.
struct PictureFile
{
    ByteView bytes;
    PictureFault fault = PictureFault::None;
    std::shared_ptr<const void> memory; // the mapping, or the bytes read
    bool mapped = false;
};

// A file whose size is not known before it is read, as those of /proc and /sys, is no picture
// file and is refused unread.
PictureFile readOpenFile(int descriptor);

} // namespace molvara
