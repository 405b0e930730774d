#pragma once

#include "decoding/picture_decoder.h"

namespace molvara {

// True when the bytes begin like an enhanced metafile: a header record with the " EMF" signature.
bool looksLikeEmf(const QByteArray& data);

// Draws an enhanced metafile into an image of its frame at 96 pixels per inch, the drawing in its
// place within the frame, transparent where it paints nothing. The records are checked before the
// converter sees them.
DecodedPicture readEmf(const QByteArray& data, QSize shown = {});

// The converter's SVG of a metafile whose records have been checked as readEmf checks them, its
// extent the given bounds in the reference device's pixels; empty when the converter fails.
QByteArray convertToSvg(const QByteArray& data, const QRect& bounds);

// Loads what drawing a metafile loads on its first use: the font list, the text converters and
// the image plug-ins that read pictures embedded in it. Returns the folders drawing text still
// reads: fontconfig's fonts, caches and configuration.
QStringList loadWhatMetafilesNeed();

// True when every reference in the SVG stays inside it: fragments ("#id") and data: URIs that
// hold a raster picture. The converter should write nothing else; the check keeps QtSvg from
// opening files should it ever do so.
bool svgRefersOnlyToItself(const QByteArray& svg);

} // namespace molvara
