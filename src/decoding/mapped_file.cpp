#include "mapped_file.h"

#include <mutex>
#include <sys/mman.h>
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

} // namespace

MappedFile mapFile(int descriptor, qint64 size)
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
    return {QByteArray::fromRawData(begin, qsizetype(size)), std::move(mapping)};
}

void releaseScannedPages(const QByteArray& bytes, qsizetype from, qsizetype to)
{
    static const qsizetype page = qsizetype(::sysconf(_SC_PAGESIZE));
    const char* const data = bytes.constData();
    from = qBound<qsizetype>(0, from, bytes.size());
    to = qBound<qsizetype>(0, to, bytes.size());
    // Whole pages only: those that hold bytes before `from` or after `to` stay.
    const auto first = (quintptr(data + from) + page - 1) / page * page;
    const auto last = quintptr(data + to) / page * page;
    if (last <= first || !isMapped(data + from, data + to))
        return;
    // The mapping is private and never written, so the pages dropped are the file's again.
    ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

} // namespace molvara
