#pragma once

#include <QImage>
#include <QString>

namespace molvara {

// A picture read from a file, or the reason it could not be.
struct LoadedPicture
{
    QImage image;    // null for the empty file name: no picture at all
    QString failure; // empty when the picture was read

    bool ok() const { return failure.isEmpty(); }
};

inline constexpr qint64 MaxPictureFileBytes = 64 * 1024 * 1024;
inline constexpr qint64 MaxPicturePixels = 40'000'000;

// Reads JPEG, BMP and the other formats Qt reads, and EMF. Only regular files are opened, and
// files or images over the limits above are refused before they are decoded.
LoadedPicture loadPicture(const QString& fileName);

} // namespace molvara
