#include "emf_reader.h"

#include "decoding/raster_checks.h"

#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <emf2svg.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace molvara {

namespace {

constexpr quint32 HeaderRecord = 1;
constexpr quint32 EndOfFileRecord = 14;
constexpr quint32 CreateFontRecord = 82;     // EMR_EXTCREATEFONTINDIRECTW
constexpr quint32 TextOutARecord = 83;       // EMR_EXTTEXTOUTA
constexpr quint32 TextOutWRecord = 84;       // EMR_EXTTEXTOUTW
constexpr quint32 EmfSignature = 0x464D4520; // " EMF"
constexpr qsizetype HeaderSize = 88;
constexpr qsizetype MaxRecords = 1'000'000;
// The converter reads a little past the end of a file cut at a record boundary.
constexpr qsizetype Padding = 64;
constexpr qsizetype MaxSvgBytes = 64 * 1024 * 1024;
// A picture's own size is its frame at 96 pixels per inch.
constexpr double PixelsPerMillimetre = 96 / 25.4;
// Keeps the converter's sums of header coordinates inside 32 bits.
constexpr qint64 MaxDeviceCoordinate = qint64(1) << 30;

quint32 u32At(const QByteArray& data, qsizetype offset)
{
    return qFromLittleEndian<quint32>(data.constData() + offset);
}

qint32 i32At(const QByteArray& data, qsizetype offset)
{
    return qFromLittleEndian<qint32>(data.constData() + offset);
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

// The header's rectangles: left, top, right, bottom, inclusive; exact in a double.
struct Edges
{
    double left, top, right, bottom;
};

Edges edgesAt(const QByteArray& data, qsizetype offset)
{
    return {double(i32At(data, offset)), double(i32At(data, offset + 4)), double(i32At(data, offset + 8)),
            double(i32At(data, offset + 12))};
}

// Where the picture lies among the reference device's pixels, in which the drawing is recorded;
// its size in pixels; and how many of its pixels make one of the device's.
struct Placement
{
    QRectF device;
    qint64 width = 0;
    qint64 height = 0;
    double scaleX = 1;
    double scaleY = 1;
};

// The reference device's pixels in a millimetre, or the picture's own where the header gives
// none or one no device has (under 1 or over 100,000 pixels per inch), which would blow the
// drawing up or shrink it to nothing.
double devicePixelsPerMillimetre(qint32 pixels, qint32 millimetres)
{
    if (pixels <= 0 || millimetres <= 0)
        return PixelsPerMillimetre;
    const double resolution = double(pixels) / millimetres;
    return resolution >= 1 / 25.4 && resolution <= 100'000 / 25.4 ? resolution : PixelsPerMillimetre;
}

// The frame (in 0.01 mm) at 96 pixels per inch, whatever device the drawing was recorded on;
// without a frame, the drawing's bounds at that device's resolution.
std::optional<Placement> placementOf(const QByteArray& data)
{
    const double deviceX = devicePixelsPerMillimetre(i32At(data, 72), i32At(data, 80));
    const double deviceY = devicePixelsPerMillimetre(i32At(data, 76), i32At(data, 84));
    const Edges frame = edgesAt(data, 24);
    const Edges bounds = edgesAt(data, 8);
    QRectF device;
    if (frame.right > frame.left && frame.bottom > frame.top)
        device =
            QRectF(frame.left * deviceX / 100, frame.top * deviceY / 100,
                   (frame.right - frame.left) * deviceX / 100, (frame.bottom - frame.top) * deviceY / 100);
    else if (bounds.right >= bounds.left && bounds.bottom >= bounds.top)
        device =
            QRectF(bounds.left, bounds.top, bounds.right - bounds.left + 1, bounds.bottom - bounds.top + 1);
    else
        return std::nullopt;
    const double scaleX = PixelsPerMillimetre / deviceX;
    const double scaleY = PixelsPerMillimetre / deviceY;
    // Rounded to whole pixels; held below what a 64-bit number can take, far above any limit.
    const auto pixels = [](double extent) {
        return qMax(qint64(1), qint64(std::llround(qMin(extent, 1e15))));
    };
    return Placement{device, pixels(device.width() * scaleX), pixels(device.height() * scaleY), scaleX,
                     scaleY};
}

// The converter writes font names into the SVG as they are, so one holding markup would make it
// malformed. Such characters are dropped; a font of that name would not be found anyway.
void cleanFontNames(QByteArray& data)
{
    constexpr qsizetype FaceNameAt = 8 + 4 + 28; // record header, object number, LOGFONTW up to lfFaceName
    constexpr qsizetype FaceNameUnits = 32;
    for (qsizetype offset = 0; offset + 8 <= data.size();) {
        const quint32 type = u32At(data, offset);
        const quint32 size = u32At(data, offset + 4);
        if (type == CreateFontRecord && size >= FaceNameAt + 2 * FaceNameUnits) {
            char* name = data.data() + offset + FaceNameAt;
            qsizetype kept = 0;
            for (qsizetype i = 0; i < FaceNameUnits; ++i) {
                const char16_t unit = qFromLittleEndian<quint16>(name + 2 * i);
                if (unit == 0)
                    break;
                if (unit < 0x20 || QStringView(u"<>&\"'").contains(QChar(unit)) || QChar::isSurrogate(unit) ||
                    QChar::isNonCharacter(unit))
                    continue;
                qToLittleEndian<quint16>(unit, name + 2 * kept++);
            }
            std::fill(name + 2 * kept, name + 2 * FaceNameUnits, '\0');
        }
        if (type == EndOfFileRecord || size < 8)
            break;
        offset += size;
    }
}

// Text given as glyph numbers (ETO_GLYPH_INDEX) is turned back into characters by libemf2svg
// through a table it fills from the font fontconfig matches to the selected one: entry n holds
// the character of glyph n. The table starts with 1000 entries and grows by 1000 whenever a glyph
// number reaches its end, so a font whose numbers jump further (Roboto, DejaVu Math TeX Gyre)
// has it written past its end; each glyph number's entry is read before the number is checked
// against the table's size; and where no font is found, text in a Hebrew or Arabic font is
// reversed through a null pointer. Files that would reach any of these are refused, the lookup
// made as the converter makes it. Which font is selected at each text is not followed: every
// font the file creates counts as possibly selected.
constexpr qsizetype TextOptionsAt = 52; // header, bounds, graphics mode, scales, reference, count, offset
constexpr quint32 GlyphIndexOption = 0x10;
constexpr quint32 GlyphTableStep = 1000;
constexpr quint8 HebrewCharset = 177;
constexpr quint8 ArabicCharset = 178;

// Past the end of the file the converter reads the padding's zeros.
quint32 u32OrZero(const QByteArray& data, qint64 offset)
{
    return offset + 4 <= data.size() ? u32At(data, qsizetype(offset)) : 0;
}

quint8 u8OrZero(const QByteArray& data, qint64 offset)
{
    return offset < data.size() ? quint8(data[qsizetype(offset)]) : 0;
}

// The converter's fontconfig weight for a LOGFONT weight, which it takes for a PANOSE weight.
int converterWeight(quint32 weight)
{
    constexpr std::array<int, 10> panose{
        FC_WEIGHT_EXTRALIGHT, FC_WEIGHT_LIGHT, FC_WEIGHT_THIN,  FC_WEIGHT_BOOK,  FC_WEIGHT_MEDIUM,
        FC_WEIGHT_DEMIBOLD,   FC_WEIGHT_BOLD,  FC_WEIGHT_HEAVY, FC_WEIGHT_BLACK, FC_WEIGHT_BLACK};
    return weight >= 2 && weight <= 11 ? panose[weight - 2] : FC_WEIGHT_BOLD;
}

// The converter's table for a font: whether it finds the font, whether filling the table stays
// inside it, and its entries.
struct GlyphTable
{
    bool found = false;
    bool sound = true;
    quint32 size = 0;
};

GlyphTable glyphTableOf(const std::optional<QByteArray>& family, quint32 weight, bool italic)
{
    if (!family)
        return {};
    FcPattern* const pattern = ::FcNameParse(reinterpret_cast<const FcChar8*>(family->constData()));
    if (!pattern)
        return {};
    ::FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    if (italic)
        ::FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
    if (weight != 0)
        ::FcPatternAddInteger(pattern, FC_WEIGHT, converterWeight(weight));
    FcResult result = FcResultNoMatch;
    FcPattern* const match = ::FcFontMatch(nullptr, pattern, &result);
    ::FcPatternDestroy(pattern);
    if (!match)
        return {};
    FcChar8* file = nullptr;
    const bool hasFile = ::FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    const QByteArray path = hasFile ? QByteArray(reinterpret_cast<const char*>(file)) : QByteArray();
    ::FcPatternDestroy(match);
    if (!hasFile) // the converter would copy the file name from an unset pointer
        return {true, false, 0};

    FT_Library library = nullptr;
    if (::FT_Init_FreeType(&library) != 0)
        return {};
    FT_Face face = nullptr;
    if (::FT_New_Face(library, path.constData(), 0, &face) != 0) {
        ::FT_Done_FreeType(library);
        return {};
    }
    ::FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    GlyphTable table{true, true, GlyphTableStep};
    FT_UInt glyph = 0;
    for (FT_ULong code = ::FT_Get_First_Char(face, &glyph); glyph != 0 && table.sound;
         code = ::FT_Get_Next_Char(face, code, &glyph)) {
        if (glyph >= table.size)
            table.size += GlyphTableStep;
        table.sound = glyph < table.size;
    }
    ::FT_Done_Face(face);
    ::FT_Done_FreeType(library);
    return table;
}

// The face name of the font record at `at` as the converter reads it: all 32 units from UTF-16
// (none if one is a lone surrogate, which iconv refuses), up to the first null.
std::optional<QByteArray> converterFamily(const QByteArray& data, qint64 at)
{
    constexpr qint64 FaceNameAt = 8 + 4 + 28;
    QString name;
    for (qint64 i = at + FaceNameAt; i < at + FaceNameAt + 64; i += 2)
        name.append(QChar(char16_t(u8OrZero(data, i) | u8OrZero(data, i + 1) << 8)));
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i].isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate())
            ++i;
        else if (name[i].isSurrogate())
            return std::nullopt;
    }
    return name.left(name.indexOf(QChar(0))).toUtf8();
}

