// libFuzzer over the picture decoder: the bytes of a file in, what the picture reader would make
// of them out. The reader runs under an address-space limit; AddressSanitizer's allocation cap
// stands in for it here, so that an allocation the limit would refuse fails the same way.

#include "decoding/picture_decoder.h"
#include "decoding/raster_checks.h"
#include "decoding/raster_rows.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

using namespace molvara;

extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=1024";
}

// Where undefined behaviour happened, libemf2svg's included.
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1";
}

// Third-party libraries only: libemf2svg leaks a few bytes on every conversion, and fontconfig a
// few more on the lookups libemf2svg makes.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:emf2svg\nleak:libfontconfig\n";
}

// libemf2svg ends fontconfig (FcFini) after each font it looks up for text given as glyph
// numbers, under the feet of Qt's font database. In a process that decodes many metafiles, as this
// one does, a later FcFini then aborts in FcCacheFini. The picture reader decodes one picture and
// ends, so it never meets this (the loader's tests decode two such files one after the other);
// here fontconfig is kept running instead, as by any program that never calls FcFini.
extern "C" void FcFini() {}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Fonts for the text in metafiles, as in the reader.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "picture_decoder_fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    // The decoders' complaints about broken files would drown libFuzzer's report.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

// What the reader that sends rows as they are decoded relies on: the rows are announced once,
// before any is decoded, and then only grow, within the rows announced.
class CheckedSink final : public RowSink
{
public:
    void begin(const PixelRows& rows) override
    {
        if (m_begun || rows.isNull())
            std::abort();
        m_begun = true;
        m_height = rows.height();
    }
    void decoded(int count) override
    {
        if (!m_begun || count <= m_decoded || count > m_height)
            std::abort();
        m_decoded = count;
    }
    bool begun() const { return m_begun; }

private:
    bool m_begun = false;
    int m_height = 0;
    int m_decoded = 0;
};

// The first reader's own path, for a part the size of a small screen: a refusal that names a
// size comes before any row, and a picture read was announced.
void checkRowsAsSent(const std::uint8_t* data, std::size_t size)
{
    const ByteView bytes(reinterpret_cast<const char*>(data), std::ptrdiff_t(size));
    const std::string_view format = rasterFormatOf(bytes);
    if (!readsRowsOf(format))
        return;
    CheckedSink sink;
    const DecodedRows decoded = readRows(format, bytes, PixelSize{64, 48}, &sink);
    const bool read = decoded.fault == PictureFault::None;
    if ((read && (!sink.begun() || decoded.rows.isNull())) ||
        (sink.begun() && faultNamesSize(decoded.fault)) ||
        (!read && !isReaderFault(std::uint32_t(decoded.fault))) || decoded.rows.width() > 64 ||
        decoded.rows.height() > 48)
        std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (qint64(size) > MaxPictureFileBytes)
        return -1;
    const DecodedPicture decoded =
        decodePicture(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    // What the reader relies on: a picture within the limit, or a reason it may send.
    const bool read = decoded.fault == PictureFault::None;
    if (read == decoded.image.isNull() || (!read && !isReaderFault(quint32(decoded.fault))) ||
        qint64(decoded.image.width()) * decoded.image.height() > MaxPicturePixels)
        std::abort();
    checkRowsAsSent(data, size);
    return 0;
}
