#pragma once

// Picture files made by the tests: small valid ones of every format read, and hostile ones.

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QtEndian>
#include <bit>

namespace molvara::test {

inline QByteArray encoded(const QImage& image, const char* format, int quality = 100)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// Red on the left half, blue on the right.
inline QImage twoColourImage(QImage::Format format = QImage::Format_RGB32, QSize size = QSize(16, 8))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 30));
    for (int y = 0; y < size.height(); ++y)
        for (int x = size.width() / 2; x < size.width(); ++x)
            image.setPixelColor(x, y, QColor(30, 30, 200));
    return image.convertToFormat(format);
}

// Noise, so that most of a JPEG is scan data.
inline QImage noisyImage(int side = 256)
{
    QImage image(side, side, QImage::Format_RGB32);
    quint32 seed = 12345;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            image.setPixel(x, y, seed >> 8);
        }
    return image;
}

inline void appendU32(QByteArray& bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

inline void appendU16(QByteArray& bytes, quint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

// An enhanced metafile written record by record; the header follows from the records. It is
// `size` pixels at 96 per inch: its bounds and frame cover it all, and it is recorded on a
// reference device of 96 pixels per inch, until told otherwise.
class EmfWriter
{
public:
    explicit EmfWriter(QSize size)
        : m_size(size), m_bounds(QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1)),
          m_frame(QPoint(0, 0),
                  QPoint(hundredthsOfMillimetre(size.width()), hundredthsOfMillimetre(size.height())))
    {
    }

    // As the header holds them, left, top, right and bottom: bounds in device pixels, the frame
    // in 0.01 mm.
    void setBounds(QRect bounds) { m_bounds = bounds; }
    void setFrame(QRect frame) { m_frame = frame; }
    void setReferenceDevice(QSize pixels, QSize millimetres)
    {
        m_devicePixels = pixels;
        m_deviceMillimetres = millimetres;
    }

    void record(quint32 type, const QList<quint32>& fields)
    {
        appendU32(m_records, type);
        appendU32(m_records, quint32(8 + 4 * fields.size()));
        for (quint32 field : fields)
            appendU32(m_records, field);
        ++m_count;
    }
    void rawRecord(quint32 type, const QByteArray& body)
    {
        appendU32(m_records, type);
        appendU32(m_records, quint32(8 + body.size()));
        m_records += body;
        ++m_count;
    }
    void solidBrush(quint32 handle, const QColor& colour)
    {
        record(39, {handle, 0, colourRef(colour), 0}); // EMR_CREATEBRUSHINDIRECT
        record(37, {handle});                          // EMR_SELECTOBJECT
    }
    void rectangle(QRect r)
    {
        record(43, {quint32(r.left()), quint32(r.top()), quint32(r.right()), quint32(r.bottom())});
    }
    // EMR_EXTCREATEFONTINDIRECTW with a full LOGFONT_PANOSE, selected into `handle`.
    void font(quint32 handle, const QString& face, int height)
    {
        QByteArray body;
        appendU32(body, handle);
        appendU32(body, quint32(-height)), appendU32(body, 0), appendU32(body, 0), appendU32(body, 0);
        appendU32(body, 400);                   // weight
        appendU32(body, 0), appendU32(body, 0); // italic .. quality, pitch and family
        QByteArray name(64, '\0');
        for (qsizetype i = 0; i < qMin<qsizetype>(face.size(), 31); ++i)
            qToLittleEndian<quint16>(face[i].unicode(), name.data() + 2 * i);
        body += name;
        body.append(320 - 92, '\0');
        rawRecord(82, body);
        record(37, {handle});
    }
    // EMR_EXTTEXTOUTW at `at`, in the colour set by EMR_SETTEXTCOLOR. With ETO_GLYPH_INDEX (0x10)
    // in `options` the text's code points stand for glyph numbers, which libemf2svg maps back to
    // characters through fontconfig.
    void text(QPoint at, const QString& text, const QColor& colour, quint32 options = 0)
    {
        record(24, {colourRef(colour)});
        const quint32 count = quint32(text.size());
        const quint32 stringAt = 76;
        const quint32 stringBytes = (2 * count + 3) / 4 * 4;
        QByteArray body;
        appendU32(body, 0), appendU32(body, 0), appendU32(body, quint32(m_size.width())),
            appendU32(body, quint32(m_size.height())); // bounds
        appendU32(body, 1);                            // GM_COMPATIBLE
        appendU32(body, 0), appendU32(body, 0);        // scales (floats 0)
        appendU32(body, quint32(at.x())), appendU32(body, quint32(at.y()));
        appendU32(body, count), appendU32(body, stringAt), appendU32(body, options);
        appendU32(body, 0), appendU32(body, 0), appendU32(body, 0), appendU32(body, 0); // clip rectangle
        appendU32(body, stringAt + stringBytes);                                        // advances
        QByteArray string(stringBytes, '\0');
        for (quint32 i = 0; i < count; ++i)
            qToLittleEndian<quint16>(text[i].unicode(), string.data() + 2 * i);
        body += string;
        for (quint32 i = 0; i < count; ++i)
            appendU32(body, quint32(qMax(1, m_size.height() / 4)));
        rawRecord(84, body);
    }

    QByteArray bytes() const
    {
        QByteArray file;
        const quint32 total = quint32(88 + m_records.size() + 20);
        appendU32(file, 1), appendU32(file, 88); // EMR_HEADER
        for (const QRect& r : {m_bounds, m_frame})
            for (int v : {r.left(), r.top(), r.right(), r.bottom()})
                appendU32(file, quint32(v));
        appendU32(file, 0x464D4520), appendU32(file, 0x10000), appendU32(file, total);
        appendU32(file, quint32(m_count + 2));
        appendU32(file, 4);                                         // handles, 16 bits reserved
        appendU32(file, 0), appendU32(file, 0), appendU32(file, 0); // description, palette
        for (QSize s : {m_devicePixels, m_deviceMillimetres})
            appendU32(file, quint32(s.width())), appendU32(file, quint32(s.height()));
        file += m_records;
        for (quint32 v : {14u, 20u, 0u, 16u, 20u}) // EMR_EOF
            appendU32(file, v);
        return file;
    }

private:
    static quint32 colourRef(const QColor& c) { return quint32(c.red() | c.green() << 8 | c.blue() << 16); }
    static int hundredthsOfMillimetre(int pixels) { return qRound(pixels * 2540.0 / 96); }

    QSize m_size;
    QRect m_bounds;
    QRect m_frame;
    QSize m_devicePixels{1920, 1440}; // 508 x 381 mm: exactly 96 pixels per inch
    QSize m_deviceMillimetres{508, 381};
    QByteArray m_records;
    int m_count = 0;
};

// A 40 x 30 metafile holding a filled rectangle in `colour`.
inline QByteArray makeEmf(const QColor& colour)
{
    EmfWriter emf(QSize(40, 30));
    emf.solidBrush(1, colour);
    emf.rectangle(QRect(QPoint(0, 0), QPoint(39, 29)));
    return emf.bytes();
}

// A 52.92 x 39.69 mm metafile whose left half is `colour`, recorded as office programs export
// one: on a 300-dpi reference device (A4 paper, 2480 x 3508 pixels), where it is 625 x 469 pixels.
inline QByteArray makeEmfAt300Dpi(const QColor& colour)
{
    EmfWriter emf(QSize(625, 469));
    emf.setFrame(QRect(QPoint(0, 0), QPoint(5292, 3969)));
    emf.setReferenceDevice(QSize(2480, 3508), QSize(210, 297));
    emf.record(37, {0x80000008}); // EMR_SELECTOBJECT of NULL_PEN: no black outline
    emf.solidBrush(1, colour);
    emf.rectangle(QRect(QPoint(0, 0), QPoint(312, 469)));
    return emf.bytes();
}

// A 200 x 150 metafile whose drawing, a `colour` rectangle, covers only x 50-149, y 50-99.
inline QByteArray makeEmfWithMargin(const QColor& colour)
{
    EmfWriter emf(QSize(200, 150));
    emf.setBounds(QRect(QPoint(50, 50), QPoint(149, 99)));
    emf.record(37, {0x80000008}); // NULL_PEN
    emf.solidBrush(1, colour);
    emf.rectangle(QRect(QPoint(50, 50), QPoint(150, 100))); // right and bottom edges left out
    return emf.bytes();
}

inline QByteArray makeEmfWithText(const QString& face, const QString& text, quint32 options = 0)
{
    EmfWriter emf(QSize(200, 60));
    emf.solidBrush(1, Qt::white);
    emf.rectangle(QRect(QPoint(0, 0), QPoint(199, 59)));
    emf.font(2, face, 24);
    emf.text(QPoint(10, 10), text, Qt::black, options);
    return emf.bytes();
}

// The metafile with its font's character set changed (LOGFONT's lfCharSet).
inline QByteArray withFontCharset(QByteArray emf, quint8 charset)
{
    for (qsizetype at = 0; at + 8 <= emf.size(); at += qFromLittleEndian<quint32>(emf.constData() + at + 4))
        if (qFromLittleEndian<quint32>(emf.constData() + at) == 82) // EMR_EXTCREATEFONTINDIRECTW
            emf[at + 8 + 4 + 23] = char(charset);
    return emf;
}

// The metafile with its text's string moved to `offset` in its record (EMRTEXT's offString).
inline QByteArray withTextAt(QByteArray emf, quint32 offset)
{
    for (qsizetype at = 0; at + 8 <= emf.size(); at += qFromLittleEndian<quint32>(emf.constData() + at + 4))
        if (qFromLittleEndian<quint32>(emf.constData() + at) == 84) // EMR_EXTTEXTOUTW
            qToLittleEndian<quint32>(offset, emf.data() + at + 48);
    return emf;
}

// A 40 x 30 metafile holding an arc (EMR_ARC) in `box`, from its left to its right.
inline QByteArray emfWithArc(const QRect& box)
{
    EmfWriter emf(QSize(40, 30));
    emf.record(45, {quint32(box.left()), quint32(box.top()), quint32(box.right()), quint32(box.bottom()),
                    quint32(box.left()), quint32(box.center().y()), quint32(box.right()),
                    quint32(box.center().y())});
    return emf.bytes();
}

// A 40 x 30 metafile holding an angle arc (EMR_ANGLEARC) about `centre`, then a small arc
// (EMR_ARC), which starts its path where the angle arc ended.
inline QByteArray emfWithAngleArc(QPoint centre, quint32 radius, float startAngle, float sweepAngle = 90)
{
    EmfWriter emf(QSize(40, 30));
    emf.record(41, {quint32(centre.x()), quint32(centre.y()), radius, std::bit_cast<quint32>(startAngle),
                    std::bit_cast<quint32>(sweepAngle)});
    emf.record(45, {0, 0, 10, 10, 0, 5, 10, 5});
    return emf.bytes();
}

// A 40 x 30 metafile drawing, over all of it, a red 32-bit bitmap (EMR_STRETCHDIBITS) whose header,
// at `headerAt` in its record, declares `declared` while it holds 2 x 2 pixels.
inline QByteArray emfWithBitmap(QSize declared, quint32 headerAt = 80)
{
    EmfWriter emf(QSize(40, 30));
    QList<quint32> fields{0, 0, 39, 29, 0, 0, 0, 0, 2, 2}; // bounds, destination, source corner and size
    fields << headerAt << 40 << 120 << 16 << 0 << 0x00CC0020 << 40
           << 30; // header, bits, DIB_RGB_COLORS, SRCCOPY, size
    fields << 40 << quint32(declared.width()) << quint32(declared.height()) << (1 | 32 << 16) << 0 << 16 << 0
           << 0 << 0 << 0;
    for (int pixel = 0; pixel < 4; ++pixel)
        fields << 0x00FF0000;
    emf.record(81, fields);
    return emf.bytes();
}

// A 40 x 30 metafile drawing a run-length coded bitmap (EMR_STRETCHDIBITS) of `size` pixels, of
// two colours, coded in 8 or 4 bits a pixel as `runs` says.
inline QByteArray emfWithRunLengthBitmap(QSize size, bool fourBits, const QByteArray& runs)
{
    EmfWriter emf(QSize(40, 30));
    const auto width = quint32(size.width());
    const auto height = quint32(size.height());
    const auto runBytes = quint32(runs.size());
    QList<quint32> fields{0, 0, 39, 29, 0, 0, 0, 0, width, height};       // bounds, destination, source
    fields << 80 << 48 << 128 << runBytes << 0 << 0x00CC0020 << 40 << 30; // header, bits, SRCCOPY, size
    fields << 40 << width << height << (1 | (fourBits ? 4 : 8) << 16) << (fourBits ? 2 : 1) << runBytes << 0
           << 0 << 2 << 0;
    fields << 0x00000000 << 0x00FF0000; // black, blue
    QByteArray padded = runs;
    padded.append((4 - padded.size() % 4) % 4, '\0');
    for (qsizetype at = 0; at < padded.size(); at += 4)
        fields << qFromLittleEndian<quint32>(padded.constData() + at);
    emf.record(81, fields);
    return emf.bytes();
}

// The metafile with its fonts' height and width changed (LOGFONT's lfHeight and lfWidth).
inline QByteArray withFontSize(QByteArray emf, qint32 height, qint32 width)
{
    for (qsizetype at = 0; at + 8 <= emf.size(); at += qFromLittleEndian<quint32>(emf.constData() + at + 4))
        if (qFromLittleEndian<quint32>(emf.constData() + at) == 82) { // EMR_EXTCREATEFONTINDIRECTW
            qToLittleEndian<qint32>(height, emf.data() + at + 12);
            qToLittleEndian<qint32>(width, emf.data() + at + 16);
        }
    return emf;
}

// A metafile of `count` line records zig-zagging over 400 x 300 pixels.
inline QByteArray makeEmfOfLines(int count)
{
    EmfWriter emf(QSize(400, 300));
    emf.record(27, {0, 0}); // EMR_MOVETOEX
    for (int i = 0; i < count; ++i)
        emf.record(54, {quint32(i % 400), quint32(i % 2 ? 299 : 0)}); // EMR_LINETO
    return emf.bytes();
}

// A BMP whose header declares `side` x `side` over the pixels of a small picture.
inline QByteArray bmpDeclaring(int side, int realSide = 4)
{
    QByteArray bmp = encoded(QImage(realSide, realSide, QImage::Format_RGB32), "BMP");
    qToLittleEndian<qint32>(side, bmp.data() + 18);
    qToLittleEndian<qint32>(side, bmp.data() + 22);
    return bmp;
}

// A JPEG whose frame header declares `side` x `side` over the scan of a small picture.
inline QByteArray jpegDeclaring(int side, int realSide = 32)
{
    QByteArray jpeg = encoded(noisyImage(realSide), "JPEG", 90);
    const qsizetype frame = jpeg.indexOf(QByteArrayView("\xFF\xC0", 2));
    qToBigEndian<quint16>(quint16(side), jpeg.data() + frame + 5);
    qToBigEndian<quint16>(quint16(side), jpeg.data() + frame + 7);
    return jpeg;
}

inline quint32 crc32(QByteArrayView bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void appendPngChunk(QByteArray& png, const char* type, const QByteArray& data)
{
    char raw[4];
    qToBigEndian<quint32>(quint32(data.size()), raw);
    png.append(raw, 4);
    const QByteArray typed = QByteArray(type) + data;
    png += typed;
    qToBigEndian<quint32>(crc32(typed), raw);
    png.append(raw, 4);
}

// A 16-bit RGBA PNG of one colour, written directly, so a large one costs little to make.
inline QByteArray png16(QSize size, QRgba64 colour)
{
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(size.width()), header.data());
    qToBigEndian<quint32>(quint32(size.height()), header.data() + 4);
    header[8] = 16;
    header[9] = 6; // RGBA
    QByteArray pixel(8, '\0');
    const quint16 channels[] = {colour.red(), colour.green(), colour.blue(), colour.alpha()};
    for (int i = 0; i < 4; ++i)
        qToBigEndian<quint16>(channels[i], pixel.data() + 2 * i);
    const QByteArray row = QByteArray(1, '\0') + pixel.repeated(size.width());
    QByteArray png("\x89PNG\r\n\x1A\n");
    appendPngChunk(png, "IHDR", header);
    appendPngChunk(png, "IDAT", qCompress(row.repeated(size.height()), 1).mid(4)); // zlib, less Qt's length
    appendPngChunk(png, "IEND", {});
    return png;
}

// A small PNG whose first chunk after the header claims 2 GB of text.
inline QByteArray pngWithHugeTextChunk()
{
    QByteArray png = encoded(QImage(8, 8, QImage::Format_RGB32), "PNG");
    QByteArray chunk(8, '\0');
    qToBigEndian<quint32>(2'000'000'000u, chunk.data());
    memcpy(chunk.data() + 4, "tEXt", 4);
    png.insert(8 + 25, chunk + QByteArray("Comment\0", 8));
    return png;
}

// Bits written the way DEFLATE and JPEG entropy data want them.
class BitWriter
{
public:
    explicit BitWriter(bool msbFirst, bool stuffFF = false) : m_msbFirst(msbFirst), m_stuffFF(stuffFF) {}

    // The `count` low bits of `value`, its lowest bit first.
    void putLowFirst(quint32 value, int count)
    {
        for (int bit = 0; bit < count; ++bit)
            putBit((value >> bit) & 1u);
    }
    // The `count` low bits of `value`, its highest bit first.
    void put(quint32 value, int count)
    {
        for (int bit = count - 1; bit >= 0; --bit)
            putBit((value >> bit) & 1u);
    }
    void putBit(quint32 bit)
    {
        if (m_msbFirst)
            m_byte |= bit << (7 - m_used);
        else
            m_byte |= bit << m_used;
        if (++m_used == 8)
            flushByte();
    }
    // Completes the last byte with `fill` bits.
    QByteArray finish(quint32 fill)
    {
        while (m_used != 0)
            putBit(fill);
        return m_bytes;
    }

private:
    void flushByte()
    {
        m_bytes.append(char(m_byte));
        if (m_stuffFF && m_byte == 0xFF)
            m_bytes.append('\0');
        m_byte = 0;
        m_used = 0;
    }

    bool m_msbFirst;
    bool m_stuffFF;
    QByteArray m_bytes;
    quint32 m_byte = 0;
    int m_used = 0;
};

// LZW codes as a GIF encoder writes them: the code width grows as the table does, and a clear
// code starts the table afresh when it is full, as giflib does; or else, `clearWhenFull` false,
// the full table serves to the end.
inline QByteArray gifLzw(const QByteArray& indices, int minimumCodeSize, bool clearWhenFull = true)
{
    const quint32 clear = 1u << minimumCodeSize;
    int codeBits = minimumCodeSize + 1;
    quint32 next = clear + 2;
    QHash<quint32, quint32> table; // (prefix code, pixel) to code
    BitWriter lzw(false);
    const auto put = [&](quint32 code) {
        lzw.putLowFirst(code, codeBits);
        if (next >= 1u << codeBits && codeBits < 12)
            ++codeBits;
    };
    put(clear);
    qint64 prefix = -1;
    for (const char index : indices) {
        const quint32 pixel = quint8(index);
        if (prefix < 0) {
            prefix = pixel;
            continue;
        }
        const quint32 key = quint32(prefix) << 8 | pixel;
        if (const auto found = table.constFind(key); found != table.constEnd()) {
            prefix = *found;
            continue;
        }
        put(quint32(prefix));
        if (next < (clearWhenFull ? 4095u : 4096u)) {
            table.insert(key, next++);
        } else if (clearWhenFull) {
            put(clear);
            table.clear();
            next = clear + 2;
            codeBits = minimumCodeSize + 1;
        }
        prefix = pixel;
    }
    if (prefix >= 0)
        put(quint32(prefix));
    put(clear + 1); // end of information
    return lzw.finish(0);
}

// One GIF frame of `size` at the screen's top-left corner: its descriptor and its data.
template <typename IndexOf> QByteArray gifFrame(QSize size, IndexOf indexOf, bool clearWhenFull = true)
{
    QByteArray frame("\x2C");
    appendU16(frame, 0), appendU16(frame, 0), appendU16(frame, quint16(size.width())),
        appendU16(frame, quint16(size.height()));
    frame.append('\0').append('\2'); // no local table; LZW codes of two bits, plus one
    QByteArray indices;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            indices.append(char(indexOf(x, y)));
    const QByteArray data = gifLzw(indices, 2, clearWhenFull);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        frame.append(char(block.size())).append(block);
    }
    return frame.append('\0');
}

// A GIF of up to four colours, a pixel's colour table index being `indexOf(x, y)`. Qt writes no
// GIF; this one is written by hand. `before` goes ahead of the frame: extensions, other frames.
template <typename IndexOf>
QByteArray makeGif(QSize size, const QList<QColor>& colours, IndexOf indexOf, const QByteArray& before = {},
                   bool clearWhenFull = true)
{
    QByteArray gif("GIF89a");
    appendU16(gif, quint16(size.width())), appendU16(gif, quint16(size.height()));
    gif.append("\x81\x00\x00", 3); // a global table of four colours
    for (int i = 0; i < 4; ++i) {
        const QColor c = colours.value(i, Qt::black);
        gif.append(char(c.red())).append(char(c.green())).append(char(c.blue()));
    }
    return gif + before + gifFrame(size, indexOf, clearWhenFull) + '\x3B';
}

inline QByteArray twoColourGif()
{
    return makeGif(QSize(16, 8), {QColor(200, 30, 30), QColor(30, 30, 200)},
                   [](int x, int) { return x < 8 ? 0 : 1; });
}

// twoColourGif as the first of two frames, with the extensions an animation has: a looping
// application extension, a comment, and a graphic control extension before each frame.
inline QByteArray animatedTwoColourGif()
{
    const QByteArray looping =
        QByteArray("\x21\xFF\x0B") + "NETSCAPE2.0" + QByteArray("\x03\x01\x00\x00\x00", 5);
    const QByteArray comment = QByteArray("\x21\xFE\x05", 3) + "hello" + '\0';
    const QByteArray control("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8); // 0.1 s, no transparency
    QByteArray gif = makeGif(
        QSize(16, 8), {QColor(200, 30, 30), QColor(30, 30, 200)}, [](int x, int) { return x < 8 ? 0 : 1; },
        looping + comment + control);
    gif.insert(gif.size() - 1, control + gifFrame(QSize(16, 8), [](int x, int) { return x < 8 ? 1 : 0; }));
    return gif;
}

// A GIF of four colours at random, 200 x 150: its codes reach twelve bits and its table fills
// and is cleared. noisyGifImage is what it shows.
inline const QList<QColor> noisyGifColours{Qt::red, Qt::green, Qt::blue, Qt::white};
inline int noisyGifIndex(int x, int y)
{
    quint32 mixed = (quint32(x) * 73856093u) ^ (quint32(y) * 19349663u);
    mixed ^= mixed >> 13;
    mixed *= 0x5BD1E995u;
    mixed ^= mixed >> 15;
    return int((mixed >> 7) % 4);
}
inline QByteArray noisyGif(bool clearWhenFull = true)
{
    return makeGif(QSize(200, 150), noisyGifColours, noisyGifIndex, {}, clearWhenFull);
}
inline QImage noisyGifImage()
{
    QImage image(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, noisyGifColours[noisyGifIndex(x, y)]);
    return image;
}

// A 32-bit BMP whose fourth byte is alpha, as its version 4 header's masks say: Qt reads it as
// ARGB32, which the reader converts (on Qt's threads, for a large one) before it sends it.
inline QByteArray alphaBmp(QSize size, QColor colour)
{
    constexpr quint32 InfoSize = 108;
    const quint32 pixelBytes = quint32(size.width() * size.height() * 4);
    QByteArray bmp("BM");
    appendU32(bmp, 14 + InfoSize + pixelBytes);
    appendU32(bmp, 0);
    appendU32(bmp, 14 + InfoSize);
    appendU32(bmp, InfoSize);
    appendU32(bmp, quint32(size.width()));
    appendU32(bmp, quint32(size.height()));
    appendU16(bmp, 1);
    appendU16(bmp, 32);
    appendU32(bmp, 3); // the masks below say where each channel lies
    appendU32(bmp, pixelBytes);
    for (const quint32 value : {2835u, 2835u, 0u, 0u, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u,
                                0x73524742u}) // 72 dpi; no palette; the masks; sRGB
        appendU32(bmp, value);
    bmp.append(48, '\0'); // the end points and gammas sRGB does not need
    const char pixel[4] = {char(colour.blue()), char(colour.green()), char(colour.red()),
                           char(colour.alpha())};
    for (quint32 i = 0; i < pixelBytes / 4; ++i)
        bmp.append(pixel, 4);
    return bmp;
}

// A 24-bit BMP of one row declaring `width` pixels, which the file holds a few of.
inline QByteArray bmpRowOf(qint32 width)
{
    QByteArray bmp = encoded(twoColourImage(QImage::Format_RGB32, QSize(32, 1)), "BMP");
    qToLittleEndian<qint32>(width, bmp.data() + 18);
    return bmp;
}

// A BMP written top row first, as its negative height says.
inline QByteArray topDownBmp(const QImage& image)
{
    QByteArray bmp = encoded(image.convertToFormat(QImage::Format_RGB32), "BMP");
    const qsizetype pixels = qFromLittleEndian<quint32>(bmp.constData() + 10);
    const qsizetype bitsPerPixel = qFromLittleEndian<quint16>(bmp.constData() + 28);
    const qsizetype rowBytes = (image.width() * bitsPerPixel + 31) / 32 * 4;
    QByteArray rows;
    for (int y = image.height() - 1; y >= 0; --y)
        rows += bmp.mid(pixels + y * rowBytes, rowBytes);
    bmp.replace(pixels, rows.size(), rows);
    qToLittleEndian<qint32>(-image.height(), bmp.data() + 22);
    return bmp;
}

// An .svgz of about `spaces` bytes of blanks inside an SVG element: one DEFLATE block with fixed
// codes, which repeats a blank 258 bytes at a time. The gzip checksum is left zero: the
// inflating happens before anyone can check it.
inline QByteArray svgzInflatingTo(qint64 spaces)
{
    BitWriter deflate(false);
    const auto literal = [&](char c) {
        const quint32 value = quint8(c);
        if (value < 144)
            deflate.put(0x30 + value, 8);
        else
            deflate.put(0x190 + value - 144, 9);
    };
    deflate.putBit(1);                    // final block
    deflate.putBit(1), deflate.putBit(0); // fixed codes
    for (const char c : QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"))
        literal(c);
    literal(' ');
    for (qint64 copied = 1; copied + 258 <= spaces; copied += 258) {
        deflate.put(0xC5, 8); // length 258
        deflate.put(0, 5);    // distance 1
    }
    for (const char c : QByteArray("</svg>"))
        literal(c);
    deflate.put(0, 7); // end of block
    QByteArray gzip("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    gzip += deflate.finish(0);
    appendU32(gzip, 0);
    appendU32(gzip, quint32(spaces));
    return gzip;
}

inline void appendJpegSegment(QByteArray& jpeg, quint8 marker, const QByteArray& body)
{
    jpeg.append('\xFF').append(char(marker));
    char length[2];
    qToBigEndian<quint16>(quint16(body.size() + 2), length);
    jpeg.append(length, 2).append(body);
}

// A grey progressive JPEG of `side` x `side` whose first scan is followed by `scans` scans over
// all its AC coefficients, each a few bytes of end-of-band runs yet a pass over every block.
inline QByteArray progressiveJpeg(int side, int scans)
{
    const int blocks = ((side + 7) / 8) * ((side + 7) / 8);
    QByteArray jpeg("\xFF\xD8", 2);
    appendJpegSegment(jpeg, 0xDB, QByteArray(1, '\0') + QByteArray(64, '\1')); // quantisation
    QByteArray frame("\x08", 1);
    frame.append(char(side >> 8)).append(char(side)).append(char(side >> 8)).append(char(side));
    frame.append("\x01\x01\x11\x00", 4);
    appendJpegSegment(jpeg, 0xC2, frame); // progressive frame, one component
    const QByteArray oneCodeOfLengthOne = QByteArray(1, '\1') + QByteArray(15, '\0');
    appendJpegSegment(jpeg, 0xC4,
                      QByteArray(1, '\x00') + oneCodeOfLengthOne + QByteArray(1, '\x00')); // DC: 0
    appendJpegSegment(jpeg, 0xC4,
                      QByteArray(1, '\x10') + oneCodeOfLengthOne + QByteArray(1, '\xE0')); // AC: EOB14

    appendJpegSegment(jpeg, 0xDA, QByteArray("\x01\x01\x00\x00\x00\x00", 6)); // DC scan
    BitWriter dc(true, true);
    for (int b = 0; b < blocks; ++b)
        dc.putBit(0); // no change
    jpeg += dc.finish(1);

    BitWriter ac(true, true);
    for (int covered = 0; covered < blocks; covered += 32767)
        ac.put(0x7FFF, 15); // code 0, then 14 bits: a run of 32767 empty blocks
    const QByteArray runs = ac.finish(1);
    for (int s = 0; s < scans; ++s) {
        appendJpegSegment(jpeg, 0xDA, QByteArray("\x01\x01\x00\x01\x3F\x00", 6));
        jpeg += runs;
    }
    return jpeg.append("\xFF\xD9", 2);
}

} // namespace molvara::test
