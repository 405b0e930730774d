// The picture reader for what the first one (picture_reader_main.cpp) does not decode itself:
// metafiles, BMP and the small formats, through Qt's readers and libemf2svg. It also decodes
// JPEG, PNG and GIF when run by hand, as the first one would.

#include "decoding/emf_reader.h"
#include "decoding/picture_decoder.h"
#include "decoding/pixel_rows_image.h"
#include "decoding/reader_process.h"

#include <QFile>
#include <QGuiApplication>
#include <optional>
#include <unistd.h>

using namespace molvara;

// libemf2svg ends fontconfig after each text it looks up, and fontconfig would then read its
// configuration again, and write its caches, inside the sandbox. It is set up once, before the
// sandbox closes, and stays for the reader's short life.
extern "C" [[gnu::visibility("default")]] void FcFini() {}

namespace {

bool send(const DecodedPicture& decoded)
{
    if (decoded.fault != PictureFault::None)
        return sendRefusal(decoded.fault, toPixelSize(decoded.size));
    const QImage image = decoded.image.convertToFormat(
        decoded.image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return sendRows(toPixelSize(image.size()), PixelFormat(image.format()), image.constBits());
}

} // namespace

int main(int argc, char** argv)
{
    if (!beginReading(argc, argv))
        return 1;
    // Mapped, not copied: its pages are read as decoding reaches them.
    const PictureFile file = readOpenFile(STDIN_FILENO);
    limitReaderResources(file.mapped ? file.bytes.size() : 0);
    if (file.fault != PictureFault::None)
        return sendRefusal(file.fault) ? 0 : 1;
    const QByteArray bytes = QByteArray::fromRawData(file.bytes.constData(), file.bytes.size());
    // Fonts for the text in metafiles, with no display to talk to.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every thread Qt starts gets an event loop; Qt's own needs only an eventfd, where GLib's
    // would also read the time zone and open pipes inside the sandbox.
    qputenv("QT_NO_GLIB", "1");
    // Only text needs the application's fonts; a raster picture is decoded without one, which
    // spares the reader a platform plug-in at every start.
    std::optional<QGuiApplication> application;
    if (looksLikeEmf(bytes))
        application.emplace(argc, argv);
    ReaderConfinement confinement;
    // Qt converts and scales large pictures on threads of its own, a pool of one for each of the
    // two processors the sandbox leaves it; the rest of the allowance absorbs the processes the
    // user's other programs start while the reader runs.
    confinement.threads = 16;
    for (const QString& folder : loadWhatDecodingNeeds(bytes))
        confinement.readableFolders.push_back(QFile::encodeName(folder).toStdString());
    shutReaderIn(confinement);
    const bool sent = send(decodePicture(bytes, toQSize(shownArea(argc, argv))));
    // Nothing is left to put away, and Qt's teardown would set fontconfig up only to end it,
    // reading its files inside the sandbox.
    ::_exit(sent ? 0 : 1);
}
