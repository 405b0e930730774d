#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace molvara {

// True when the bytes begin like an enhanced metafile: a header record with the " EMF" signature.
bool looksLikeEmf(const QByteArray& data);

// Draws an enhanced metafile into an image of its own bounds, transparent where it paints
// nothing. The records are checked before the converter sees them; on failure the image is
// null and `failure` says why.
QImage readEmf(const QByteArray& data, qint64 maxPixels, QString* failure);

} // namespace molvara