PictureFault glyphNumberFault(const QByteArray& data)
{
    // The largest glyph number of all text given as such, as far as it lies inside the file.
    std::optional<quint16> largest;
    std::vector<qsizetype> fonts;
    for (qsizetype offset = 0; offset < data.size();) {
        const quint32 type = u32At(data, offset);
        if (type == CreateFontRecord)
            fonts.push_back(offset);
        if ((type == TextOutARecord || type == TextOutWRecord) &&
            (u32OrZero(data, offset + TextOptionsAt) & GlyphIndexOption) != 0) {
            const qint64 count = u32OrZero(data, offset + TextOptionsAt - 8);
            const qint64 start = offset + qint64(u32OrZero(data, offset + TextOptionsAt - 4));
            if (start % 2 != 0) // read as 16-bit numbers
                return PictureFault::MisalignedText;
            largest = largest.value_or(0);
            for (qint64 at = start; at + 2 <= data.size() && at < start + 2 * count; at += 2)
                largest = qMax(*largest, qFromLittleEndian<quint16>(data.constData() + at));
        }
        if (type == EndOfFileRecord)
            break;
        offset += u32At(data, offset + 4);
    }
    if (!largest)
        return PictureFault::None;

    // The names as the converter gets them.
    QByteArray cleaned = data;
    cleanFontNames(cleaned);
    std::map<std::tuple<std::optional<QByteArray>, quint32, bool>, GlyphTable> tables;
    for (const qsizetype at : fonts) {
        const auto key =
            std::tuple{converterFamily(cleaned, at), u32OrZero(data, at + 28), u8OrZero(data, at + 32) != 0};
        auto table = tables.find(key);
        if (table == tables.end())
            table = tables.emplace(key, std::apply(glyphTableOf, key)).first;
        const quint8 charset = u8OrZero(data, at + 35);
        if (table->second.found ? !table->second.sound || *largest >= table->second.size
                                : charset == HebrewCharset || charset == ArabicCharset)
            return PictureFault::UnreadableGlyphNumbers;
    }
    return PictureFault::None;
}

