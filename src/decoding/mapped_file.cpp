#include "mapped_file.h"

#include <algorithm>
#include <cerrno>
#include <linux/magic.h>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace molvara {

namespace {

struct Mapping
{
    const char* begin;
    const char* end;
};

std::mutex s_mappingsLock;
std::vector<Mapping> s_mappings;

bool isMapped(const char* begin, const char* end)
{
    const std::lock_guard lock(s_mappingsLock);
    for (const Mapping& mapping : s_mappings)
        if (begin >= mapping.begin && end <= mapping.end)
            return true;
    return false;
}

// The kernel's own file systems make up a file's content as it is read; the size they report
// (nothing, or a page) says nothing about it.
bool isOnGeneratedFileSystem(int descriptor)
{
    struct statfs fileSystem
    {
    };
    if (::fstatfs(descriptor, &fileSystem) != 0)
        return false;
    switch (fileSystem.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
        return true;
    default:
        return false;
    }
}

PictureFile refusedFile(PictureFault fault)
{
    return {{}, fault, {}, false};
}

} // namespace

MappedFile mapFile(int descriptor, std::int64_t size)
{
    if (size <= 0)
        return {};
    void* const address = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (address == MAP_FAILED)
        return {};
    const auto* begin = static_cast<const char*>(address);
    {
        const std::lock_guard lock(s_mappingsLock);
        s_mappings.push_back({begin, begin + size});
    }
    std::shared_ptr<const void> mapping(address, [size](const void* mapped) {
        {
            const std::lock_guard lock(s_mappingsLock);
            std::erase_if(s_mappings, [mapped](const Mapping& m) { return m.begin == mapped; });
        }
        ::munmap(const_cast<void*>(mapped), size_t(size));
    });
    return {ByteView(begin, std::ptrdiff_t(size)), std::move(mapping)};
}

void releaseScannedPages(ByteView bytes, std::ptrdiff_t from, std::ptrdiff_t to)
{
    static const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
    const char* const data = bytes.constData();
    from = std::clamp<std::ptrdiff_t>(from, 0, bytes.size());
    to = std::clamp<std::ptrdiff_t>(to, 0, bytes.size());
    // Whole pages only: those that hold bytes before `from` or after `to` stay.
    const auto first = (std::uintptr_t(data + from) + page - 1) / page * page;
    const auto last = std::uintptr_t(data + to) / page * page;
    if (last <= first || !isMapped(data + from, data + to))
        return;
    // The mapping is private and never written, so the pages dropped are the file's again.
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

PictureFile readOpenFile(int descriptor)
{
    struct stat status
    {
    };
    const bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (regular && isOnGeneratedFileSystem(descriptor))
        return refusedFile(PictureFault::SizeNotKnown);
    if (regular && status.st_size > MaxPictureFileBytes)
        return refusedFile(PictureFault::FileTooLarge);
    if (regular && status.st_size > 0) {
        MappedFile mapped = mapFile(descriptor, status.st_size);
        if (mapped.bytes.isEmpty())
            return refusedFile(PictureFault::ReadError);
        return {mapped.bytes, PictureFault::None, std::move(mapped.mapping), true};
    }
    // A pipe, or an empty file that may read as something all the same; read whole, as nothing
    // but the whole of it can be judged.
    auto bytes = std::make_shared<std::string>();
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return refusedFile(PictureFault::ReadError);
        bytes->append(chunk, size_t(got));
        if (std::int64_t(bytes->size()) > MaxWholeFileBytes)
            return refusedFile(regular ? PictureFault::SizeNotKnown : PictureFault::WholeFileTooLarge);
    }
    // Elsewhere too, an empty file that reads as something has no size of its own.
    if (regular && !bytes->empty())
        return refusedFile(PictureFault::SizeNotKnown);
    const ByteView view(*bytes);
    return {view, PictureFault::None, std::move(bytes), false};
}

} // namespace molvara
