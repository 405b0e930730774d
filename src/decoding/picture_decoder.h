#pragma once

#include "decoding/mapped_file.h"
#include "decoding/picture_faults.h"
#include "decoding/pixel_rows.h"

#include <QByteArray>
#include <QImage>
#include <QStringList>

namespace molvara {

// A picture decoded from a file's bytes, or why it was refused.
struct DecodedPicture
{
    QImage image;
    PictureFault fault = PictureFault::None;
    QSize size; // the declared size a TooManyPixels refusal names
};

// A picture refused for `fault`; `size` only for a TooManyPixels refusal.
inline DecodedPicture refused(PictureFault fault, QSize size = {})
{
    return {QImage(), fault, size};
}

// Reads JPEG, PNG, GIF, BMP, ICO, CUR, the netpbm formats, XBM, XPM and EMF, told apart by their
// content. Pictures cut short, holding less than their header declares, or needing more work or
// memory than the reader has are refused. Runs in the picture reader process, which bounds what
// a decoder that misbehaves can do.
//
// With a valid `shown` size, only the top-left part of that size is kept (all of a smaller
// picture): the window draws a picture at its own size from its top-left corner, so no more of
// it can ever be seen. JPEG, PNG and uncompressed BMP pictures are decoded only down to the last
// row kept, so their size in pixels bounds nothing but the work of the rows above it; the others
// are decoded whole, up to MaxPicturePixels. The checks that a file is complete still judge the
// whole file.
DecodedPicture decodePicture(const QByteArray& bytes, QSize shown = {});

// Maps or reads an opened file and decodes it.
DecodedPicture decodeOpenFile(int descriptor, QSize shown = {});

// Loads, ahead of decoding, the code and files that decoding the picture in `bytes` will use:
// the Qt plug-in of its format; for a metafile, the font list and the text converters. The
// picture reader calls it before it shuts itself off from loading anything. Returns the folders
// decoding still reads files from.
QStringList loadWhatDecodingNeeds(const QByteArray& bytes);

// Makes Qt load the image plug-in that reads `format` now rather than at its first picture.
void loadImagePlugIn(const QByteArray& format);

} // namespace molvara