// libemf2svg adds and subtracts the sides of an arc's box (EMR_ARC, EMR_CHORD, EMR_PIE,
// EMR_ARCTO) in 32-bit integers, which overflow beyond these. An angle arc (EMR_ANGLEARC) ends
// where its radius and angles put it, which becomes the path's current position, later converted
// to a 32-bit integer: its centre and radius stay within the same bounds and its angles finite,
// so that centre plus radius fits. Its angles are read where the converter reads them, even
// from a record too short to hold them.
PictureFault arcFault(const QByteArray& data)
{
    constexpr std::array<quint32, 4> BoxArcRecords{45, 46, 47, 55};
    constexpr quint32 AngleArcRecord = 41;
    constexpr qint32 Largest = (1 << 30) - 1;
    const auto beyond = [&](qint64 at) {
        const auto side = qint32(u32OrZero(data, at));
        return side > Largest || side < -Largest;
    };
    for (qsizetype offset = 0; offset < data.size();) {
        const quint32 type = u32At(data, offset);
        if (std::find(BoxArcRecords.begin(), BoxArcRecords.end(), type) != BoxArcRecords.end())
            for (qint64 at = offset + 8; at < offset + 24; at += 4)
                if (beyond(at))
                    return PictureFault::HugeArc;
        if (type == AngleArcRecord) {
            if (beyond(offset + 8) || beyond(offset + 12) || u32OrZero(data, offset + 16) > quint32(Largest))
                return PictureFault::HugeArc;
            for (qint64 at = offset + 20; at < offset + 28; at += 4)
                if (!std::isfinite(std::bit_cast<float>(u32OrZero(data, at))))
                    return PictureFault::ArcAngleNotFinite;
        }
        if (type == EndOfFileRecord)
            break;
        offset += u32At(data, offset + 4);
    }
    return PictureFault::None;
}

