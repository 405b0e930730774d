// The picture reader the window starts. It decodes JPEG, PNG and GIF itself, with libjpeg,
// libpng and its own GIF decoder, and links nothing of Qt: these are the photographs and
// screenshots people have, and it starts in a fraction of the time a reader with Qt, Qt Svg and
// libemf2svg takes. Every other picture it hands, before it has done anything else, to the
// reader beside it that has them (qt_picture_reader_main.cpp).

#include "decoding/mapped_file.h"
#include "decoding/raster_checks.h"
#include "decoding/raster_rows.h"
#include "decoding/reader_process.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

using namespace molvara;

namespace {

#ifdef MOLVARA_READER_TRIALS
constexpr char OtherReaderName[] = "molvara-qt-picture-reader-trials";
#else
constexpr char OtherReaderName[] = "molvara-qt-picture-reader";
#endif

// The other reader, in this reader's own folder: the window trusts this one, and a build or an
// installation puts both in one place.
std::string otherReaderPath()
{
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return {};
    const std::string path(self, size_t(length));
    return path.substr(0, path.rfind('/') + 1) + OtherReaderName;
}

// Runs the other reader in this process, on the same standard input and with the same
// arguments. Bytes read from a pipe are handed over in a file of their own, as the pipe has
// given them up. Returns only if the other reader could not be run.
void handOver(const PictureFile& file, char** argv)
{
    if (!file.mapped) {
        const int copy = ::memfd_create("picture", MFD_CLOEXEC);
        std::ptrdiff_t written = 0;
        while (copy >= 0 && written < file.bytes.size()) {
            const ssize_t got =
                ::write(copy, file.bytes.constData() + written, size_t(file.bytes.size() - written));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            written += got;
        }
        if (copy < 0 || written < file.bytes.size() || ::lseek(copy, 0, SEEK_SET) != 0 ||
            ::dup2(copy, STDIN_FILENO) < 0) {
            std::fprintf(stderr, "cannot hand the picture on: %s\n", std::strerror(errno));
            return;
        }
    }
    const std::string path = otherReaderPath();
    if (path.empty()) {
        std::fprintf(stderr, "cannot find the picture reader's own folder: %s\n", std::strerror(errno));
        return;
    }
    argv[0] = const_cast<char*>(path.c_str());
    ::execv(path.c_str(), argv);
    std::fprintf(stderr, "cannot run the picture reader \"%s\": %s\n", path.c_str(), std::strerror(errno));
}

// Sends the rows on as they are decoded, a few hundred KiB at a time, while the next are
// decoded: the window takes them in as they come.
class RowSender final : public RowSink
{
public:
    void begin(const PixelRows& rows) override
    {
        m_rows = rows; // shares the pixels, which the decoder goes on writing
        m_batch = std::max(1, int(BatchBytes / rows.bytesPerLine()));
        m_broken = !sendHeader(rows.size(), sentFormat());
    }

    void decoded(int count) override
    {
        if (count - m_sent >= m_batch || count == m_rows.height())
            send(count);
    }

    // The answer once decoding has ended: the rest of the rows and the end, or the refusal.
    bool finish(const DecodedRows& decoded)
    {
        if (m_rows.isNull())
            return sendRefusal(decoded.fault, decoded.size);
        // A failure below the header: the rest of the rows as they are, then the reason.
        send(m_rows.height());
        return !m_broken && sendEnd(decoded.fault);
    }

private:
    static constexpr std::int64_t BatchBytes = 256 * 1024;

    PixelFormat sentFormat() const
    {
        return m_rows.format() == PixelFormat::Argb32 ? PixelFormat::Argb32Premultiplied : m_rows.format();
    }

    void send(int count)
    {
        if (m_broken || count <= m_sent)
            return;
        // The rows are this reader's own: made premultiplied where they lie.
        if (m_rows.format() == PixelFormat::Argb32)
            m_rows.premultiply(m_sent, count);
        m_broken = !sendBytes(reinterpret_cast<const unsigned char*>(m_rows.row(m_sent)),
                              m_rows.bytesPerLine() * (count - m_sent));
        m_sent = count;
    }

    PixelRows m_rows;
    int m_batch = 1;
    int m_sent = 0;
    bool m_broken = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (!beginReading(argc, argv))
        return 1;
    // Mapped, not copied: its pages are read as decoding reaches them.
    const PictureFile file = readOpenFile(STDIN_FILENO);
    const std::string_view format =
        file.fault == PictureFault::None ? rasterFormatOf(file.bytes) : std::string_view();
    if (file.fault == PictureFault::None && !file.bytes.isEmpty() && !readsRowsOf(format)) {
        handOver(file, argv);
        return 1;
    }
    limitReaderResources(file.mapped ? file.bytes.size() : 0);
    if (file.fault != PictureFault::None)
        return sendRefusal(file.fault) ? 0 : 1;
    if (file.bytes.isEmpty())
        return sendRefusal(PictureFault::Empty) ? 0 : 1;
    // libjpeg and libpng read from memory and open no file.
    shutReaderIn({});
    RowSender sender;
    const DecodedRows decoded = readRows(format, file.bytes, shownArea(argc, argv), &sender);
    ::_exit(sender.finish(decoded) ? 0 : 1);
}
