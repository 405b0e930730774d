#pragma once

#include <QByteArray>
#include <QSize>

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

// False when a GIF ends before its trailer, or when the data of one of its frames ends before
// every pixel of the frame is there; Qt would leave the rest blank. Data that is not valid LZW is
// left to Qt's judgement.
bool gifHoldsItsFrames(const QByteArray& bytes);

// False when an XBM holds fewer bytes of bits than `size` needs; Qt would leave the rest white.
bool xbmHoldsItsBits(const QByteArray& bytes, QSize size);

// The size of the picture Qt's reader would make, from the size it reports before reading. Qt
// reports a top-down BMP's height as negative, and a GIF's first frame in place of a screen too
// large for it.
QSize declaredSize(const QByteArray& format, const QByteArray& bytes, QSize reported);

} // namespace molvara