// libemf2svg takes a font's height and width as their magnitudes, which the most negative 32-bit
// number has none of; bounded as an arc's sides are, far beyond any text.
PictureFault fontFault(const QByteArray& data)
{
    constexpr qint32 Largest = (1 << 30) - 1;
    for (qsizetype offset = 0; offset < data.size();) {
        const quint32 type = u32At(data, offset);
        if (type == CreateFontRecord)
            for (const qint64 at : {offset + 12, offset + 16}) { // lfHeight, lfWidth
                const auto side = qint32(u32OrZero(data, at));
                if (side > Largest || side < -Largest)
                    return PictureFault::HugeFont;
            }
        if (type == EndOfFileRecord)
            break;
        offset += u32At(data, offset + 4);
    }
    return PictureFault::None;
}

// libemf2svg decodes a run-length coded bitmap (RLE8, RLE4) into rows, then pads what its runs
// left out with zeros, a byte at a time, counting the padding in unsigned 32-bit numbers: runs
// that end past the bitmap's width or below its last row make the count wrap to billions, which
// it writes until the reader's time is up. The runs are followed here as the converter follows
// them (its steps, its give-ups and its half-byte position included), to the padding it would
// write at their end.
bool runsPastItsEdges(const QByteArray& data, qint64 bits, quint32 count, quint32 width, quint32 height,
                      bool fourBits)
{
    constexpr quint32 LargestSide = 4096; // beyond it the converter decodes nothing
    if (width == 0 || height == 0 || width > LargestSide || height > LargestSide)
        return false;
    const qint64 end = bits + count;
    quint32 x = 0;
    quint32 y = height - 1;
    bool odd = false; // RLE4's half-byte position, on which its steps depend
    for (qint64 at = bits; at < end;) {
        if (at + 2 > end || x > LargestSide || y > LargestSide)
            return false; // where the converter gives up
        const quint8 first = u8OrZero(data, at);
        const quint8 second = u8OrZero(data, at + 1);
        if (first != 0) { // a run of one value
            odd = (first + odd) % 2 != 0;
            x += first;
            at += 2;
            if (x >= width) {
                x %= width;
                --y;
            }
        } else if (second == 0) { // end of line
            odd = width % 2 != 0;
            x = 0;
            --y;
            at += 2;
        } else if (second == 1) { // end of bitmap
            break;
        } else if (second == 2) { // a move right and down
            if (at + 3 > end)
                return false;
            const quint8 right = u8OrZero(data, at + 2);
            const quint8 down = u8OrZero(data, at + 3);
            odd = (right + width * down + odd) % 2 != 0;
            x += right;
            y -= down;
            at += 4;
        } else { // pixels as they are, padded to a 16-bit word
            const qint64 next = fourBits ? at + second / 2 + 2 : at + 1 + (second + 1) / 2 * 2;
            if (next > end)
                return false;
            x += second;
            at = next + 1;
            if (fourBits) {
                odd = (u8OrZero(data, at + 1) + odd) % 2 != 0;
                at += odd ? 1 : 0;
            }
        }
    }
    const quint32 padding = fourBits ? (width - x + width * y) / 2 : width - x + width * y;
    return padding > width * height;
}

