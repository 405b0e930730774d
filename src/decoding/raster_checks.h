#pragma once

#include <QByteArray>

namespace molvara {

// The reader format for bytes that begin like one of the raster formats read as pictures, or
// empty. Only these are ever handed to Qt's readers: SVG, which may refer to other files, is
// not among them, whatever the file is called.
QByteArray rasterFormatOf(const QByteArray& bytes);

// True when the JPEG's segments and scans run from its start-of-image marker to an end-of-image
// marker. Whatever follows that marker is ignored, as the decoder ignores it.
bool jpegIsComplete(const QByteArray& bytes);

// False when an uncompressed BMP holds less pixel data than its header declares (more than a
// row missing), which Qt would show as a mostly empty picture.
bool bmpHoldsItsPixels(const QByteArray& bytes);

} // namespace molvara
