/*
 * Checks an enhanced metafile's records, converts it to SVG with emf2svg, and renders that SVG
 * into an image. readEmf works in order: signature and header size, then a walk over every record,
 * then the bounds and the pixel limit, and only then the converter. Malformed or oversized input
 * is therefore rejected before the converter or any image allocation sees it.
 */
#include "emf_reader.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <cstdlib>
#include <cstring>
#include <emf2svg.h>
#include <memory>

namespace molvara {

namespace {

constexpr quint32 HeaderRecord = 1;
constexpr quint32 EndOfFileRecord = 14;
constexpr quint32 EmfSignature = 0x464D4520; // " EMF"
constexpr qsizetype HeaderSize = 88;
constexpr qsizetype MaxRecords = 1'000'000;
// The converter reads a little past the end of a file cut at a record boundary.
constexpr qsizetype Padding = 64;
constexpr qsizetype MaxSvgBytes = 64 * 1024 * 1024;

// Reads little-endian; the caller must already know that the offset plus four bytes lies inside
// the data.
quint32 u32At(const QByteArray& data, qsizetype offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

qint32 i32At(const QByteArray& data, qsizetype offset)
{
    return qFromLittleEndian<qint32>(data.constData() + offset);
}

// Returns false so that a check can fail with a single return; a null failure pointer just drops
// the message.
bool fail(QString* failure, const char* why)
{
    if (failure)
        *failure = QString::fromUtf8(why);
    return false;
}

// Every record inside the file, the header first and the end-of-file record last.
bool recordsAreSound(const QByteArray& data, QString* failure)
{
    // The length stored in the header must equal the byte count exactly.
    if (u32At(data, 48) != quint32(data.size()))
        return fail(failure, "not a picture this program reads (its length does not match its header)");
    qsizetype offset = 0;
    qsizetype records = 0;
    quint32 type = 0;
    while (offset < data.size()) {
        if (data.size() - offset < 8)
            return fail(failure, "not a picture this program reads (a record is cut off)");
        type = u32At(data, offset);
        const quint32 size = u32At(data, offset + 4);
        // A size of at least eight also makes the offset move forward, so the loop always ends.
        if (size < 8 || size % 4 != 0 || size > quint64(data.size() - offset))
            return fail(failure, "not a picture this program reads (a record has a bad size)");
        if ((offset == 0) != (type == HeaderRecord))
            return fail(failure, "not a picture this program reads (misplaced header)");
        if (++records > MaxRecords)
            return fail(failure, "too large (too many drawing records)");
        offset += size;
        if (type == EndOfFileRecord)
            break;
    }
    // Bytes after the end record, or a file that runs out without one, are rejected.
    if (type != EndOfFileRecord || offset != data.size())
        return fail(failure, "not a picture this program reads (no end record)");
    return true;
}

struct MallocFree
{
    void operator()(char* p) const { std::free(p); }
};

} // namespace

bool looksLikeEmf(const QByteArray& data)
{
    return data.size() >= HeaderSize && u32At(data, 0) == HeaderRecord && u32At(data, 40) == EmfSignature;
}

QImage readEmf(const QByteArray& data, qint64 maxPixels, QString* failure)
{
    // The header record's own size must cover the header fields read below.
    if (!looksLikeEmf(data) || u32At(data, 4) < HeaderSize) {
        fail(failure, "not a picture this program reads");
        return {};
    }
    if (!recordsAreSound(data, failure))
        return {};

    // Bounds in device pixels, inclusive at both ends.
    const qint64 width = qint64(i32At(data, 16)) - i32At(data, 8) + 1;
    const qint64 height = qint64(i32At(data, 20)) - i32At(data, 12) + 1;
    if (width <= 0 || height <= 0) {
        fail(failure, "not a picture this program reads (it has no size)");
        return {};
    }
    // This is checked before anything is converted or allocated. For example, bounds from 0 to 99
    // across and 0 to 49 down give 100 by 50, or 5000 pixels.
    if (width * height > maxPixels) {
        fail(failure, "too large");
        return {};
    }

    QByteArray padded = data;
    // Only the original length is passed to the converter; the zeros after it are just room for
    // its overread.
    padded.append(Padding, '\0');
    generatorOptions options{};
    char svgNamespace[] = "svg";
    options.nameSpace = svgNamespace;
    options.svgDelimiter = true;
    options.emfplus = true;
    options.imgWidth = double(width);
    options.imgHeight = double(height);
    char* out = nullptr;
    size_t outLength = 0;
    const int converted = emf2svg(padded.data(), size_t(data.size()), &out, &outLength, &options);
    // The output is owned at once, so the buffer is freed on every return path, including a failed
    // conversion that still set it.
    const std::unique_ptr<char, MallocFree> svg(out);
    if (converted != 1 || !svg || outLength == 0 || qint64(outLength) > MaxSvgBytes) {
        fail(failure, "not a picture this program reads (its drawing could not be converted)");
        return {};
    }

    QSvgRenderer renderer(QByteArray(svg.get(), qsizetype(outLength)));
    if (!renderer.isValid()) {
        fail(failure, "not a picture this program reads (its drawing could not be converted)");
        return {};
    }
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    // A null image means the allocation failed, which is reported as too large.
    if (image.isNull()) {
        fail(failure, "too large");
        return {};
    }
    // Pixels the SVG does not paint stay transparent, because rendering draws only where it
    // paints.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, double(width), double(height)));
    return image;
}

} // namespace molvara
