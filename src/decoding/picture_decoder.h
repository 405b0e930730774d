#pragma once

#include "decoding/picture_faults.h"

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

// Reads JPEG, PNG, GIF, BMP, ICO, CUR, the netpbm formats, XBM, XPM and EMF, told apart by their
// content. Pictures over MaxPicturePixels, cut short, or holding less than their header
// declares are refused. Runs in the picture reader process, which bounds what a decoder that
// misbehaves can do.
//
// With a valid `shown` size, only the top-left part of that size is kept (all of a smaller
// picture): the window draws a picture at its own size from its top-left corner, so no more of
// it can ever be seen. A JPEG then decodes only that part. The checks and refusals still judge
// the whole picture.
DecodedPicture decodePicture(const QByteArray& bytes, QSize shown = {});

// A picture file's bytes, read to its end, or why they were not.
struct PictureFile
{
    QByteArray bytes;
    PictureFault fault = PictureFault::None;
};

// A file whose size is not known before it is read, as those of /proc and /sys, is no picture
// file and is refused unread.
PictureFile readOpenFile(int descriptor);

// Reads an opened file to its end and decodes it.
DecodedPicture decodeOpenFile(int descriptor, QSize shown = {});

// Loads, ahead of decoding, the code and files that decoding the picture in `bytes` will use:
// the Qt plug-in of its format; for a metafile, the font list and the text converters. The
// picture reader calls it before it shuts itself off from loading anything. Returns the folders
// decoding still reads files from.
QStringList loadWhatDecodingNeeds(const QByteArray& bytes);

// Makes Qt load the image plug-in that reads `format` now rather than at its first picture.
void loadImagePlugIn(const QByteArray& format);

} // namespace molvara
