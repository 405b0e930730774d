#include "emf_reader.h"

#include "decoding/raster_checks.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtEndian>
#include <cstdlib>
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

quint32 u32At(const QByteArray& data, qsizetype offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

qint32 i32At(const QByteArray& data, qsizetype offset)
{
    return qFromLittleEndian<qint32>(data.constData() + offset);
}

DecodedPicture refused(PictureFault fault, QSize size = {})
{
    return {QImage(), fault, size};
}

// Every record inside the file, the header first and the end-of-file record last.
PictureFault recordFault(const QByteArray& data)
{
    if (u32At(data, 48) != quint32(data.size()))
        return PictureFault::LengthMismatch;
    qsizetype offset = 0;
    qsizetype records = 0;
    quint32 type = 0;
    while (offset < data.size()) {
        if (data.size() - offset < 8)
            return PictureFault::RecordCutOff;
        type = u32At(data, offset);
        const quint32 size = u32At(data, offset + 4);
        if (size < 8 || size % 4 != 0 || size > quint64(data.size() - offset))
            return PictureFault::BadRecordSize;
        if ((offset == 0) != (type == HeaderRecord))
            return PictureFault::MisplacedHeader;
        if (++records > MaxRecords)
            return PictureFault::TooManyRecords;
        offset += size;
        if (type == EndOfFileRecord)
            break;
    }
    if (type != EndOfFileRecord || offset != data.size())
        return PictureFault::NoEndRecord;
    return PictureFault::None;
}

struct MallocFree
{
    void operator()(char* p) const { std::free(p); }
};

QByteArray convertToSvg(const QByteArray& data, QSize size)
{
    QByteArray padded = data;
    padded.append(Padding, '\0');
    generatorOptions options{};
    char svgNamespace[] = "svg";
    options.nameSpace = svgNamespace;
    options.svgDelimiter = true;
    options.emfplus = true;
    options.imgWidth = double(size.width());
    options.imgHeight = double(size.height());
    char* out = nullptr;
    size_t outLength = 0;
    const int converted = emf2svg(padded.data(), size_t(data.size()), &out, &outLength, &options);
    const std::unique_ptr<char, MallocFree> svg(out);
    if (converted != 1 || !svg || outLength == 0 || qint64(outLength) > MaxSvgBytes)
        return {};
    return QByteArray(svg.get(), qsizetype(outLength));
}

// A data: URI is inline, but QtSvg decodes its payload with every reader it has, SVG included.
bool holdsRasterPicture(QStringView dataUri)
{
    const qsizetype comma = dataUri.indexOf(QLatin1Char(','));
    if (comma < 0)
        return false;
    const QStringView payload = dataUri.mid(comma + 1);
    const QByteArray bytes = dataUri.first(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)
                                 ? QByteArray::fromBase64(payload.toLatin1())
                                 : QByteArray::fromPercentEncoding(payload.toUtf8());
    return !rasterFormatOf(bytes).isEmpty();
}

bool isInternalReference(QStringView reference)
{
    reference = reference.trimmed();
    if (reference.startsWith(QLatin1Char('\'')) || reference.startsWith(QLatin1Char('"')))
        reference = reference.sliced(1).chopped(reference.size() > 1 ? 1 : 0).trimmed();
    return reference.startsWith(QLatin1Char('#')) ||
           (reference.startsWith(QLatin1String("data:"), Qt::CaseInsensitive) &&
            holdsRasterPicture(reference));
}

// Every url(...) in a style or attribute value.
bool urlsAreInternal(QStringView text)
{
    if (text.contains(QLatin1String("@import"), Qt::CaseInsensitive))
        return false;
    for (qsizetype at = text.indexOf(QLatin1String("url("), 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(QLatin1String("url("), at + 4, Qt::CaseInsensitive)) {
        const qsizetype close = text.indexOf(QLatin1Char(')'), at);
        if (close < 0 || !isInternalReference(text.sliced(at + 4, close - at - 4)))
            return false;
    }
    return true;
}

} // namespace

bool looksLikeEmf(const QByteArray& data)
{
    return data.size() >= HeaderSize && u32At(data, 0) == HeaderRecord && u32At(data, 40) == EmfSignature;
}

bool svgRefersOnlyToItself(const QByteArray& svg)
{
    QXmlStreamReader xml(svg);
    bool inStyle = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD: // its entities could spell out any reference
            return false;
        case QXmlStreamReader::StartElement:
            inStyle = xml.name() == QLatin1String("style");
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                const bool internal = attribute.name() == QLatin1String("href")
                                          ? isInternalReference(attribute.value())
                                          : urlsAreInternal(attribute.value());
                if (!internal)
                    return false;
            }
            break;
        case QXmlStreamReader::EndElement:
            inStyle = false;
            break;
        case QXmlStreamReader::Characters:
            if (inStyle && !urlsAreInternal(xml.text()))
                return false;
            break;
        default:
            break;
        }
    }
    return !xml.hasError();
}

DecodedPicture readEmf(const QByteArray& data)
{
    if (!looksLikeEmf(data) || u32At(data, 4) < HeaderSize)
        return refused(PictureFault::NotAPicture);
    if (const PictureFault fault = recordFault(data); fault != PictureFault::None)
        return refused(fault);

    // Bounds in device pixels, inclusive at both ends.
    const qint64 width = qint64(i32At(data, 16)) - i32At(data, 8) + 1;
    const qint64 height = qint64(i32At(data, 20)) - i32At(data, 12) + 1;
    if (width <= 0 || height <= 0)
        return refused(PictureFault::NoSize);
    // Both sides first: their product could overflow.
    const QSize size(int(qMin(width, qint64(INT_MAX))), int(qMin(height, qint64(INT_MAX))));
    if (width > MaxPicturePixels || height > MaxPicturePixels || width * height > MaxPicturePixels)
        return refused(PictureFault::TooManyPixels, size);

    const QByteArray svg = convertToSvg(data, size);
    if (svg.isEmpty())
        return refused(PictureFault::NotConverted);
    if (!svgRefersOnlyToItself(svg))
        return refused(PictureFault::ForeignReference);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return refused(PictureFault::NotConverted);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return refused(PictureFault::TooManyPixels, size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    painter.end();
    return {image, PictureFault::None, {}};
}

} // namespace molvara