// libuemf and libemf2svg multiply a bitmap's width and height in 32-bit integers, and read its
// header and pixels where the record's offsets put them. The records that carry a bitmap, with
// where each keeps the offset of its BITMAPINFOHEADER (that of its pixels follows 8 bytes on).
PictureFault bitmapFault(const QByteArray& data)
{
    constexpr std::array<std::pair<quint32, qsizetype>, 10> BitmapRecords{{
        {76, 84},  // EMR_BITBLT
        {77, 84},  // EMR_STRETCHBLT
        {78, 84},  // EMR_MASKBLT
        {79, 96},  // EMR_PLGBLT
        {80, 48},  // EMR_SETDIBITSTODEVICE
        {81, 48},  // EMR_STRETCHDIBITS
        {114, 84}, // EMR_ALPHABLEND
        {116, 84}, // EMR_TRANSPARENTBLT
        {93, 16},  // EMR_CREATEMONOBRUSH
        {94, 16},  // EMR_CREATEDIBPATTERNBRUSHPT
    }};
    for (qsizetype offset = 0; offset < data.size();) {
        const quint32 type = u32At(data, offset);
        for (const auto& [bitmapRecord, headerOffsetAt] : BitmapRecords)
            if (type == bitmapRecord) {
                // Read through pointers to 32-bit fields.
                if (u32OrZero(data, offset + headerOffsetAt) % 4 != 0 ||
                    u32OrZero(data, offset + headerOffsetAt + 8) % 4 != 0)
                    return PictureFault::MisalignedBitmap;
                const qint64 header = offset + qint64(u32OrZero(data, offset + headerOffsetAt));
                const qint64 width = qAbs(qint64(qint32(u32OrZero(data, header + 4))));
                const qint64 height = qAbs(qint64(qint32(u32OrZero(data, header + 8))));
                // Either side alone is multiplied by up to 4 bytes a pixel, too.
                if (width > MaxPicturePixels || height > MaxPicturePixels ||
                    width * height > MaxPicturePixels)
                    return PictureFault::HugeBitmap;
                constexpr quint32 Rle8 = 1, Rle4 = 2;
                const quint32 compression = u32OrZero(data, header + 16);
                if ((compression == Rle8 || compression == Rle4) &&
                    runsPastItsEdges(data, offset + qint64(u32OrZero(data, offset + headerOffsetAt + 8)),
                                     u32OrZero(data, offset + headerOffsetAt + 12),
                                     u32OrZero(data, header + 4), u32OrZero(data, header + 8),
                                     compression == Rle4))
                    return PictureFault::BitmapPastItsEdges;
            }
        if (type == EndOfFileRecord)
            break;
        offset += u32At(data, offset + 4);
    }
    return PictureFault::None;
}

