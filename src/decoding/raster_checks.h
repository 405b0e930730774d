#pragma once

#include "decoding/byte_view.h"

#include <string_view>

namespace molvara {

// The reader format for bytes that begin like one of the raster formats read as pictures, or
// empty. Only these are ever handed to Qt's readers: SVG, which may refer to other files, is
// not among them, whatever the file is called.
std::string_view rasterFormatOf(ByteView bytes);

// True when the JPEG's segments and scans run from its start-of-image marker to an end-of-image
// marker. Whatever follows that marker is ignored, as the decoder ignores it.
bool jpegIsComplete(ByteView bytes);

// False when an uncompressed BMP holds less pixel data than its header declares (more than a
// row missing), which Qt would show as a mostly empty picture.
bool bmpHoldsItsPixels(ByteView bytes);

// False when a GIF ends before its trailer, or when the data of one of its frames ends before
// every pixel of the frame is there; Qt would leave the rest blank. Data that is not valid LZW is
// left to Qt's judgement.
bool gifHoldsItsFrames(ByteView bytes);

} // namespace molvara
