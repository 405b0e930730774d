// libFuzzer over the picture decoder: the bytes of a file in, what the picture reader would make
// of them out. The reader runs under an address-space limit; AddressSanitizer's allocation cap
// stands in for it here, so that an allocation the limit would refuse fails the same way.

#include "decoding/picture_decoder.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

using namespace molvara;

extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=1024";
}

// Third-party libraries only: libemf2svg leaks a few bytes on every conversion, and fontconfig,
// which it starts and ends for every font it looks up, a few more.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:emf2svg\nleak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Fonts for the text in metafiles, as in the reader.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "picture_decoder_fuzzer";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    return 0;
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
    return 0;
}