qint32 deviceCoordinate(double value)
{
    return qint32(qBound(-MaxDeviceCoordinate, qint64(value), MaxDeviceCoordinate));
}

// The converter makes the header's bounds its SVG's extent, with their top-left corner at the
// SVG's origin. It is given the picture's frame instead, rounded outwards to whole device
// pixels, so that it neither loses a margin nor trusts bounds that may be wrong or empty.
QRect converterBounds(const QRectF& device)
{
    const qint32 left = deviceCoordinate(std::floor(device.left()));
    const qint32 top = deviceCoordinate(std::floor(device.top()));
    const qint32 right = qMax(left + 1, deviceCoordinate(std::ceil(device.right())));
    const qint32 bottom = qMax(top + 1, deviceCoordinate(std::ceil(device.bottom())));
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

QByteArray convertToSvg(const QByteArray& data, const QRect& bounds)
{
    QByteArray prepared = data;
    for (const auto& [at, value] : {std::pair{8, bounds.left()}, std::pair{12, bounds.top()},
                                    std::pair{16, bounds.right()}, std::pair{20, bounds.bottom()}})
        qToLittleEndian<qint32>(value, prepared.data() + at);
    cleanFontNames(prepared);
    prepared.append(Padding, '\0');
    // No name space: with one, libemf2svg 1.8 writes the root's attributes with no blank between
    // them, which is no XML.
    generatorOptions options{};
    options.svgDelimiter = true;
    options.emfplus = true;
    // No target size: the SVG's units stay the reference device's pixels.
    char* out = nullptr;
    size_t outLength = 0;
    const int converted = emf2svg(prepared.data(), size_t(data.size()), &out, &outLength, &options);
    const std::unique_ptr<char, MallocFree> svg(out);
    if (converted != 1 || !svg || outLength == 0 || qint64(outLength) > MaxSvgBytes)
        return {};
    return QByteArray(svg.get(), qsizetype(outLength));
}

namespace {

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
    return !rasterFormatOf(bytes).empty();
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

// Whether the converted drawing is well-formed and every reference in it stays inside it.
PictureFault svgFault(const QByteArray& svg)
{
    QXmlStreamReader xml(svg);
    bool inStyle = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD: // its entities could spell out any reference
            return PictureFault::ForeignReference;
        case QXmlStreamReader::StartElement:
            inStyle = xml.name() == QLatin1String("style");
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                const bool internal = attribute.name() == QLatin1String("href")
                                          ? isInternalReference(attribute.value())
                                          : urlsAreInternal(attribute.value());
                if (!internal)
                    return PictureFault::ForeignReference;
            }
            break;
        case QXmlStreamReader::EndElement:
            inStyle = false;
            break;
        case QXmlStreamReader::Characters:
            if (inStyle && !urlsAreInternal(xml.text()))
                return PictureFault::ForeignReference;
            break;
        default:
            break;
        }
    }
    return xml.hasError() ? PictureFault::NotConverted : PictureFault::None;
}

} // namespace

