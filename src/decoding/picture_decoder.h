#pragma once

#include "decoding/picture_faults.h"

#include <QByteArray>
#include <QImage>

namespace molvara {

// A picture decoded from a file's bytes, or why it was refused.
struct DecodedPicture
{
    QImage image;
    PictureFault fault = PictureFault::None;
    QSize size; // the declared size a TooManyPixels refusal names
};

// Reads JPEG, PNG, GIF, BMP, ICO, CUR, the netpbm formats, XBM, XPM and EMF, told apart by their
// content. Pictures over MaxPicturePixels, cut short, or holding less than their header
// declares are refused. Runs in the picture reader process, which bounds what a decoder that
// misbehaves can do.
DecodedPicture decodePicture(const QByteArray& bytes);

} // namespace molvara