bool looksLikeEmf(const QByteArray& data)
{
    return data.size() >= HeaderSize && u32At(data, 0) == HeaderRecord && u32At(data, 40) == EmfSignature;
}

QStringList loadWhatMetafilesNeed()
{
    QFontDatabase::families();
    // The converter turns the metafile's text into UTF-8 from these. glibc loads the code of
    // each encoding when a conversion first needs it, and keeps it while a conversion is open;
    // these stay open for the process's life.
    [[maybe_unused]] static const std::array<iconv_t, 3> keptOpen{::iconv_open("UTF-8", "UTF-16LE"),
                                                                  ::iconv_open("UTF-8", "UTF-32LE"),
                                                                  ::iconv_open("UTF-8", "LATIN1")};
    // QtSvg hands an embedded picture to every image plug-in in turn until one knows it.
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        loadImagePlugIn(format);
    QStringList folders;
    FcConfig* const fonts = ::FcConfigGetCurrent();
    for (FcStrList* list : {::FcConfigGetFontDirs(fonts), ::FcConfigGetCacheDirs(fonts),
                            ::FcConfigGetConfigDirs(fonts), ::FcConfigGetConfigFiles(fonts)}) {
        while (const FcChar8* name = ::FcStrListNext(list))
            folders.append(QFile::decodeName(reinterpret_cast<const char*>(name)));
        ::FcStrListDone(list);
    }
    return folders;
}

bool svgRefersOnlyToItself(const QByteArray& svg)
{
    return svgFault(svg) == PictureFault::None;
}

DecodedPicture readEmf(const QByteArray& data, QSize shown)
{
    if (!looksLikeEmf(data) || u32At(data, 4) < HeaderSize)
        return refused(PictureFault::NotAPicture);
    if (const PictureFault fault = recordFault(data); fault != PictureFault::None)
        return refused(fault);
    // The converter reads the header's description, wherever it is, as 16-bit units.
    if (u32At(data, 64) % 2 != 0)
        return refused(PictureFault::MisalignedText);

    const std::optional<Placement> placement = placementOf(data);
    if (!placement)
        return refused(PictureFault::NoSize);
    const qint64 width = placement->width;
    const qint64 height = placement->height;
    // Both sides first: their product could overflow.
    if (width > MaxPicturePixels || height > MaxPicturePixels || width * height > MaxPicturePixels)
        return width <= INT_MAX && height <= INT_MAX
                   ? refused(PictureFault::TooManyPixels, QSize(int(width), int(height)))
                   : refused(PictureFault::FarTooManyPixels);
    const QSize size{int(width), int(height)};

    if (const PictureFault fault = glyphNumberFault(data); fault != PictureFault::None)
        return refused(fault);
    if (const PictureFault fault = arcFault(data); fault != PictureFault::None)
        return refused(fault);
    if (const PictureFault fault = fontFault(data); fault != PictureFault::None)
        return refused(fault);
    if (const PictureFault fault = bitmapFault(data); fault != PictureFault::None)
        return refused(fault);
    const QRect bounds = converterBounds(placement->device);
    const QByteArray svg = convertToSvg(data, bounds);
    if (svg.isEmpty())
        return refused(PictureFault::NotConverted);
    if (const PictureFault fault = svgFault(svg); fault != PictureFault::None)
        return refused(fault);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid() || renderer.viewBoxF().isEmpty())
        return refused(PictureFault::NotConverted);
    // Only the part that can be shown is drawn; the drawing keeps its place in the frame.
    QImage image(shown.isValid() ? size.boundedTo(shown) : size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return refused(PictureFault::TooManyPixels, size);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // From the reference device's pixels to the picture's; the SVG's origin is the bounds' corner.
    painter.scale(placement->scaleX, placement->scaleY);
    painter.translate(-placement->device.topLeft());
    renderer.render(&painter, QRectF(bounds.topLeft(), renderer.viewBoxF().size()));
    painter.end();
    return {image, PictureFault::None, {}};
}

} // namespace molvara
