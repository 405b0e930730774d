/*
 * Runs decodePicture and its helpers on pictures that fixtures build in memory. Each row checks
 * either the decoded size and pixels or the exact fault text the user would see. Data functions
 * patch the headers of generated GIF, PNG, JPEG, BMP and EMF files at fixed byte offsets, so they
 * declare sizes or values their data does not hold. The test functions decode with or without a
 * shown size, which bounds the part that is kept. Other tests cover format detection, finding a
 * JPEG's end, SVG reference checks, the converter's own output, memory-mapped files and the peak
 * memory a refusal uses.
 */
#include "decoding/emf_reader.h"
#include "decoding/picture_decoder.h"
#include "decoding/picture_fault_text.h"
#include "decoding/raster_checks.h"
#include "decoding/raster_rows.h"
#include "large_pictures.h"
#include "picture_fixtures.h"
#include "process_status.h"

#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>
#include <bit>
#include <climits>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

using namespace molvara;
using namespace molvara::test;

namespace {

// Builds the reason text that every row compares. The tests expect it to be empty for
// PictureFault::None, as in the rows of picturesAsUsersHaveThem that read.
QString reasonOf(const DecodedPicture& decoded)
{
    // Faults whose text names a size are filled in with the decoded width and height, which gives
    // texts such as "too large (65535 x 65535 pixels)".
    if (faultNamesSize(decoded.fault))
        return faultText(decoded.fault, QString::number(decoded.size.width()),
                         QString::number(decoded.size.height()));
    return faultText(decoded.fault);
}

// noisyGif with its rows stored as an interlaced GIF stores them: every eighth from the first,
// every eighth from the fifth, every fourth from the third, every second from the second.
QByteArray interlacedNoisyGif()
{
    const int height = noisyGifImage().height();
    QList<int> order;
    // Worked example for a height of 10: order becomes 0, 8, 4, 2, 6, 1, 3, 5, 7, 9. So stored row
    // 2 holds source row 4.
    for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
        for (int y = start; y < height; y += step)
            order << y;
    // makeGif asks for each stored row in turn, and order maps it back to the row of noisyGifImage
    // it must hold. Correct de-interlacing therefore gives back noisyGifImage exactly.
    QByteArray gif = makeGif(QSize(200, height), noisyGifColours,
                             [&order](int x, int stored) { return noisyGifIndex(x, order[stored]); });
    // The offset follows makeGif's layout: 13 bytes of header and logical screen descriptor, then
    // 12 more bytes before the image descriptor. That descriptor's packed flags are its byte 9,
    // and 0x40 is the GIF interlace bit.
    gif[13 + 12 + 9] = char(gif[13 + 12 + 9] | 0x40); // the frame's flags: interlaced
    return gif;
}

// The largest difference of any channel of any pixel, in 16-bit steps.
int largestDifference(const QImage& a, const QImage& b)
{
    // Both images are widened to 16 bits a channel, so 8-bit and 16-bit pictures compare in one
    // unit. One 8-bit step equals 257 of these units, since 255 * 257 = 65535.
    const QImage left = a.convertToFormat(QImage::Format_RGBA64);
    const QImage right = b.convertToFormat(QImage::Format_RGBA64);
    int largest = 0;
    // Walks a's size only, so every caller compares the sizes first.
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgba64*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgba64*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x)
            largest = std::max({largest, qAbs(l[x].red() - r[x].red()), qAbs(l[x].green() - r[x].green()),
                                qAbs(l[x].blue() - r[x].blue()), qAbs(l[x].alpha() - r[x].alpha())});
    }
    return largest;
}

// A 12 x 6 image of one bit a pixel, used for the one-bit formats. Its left six columns hold index
// 0 and its right six hold index 1.
QImage blackAndWhite()
{
    QImage image(12, 6, QImage::Format_Mono);
    image.fill(1);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            image.setPixel(x, y, 0);
    return image;
}

QByteArray asCursor(QByteArray ico)
{
    // Byte 2 is the image type in the ICO header: 1 for an icon, 2 for a cursor. Nothing else in
    // the file changes.
    ico[2] = 2;
    return ico;
}

QByteArray svg(const QByteArray& body)
{
    // Wraps body in a 10 x 10 root element that declares the SVG and XLink namespaces, so
    // xlink:href in a body parses as a namespaced attribute.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "width=\"10\" "
           "height=\"10\">" +
           body + "</svg>";
}

} // namespace

// QTest runs each slot once for every row of the _data function with the same name. The slot
// fetches that row's columns, decodes, and compares.
class TestPictureDecoder : public QObject
{
    Q_OBJECT

private slots:
    void readablePictures_data();
    void readablePictures();
    void largeSixteenBitPngReads();
    void metafilesDraw_data();
    void metafilesDraw();
    void picturesAsUsersHaveThem_data();
    void picturesAsUsersHaveThem();
    void onlyTheShownPartIsKept_data();
    void onlyTheShownPartIsKept();
    void largePicturesAreDecodedDownToTheShownPart_data();
    void largePicturesAreDecodedDownToTheShownPart();
    void picturesBeyondTheReadersWorkAreRefused_data();
    void picturesBeyondTheReadersWorkAreRefused();
    void mappedFilesAreReadWhereTheyLie();
    void gifScreenFarLargerThanItsFrameShowsItsTopLeft();
    void metafileDrawingKeepsItsPlaceInItsFrame_data();
    void metafileDrawingKeepsItsPlaceInItsFrame();
    void filesWhoseSizeIsNotKnownAreRefusedUnread_data();
    void filesWhoseSizeIsNotKnownAreRefusedUnread();
    void refusedPictures_data();
    void refusedPictures();
    void formatIsToldByContent_data();
    void formatIsToldByContent();
    void jpegEndIsFoundByItsMarkers_data();
    void jpegEndIsFoundByItsMarkers();
    void metafileDrawingMayReferOnlyToItself_data();
    void metafileDrawingMayReferOnlyToItself();
    void converterWritesWellFormedSvg_data();
    void converterWritesWellFormedSvg();
    void damagedMetafilesAreRefusedOrDrawn();
    void glyphNumbersAreLookedUpOnlyWhereTheConverterCan_data();
    void glyphNumbersAreLookedUpOnlyWhereTheConverterCan();
};

void TestPictureDecoder::readablePictures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QImage>("expected");
    QTest::addColumn<int>("tolerance"); // in 16-bit steps

    // twoColourImage is 16 x 8, as the "picture smaller than shown" row in
    // onlyTheShownPartIsKept_data confirms. Each variant below changes only its pixel format.
    const QImage picture = twoColourImage();
    const QImage translucent = twoColourImage(QImage::Format_ARGB32).convertToFormat(QImage::Format_ARGB32);
    QImage halfTransparent = translucent;
    // One half-transparent pixel checks that alpha survives the formats that carry it.
    halfTransparent.setPixelColor(0, 0, QColor(10, 20, 30, 128));
    const QImage deep = twoColourImage(QImage::Format_RGBA64);
    const QImage grey = twoColourImage(QImage::Format_Grayscale8);
    const QImage mono = blackAndWhite();
    const QByteArray jpeg = encoded(picture, "JPEG");
    // 64 * 257 allows 64 of 255 steps in any channel. The grey JPEG below is held to 2 * 257.
    const int jpegTolerance = 64 * 257; // the edge between the colours rings

    // clang-format off
    QTest::addRow("JPEG")                       << jpeg << picture << jpegTolerance;
    // The bytes after the end marker start with a scan marker. The decoder must stop at the first
    // end and read the same picture as the plain JPEG row.
    QTest::addRow("JPEG followed by data holding FF DA")
        << jpeg + QByteArray("\xFF\xDA\x00\x08trailer\xFF\xD9", 14) << picture << jpegTolerance;
    QTest::addRow("grey JPEG")                  << encoded(grey, "JPEG") << grey << 2 * 257;
    QTest::addRow("BMP")                        << encoded(picture, "BMP") << picture << 0;
    QTest::addRow("BMP with a palette")         << encoded(picture.convertToFormat(QImage::Format_Indexed8), "BMP") << picture << 0;
    QTest::addRow("BMP of one bit a pixel")     << encoded(mono, "BMP") << mono << 0;
    QTest::addRow("PNG")                        << encoded(picture, "PNG") << picture << 0;
    QTest::addRow("PNG with transparency")      << encoded(halfTransparent, "PNG") << halfTransparent << 0;
    QTest::addRow("16-bit PNG")                 << encoded(deep, "PNG") << deep << 0;
    QTest::addRow("interlaced PNG with transparency") << pngOf(halfTransparent, true) << halfTransparent << 0;
    QTest::addRow("grey PNG")                   << encoded(grey, "PNG") << grey << 0;
    QTest::addRow("GIF")                        << twoColourGif() << picture << 0;
    QTest::addRow("GIF of two frames with the extensions of an animation") << animatedTwoColourGif() << picture << 0;
    // The two noisy GIF rows differ only in noisyGif's argument. Their names say the code table
    // fills, and in the second it is never cleared, so decoding must go on with a full table.
    QTest::addRow("GIF whose codes grow to twelve bits and whose table fills") << noisyGif() << noisyGifImage() << 0;
    QTest::addRow("GIF whose full table is not cleared") << noisyGif(false) << noisyGifImage() << 0;
    QTest::addRow("interlaced GIF")             << interlacedNoisyGif() << noisyGifImage() << 0;
    QTest::addRow("ICO")                        << encoded(translucent, "ICO") << translucent << 0;
    // Differs from the ICO row only by the type byte that asCursor sets.
    QTest::addRow("CUR")                        << asCursor(encoded(translucent, "ICO")) << translucent << 0;
    QTest::addRow("PPM")                        << encoded(picture, "PPM") << picture << 0;
    QTest::addRow("PGM")                        << encoded(grey, "PGM") << grey << 0;
    QTest::addRow("PBM")                        << encoded(mono, "PBM") << mono << 0;
    QTest::addRow("XBM")                        << encoded(mono, "XBM") << mono << 0;
    QTest::addRow("XPM")                        << encoded(picture, "XPM") << picture << 0;
    // clang-format on
}

void TestPictureDecoder::readablePictures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QImage, expected);
    QFETCH(int, tolerance);
    // Called without a shown size; the size check below needs the whole picture.
    const DecodedPicture decoded = decodePicture(bytes);
    // QVERIFY2 prints the fault's text when a picture that should read is refused.
    QVERIFY2(decoded.fault == PictureFault::None, qPrintable(reasonOf(decoded)));
    QCOMPARE(decoded.image.size(), expected.size());
    // QCOMPARE_LE reports both numbers when a row goes past its tolerance.
    QCOMPARE_LE(largestDifference(decoded.image, expected), tolerance);
}

// Read at the 8 bits a channel the window shows, rounded as Qt rounds 16 bits to 8.
void TestPictureDecoder::largeSixteenBitPngReads()
{
    // Each channel differs in its high and low byte, so rounding to 8 bits shows in every channel.
    const QRgba64 colour = QRgba64::fromRgba64(0x1234, 0xABCD, 0x0F0F, 0xFFFF);
    // 5000 x 4000 is 20 million pixels of 16-bit data.
    const DecodedPicture decoded = decodePicture(png16(QSize(5000, 4000), colour));
    QVERIFY2(decoded.fault == PictureFault::None, qPrintable(reasonOf(decoded)));
    QCOMPARE(decoded.image.size(), QSize(5000, 4000));
    // toArgb32 is Qt's own 16-to-8-bit rounding, so the decoded pixel must match it exactly. The
    // bottom-right pixel is the last one decoded.
    QCOMPARE(decoded.image.pixel(4999, 3999), colour.toArgb32());
}

void TestPictureDecoder::metafilesDraw_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    QTest::addRow("filled rectangle")
        << makeEmf(QColor(0, 160, 80)) << QSize(40, 30) << QPoint(20, 15) << QColor(0, 160, 80);
    // The text row is drawn at 200 x 60. The pixel near its bottom-right corner is expected to be
    // white.
    QTest::addRow("text") << makeEmfWithText("Liberation Serif", "Molvara") << QSize(200, 60)
                          << QPoint(190, 50) << QColor(Qt::white);
}

void TestPictureDecoder::metafilesDraw()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    const DecodedPicture decoded = decodePicture(bytes);
    QVERIFY2(decoded.fault == PictureFault::None, qPrintable(reasonOf(decoded)));
    QCOMPARE(decoded.image.size(), size);
    const QColor seen = decoded.image.pixelColor(at);
    // Only red, green and blue are compared, each within 2 of 255 steps; alpha is not checked.
    QVERIFY2(qAbs(seen.red() - colour.red()) <= 2 && qAbs(seen.green() - colour.green()) <= 2 &&
                 qAbs(seen.blue() - colour.blue()) <= 2,
             qPrintable(seen.name() + " vs " + colour.name()));
}

// Pictures as users have them, and the size each is shown at or the reason it is refused.
void TestPictureDecoder::picturesAsUsersHaveThem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("reason"); // empty when the picture is read

    // Four writers of one 40 x 30 drawing. They differ only in the header's bounds and frame
    // rectangles: one spanning the whole 32-bit range, or a frame of a single point at the origin.
    EmfWriter wideBounds(QSize(40, 30));
    wideBounds.setBounds(QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX)));
    EmfWriter wideFrame(QSize(40, 30));
    wideFrame.setFrame(QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX)));
    EmfWriter noFrame(QSize(40, 30));
    noFrame.setFrame(QRect(QPoint(0, 0), QPoint(0, 0)));
    EmfWriter noFrameWideBounds(QSize(40, 30));
    noFrameWideBounds.setFrame(QRect(QPoint(0, 0), QPoint(0, 0)));
    noFrameWideBounds.setBounds(QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX)));
    // Each writer gets the same red rectangle over its whole 40 x 30 extent, so only the header
    // rectangles decide each outcome.
    for (EmfWriter* emf : {&wideBounds, &wideFrame, &noFrame, &noFrameWideBounds}) {
        emf->solidBrush(1, Qt::red);
        emf->rectangle(QRect(0, 0, 40, 30));
    }

    const QList<QColor> colours{QColor(200, 30, 30), QColor(30, 30, 200)};
    // Pixels left of column 8 take the first colour; the rest take the second.
    const auto halves = [](int x, int) { return x < 8 ? 0 : 1; };
    const QByteArray gif = twoColourGif();
    // A frame declaring 200 x 151 over the data of 200 x 150, on a screen as high: every code
    // must be counted right to find the one row missing.
    const auto oneRowMore = [](QByteArray bytes) {
        // Offset 8 is the logical screen height in the GIF header. 13 + 12 + 7 is the frame's
        // height in its image descriptor, under the same layout interlacedNoisyGif assumes.
        qToLittleEndian<quint16>(151, bytes.data() + 8);
        qToLittleEndian<quint16>(151, bytes.data() + 13 + 12 + 7);
        return bytes;
    };
    // A 1 x 1 frame whose screen is made 65535 x 65535 through the width and height at offsets 6
    // and 8. Decoded whole it is refused, unlike the shown top-left in
    // gifScreenFarLargerThanItsFrameShowsItsTopLeft.
    QByteArray hugeScreen = makeGif(QSize(1, 1), colours, halves);
    qToLittleEndian<quint16>(65535, hugeScreen.data() + 6);
    qToLittleEndian<quint16>(65535, hugeScreen.data() + 8);
    const QByteArray xbm = encoded(blackAndWhite(), "XBM");
    // Reasons are compared as whole strings, so any change to a fault's wording must also be made
    // in these rows.
    const QString cutShort = "not a picture this program reads (the file is cut short)";

    // clang-format off
    QTest::addRow("EMF recorded on a 300-dpi device")   << makeEmfAt300Dpi(Qt::red) << QSize(200, 150) << QString();
    QTest::addRow("EMF drawing inside a margin of its frame") << makeEmfWithMargin(Qt::red) << QSize(200, 150) << QString();
    // Bounds spanning the 32-bit range still read at 40 x 30. A frame spanning it is refused as
    // too large, and with no frame the wide bounds are refused as well.
    QTest::addRow("EMF whose bounds span the 32-bit range") << wideBounds.bytes() << QSize(40, 30) << QString();
    QTest::addRow("EMF whose frame spans the 32-bit range") << wideFrame.bytes() << QSize()
        << "too large (162329473 x 162329473 pixels)";
    // A frame of a single point still reads at 40 x 30, the size the writer was made with.
    QTest::addRow("EMF without a frame")                << noFrame.bytes() << QSize(40, 30) << QString();
    QTest::addRow("EMF without a frame, its bounds spanning the 32-bit range") << noFrameWideBounds.bytes() << QSize()
        << "too large (more than 40000000 pixels)";
    QTest::addRow("EMF with a 2 x 2 bitmap") << emfWithBitmap(QSize(2, 2)) << QSize(40, 30) << QString();
    // 1 << 30 is 2^30, so the arc runs from -(2^30 - 1) to 2^30 - 1, a width of 2^31 - 2. The arc
    // one unit wider in refusedPictures_data is refused.
    QTest::addRow("EMF with an arc 2^31 - 2 units wide") << emfWithArc(QRect(QPoint(-(1 << 30) + 1, 0), QPoint((1 << 30) - 1, 10))) << QSize(40, 30) << QString();
    // A centre at 2^30 - 1 plus a radius of 2^30 - 1 reaches 2^31 - 2, just inside the 32-bit
    // range.
    QTest::addRow("EMF with an angle arc reaching 2^31 - 2") << emfWithAngleArc(QPoint((1 << 30) - 1, 15), (1 << 30) - 1, 0) << QSize(40, 30) << QString();
    // 2^30 - 1 is one below the font height that refusedPictures_data refuses, so this row fixes
    // where the limit lies.
    QTest::addRow("EMF with a font 2^30 - 1 units high") << withFontSize(makeEmfWithText("Liberation Serif", "Li"), (1 << 30) - 1, 0) << QSize(200, 60) << QString();
    // newRow, not addRow: addRow reads its name as a printf format, which would act on %s, %n and
    // %x.
    QTest::newRow("EMF with a font named %s%n%x<>&")    << makeEmfWithText("%s%n%x<>&", "Molvara") << QSize(200, 60) << QString();
    QTest::addRow("EMF with a font name in quotes")     << makeEmfWithText("\"Serif\" 'x'", "Molvara") << QSize(200, 60) << QString();
    QTest::addRow("top-down BMP")                       << topDownBmp(twoColourImage(QImage::Format_RGB32, QSize(64, 64))) << QSize(64, 64) << QString();
    // Dropping the last byte removes the GIF trailer; dropping six cuts into the frame's data.
    // Both must be reported as cut short, not drawn.
    QTest::addRow("GIF without its trailer")            << gif.left(gif.size() - 1) << QSize() << cutShort;
    QTest::addRow("GIF cut inside its frame")           << gif.left(gif.size() - 6) << QSize() << cutShort;
    QTest::addRow("GIF whose frame's data ends early")  << oneRowMore(noisyGif()) << QSize() << cutShort;
    QTest::addRow("GIF of a 65535 x 65535 screen over a 1 x 1 frame") << hugeScreen << QSize()
        << "too large (65535 x 65535 pixels)";
    // Drops the last hex value and closes the array, so the file parses but holds fewer bits than
    // its declared size needs.
    QTest::addRow("XBM whose bits end early")           << xbm.left(xbm.lastIndexOf("0x")) + "};\n" << QSize() << cutShort;
    QTest::addRow("XBM cut short")                      << xbm.left(xbm.size() * 2 / 3) << QSize() << cutShort;
    // clang-format on
}

void TestPictureDecoder::picturesAsUsersHaveThem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QFETCH(QString, reason);
    const DecodedPicture decoded = decodePicture(bytes);
    QCOMPARE(reasonOf(decoded), reason);
    // A row reads exactly when its reason is empty: the image must then be non-null, and it must
    // be null when the picture is refused.
    QCOMPARE(decoded.image.isNull(), !reason.isEmpty());
    if (reason.isEmpty())
        QCOMPARE(decoded.image.size(), size);
}

// A metafile paints no background: what its frame holds beyond the drawing is transparent. The
// converter outlines a shape drawn without a pen in its fill colour, half a pixel wide.
void TestPictureDecoder::onlyTheShownPartIsKept_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("kept");
    // Channels that differ in both bytes, as in largeSixteenBitPngReads.
    const QRgba64 deep = QRgba64::fromRgba64(0x1234, 0xABCD, 0x0F0F, 0xFFFF);
    // clang-format off
    QImage noisyTranslucent = noisyImage(97).convertToFormat(QImage::Format_ARGB32);
    // Lightening each column by 100 to 106 percent breaks up runs of equal pixels. The translucent
    // pixel at (3, 2) falls inside the 41 x 23 part kept below.
    for (int y = 0; y < noisyTranslucent.height(); ++y)
        for (int x = 0; x < noisyTranslucent.width(); ++x)
            noisyTranslucent.setPixelColor(x, y, noisyTranslucent.pixelColor(x, y).toRgb().lighter(100 + x % 7));
    noisyTranslucent.setPixelColor(3, 2, QColor(10, 20, 30, 77));
    const QImage noisy = noisyImage(256);
    // Noise at one bit a pixel, so the 13-pixel-wide part ends inside a byte of each row.
    const QImage monoNoise = noisy.convertToFormat(QImage::Format_Mono);
    QTest::addRow("JPEG, decoded only in part") << encoded(noisy, "JPEG") << QSize(100, 60) << QSize(100, 60);
    // A part 3 pixels wide is narrower than one 8-pixel JPEG block, so a block must be decoded and
    // then cropped.
    QTest::addRow("JPEG, a part narrower than a block") << encoded(noisy, "JPEG") << QSize(3, 200) << QSize(3, 200);
    QTest::addRow("interlaced PNG with transparency") << pngOf(noisyTranslucent, true) << QSize(41, 23) << QSize(41, 23);
    QTest::addRow("BMP, bottom row first")      << encoded(noisy, "BMP") << QSize(100, 60) << QSize(100, 60);
    QTest::addRow("BMP, top row first")         << topDownBmp(noisy) << QSize(100, 60) << QSize(100, 60);
    QTest::addRow("BMP with a palette")         << encoded(noisy.convertToFormat(QImage::Format_Indexed8), "BMP") << QSize(33, 250) << QSize(33, 250);
    QTest::addRow("BMP of one bit a pixel, a part not a byte wide") << encoded(monoNoise, "BMP") << QSize(13, 7) << QSize(13, 7);
    QTest::addRow("16-bit PNG")                 << png16(QSize(300, 200), deep) << QSize(100, 60) << QSize(100, 60);
    // kept is shown clipped to the picture in each dimension. Shown at 5 x 1000, the GIF keeps its
    // own height; at 1000 x 9 it keeps its 200 columns; the 16 x 8 PNG shown at 100 x 100 keeps 16
    // x 8.
    QTest::addRow("GIF, only narrower")         << noisyGif() << QSize(5, 1000) << QSize(5, noisyGifImage().height());
    QTest::addRow("GIF, only the top rows")     << noisyGif() << QSize(1000, 9) << QSize(200, 9);
    QTest::addRow("interlaced GIF, its top-left") << interlacedNoisyGif() << QSize(37, 11) << QSize(37, 11);
    QTest::addRow("picture smaller than shown") << encoded(twoColourImage(), "PNG") << QSize(100, 100) << QSize(16, 8);
    QTest::addRow("EMF, drawing in its place")  << makeEmfWithMargin(Qt::red) << QSize(120, 80) << QSize(120, 80);
    // clang-format on
}

// What is kept is exactly the top-left part of the whole picture, drawing and all.
void TestPictureDecoder::onlyTheShownPartIsKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, shown);
    QFETCH(QSize, kept);
    const DecodedPicture whole = decodePicture(bytes);
    // The same bytes are decoded whole and then in part. The part must equal the whole's top-left
    // pixel for pixel, with no tolerance even for JPEG.
    const DecodedPicture part = decodePicture(bytes, shown);
    QVERIFY2(part.fault == PictureFault::None, qPrintable(reasonOf(part)));
    QCOMPARE(part.image.size(), kept);
    QCOMPARE(part.image, whole.image.copy(QRect(QPoint(0, 0), kept)));
}

// Pictures far over the pixels that could be decoded whole: only the rows down to the shown part
// are. The squares decode to their own colours (JPEG within a few steps).
void TestPictureDecoder::largePicturesAreDecodedDownToTheShownPart_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QSize>("kept");
    QTest::addColumn<int>("tolerance"); // in 16-bit steps
    // 4 of 255 steps in any channel.
    constexpr int jpegTolerance = 4 * 257;
    const QSize screen(1920, 1200);
    // clang-format off
    QTest::addRow("48 MP JPEG")             << largeJpeg(QSize(8000, 6000)) << screen << screen << jpegTolerance;
    QTest::addRow("JPEG of 20000 x 5000, shown at an odd size") << largeJpeg(QSize(20000, 5000)) << QSize(1001, 333) << QSize(1001, 333) << jpegTolerance;
    // A 65500 x 1000 picture on a 1920 x 1200 screen keeps 1920 x 1000, because the picture is
    // shorter than the screen.
    QTest::addRow("JPEG of 65500 x 1000")    << largeJpeg(QSize(65500, 1000)) << screen << QSize(1920, 1000) << jpegTolerance;
    QTest::addRow("progressive JPEG of 6000 x 4000") << largeJpeg(QSize(6000, 4000), true) << QSize(640, 480) << QSize(640, 480) << jpegTolerance;
    QTest::addRow("60 MP PNG")              << largePng(QSize(10000, 6000)) << screen << screen << 0;
    QTest::addRow("interlaced 48 MP PNG")   << largePng(QSize(8000, 6000), true) << screen << screen << 0;
    QTest::addRow("interlaced PNG shown at an odd size") << largePng(QSize(301, 203), true) << QSize(37, 29) << QSize(37, 29) << 0;
    const QByteArray tall = largeJpeg(QSize(640, 2000));
    // Two thirds of a 640 x 2000 JPEG. The row expects its 480 shown rows to decode before the
    // missing data is reached.
    QTest::addRow("JPEG cut well below the shown rows") << tall.left(tall.size() * 2 / 3) << QSize(640, 480) << QSize(640, 480) << jpegTolerance;
    // An interlaced picture smaller than the screen keeps its whole 301 x 203.
    QTest::addRow("interlaced PNG smaller than shown") << largePng(QSize(301, 203), true) << screen << QSize(301, 203) << 0;
    // clang-format on
}

void TestPictureDecoder::largePicturesAreDecodedDownToTheShownPart()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, shown);
    QFETCH(QSize, kept);
    QFETCH(int, tolerance);
    const DecodedPicture decoded = decodePicture(bytes, shown);
    QVERIFY2(decoded.fault == PictureFault::None, qPrintable(reasonOf(decoded)));
    QCOMPARE(decoded.image.size(), kept);
    // Each row expects a part in RGB32, whatever the depth of its source.
    QCOMPARE(decoded.image.format(), QImage::Format_RGB32);
    // Checked against squaresImage at the kept size, so a row or column out of place shows up as a
    // large difference.
    QCOMPARE_LE(largestDifference(decoded.image, squaresImage(kept)), tolerance);
}

void TestPictureDecoder::picturesBeyondTheReadersWorkAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<QString>("reason");
    // A small picture's header made to declare a larger one; the data is never reached.
    const auto pngDeclaring = [](QSize size, bool interlaced) {
        QByteArray png = largePng(QSize(16, 16));
        qToBigEndian<quint32>(quint32(size.width()), png.data() + 16);
        qToBigEndian<quint32>(quint32(size.height()), png.data() + 20);
        png[28] = char(interlaced ? 1 : 0);
        // The CRC is recomputed so the header passes its check, and the declared size, not a
        // damaged chunk, decides the fault.
        qToBigEndian<quint32>(crc32(QByteArrayView(png).sliced(12, 17)), png.data() + 29);
        return png;
    };
    QByteArray progressive = largeJpeg(QSize(16, 16), true);
    // frame is the SOF2 marker of a progressive JPEG. After its 2-byte length and 1-byte
    // precision, the height lies at frame + 5 and the width at frame + 7.
    const qsizetype frame = progressive.indexOf(QByteArrayView("\xFF\xC2", 2));
    qToBigEndian<quint16>(40000, progressive.data() + frame + 5);
    qToBigEndian<quint16>(40000, progressive.data() + frame + 7);
    const QSize screen(1920, 1200);
    // clang-format off
    QTest::addRow("progressive JPEG whose coefficients need 2.4 GB") << progressive << screen
        << "too large (a progressive JPEG of 40000 x 40000 pixels needs more memory than the picture reader has)";
    // Rows this wide are refused with their size in the text, both with a screen's worth shown and
    // with a single pixel shown.
    QTest::addRow("PNG rows of a million pixels") << pngDeclaring(QSize(1'000'000, 2000), false) << screen
        << "too large (1000000 x 2000 pixels)";
    QTest::addRow("PNG rows of 8 million pixels, one shown") << pngDeclaring(QSize(8'000'000, 1), false) << QSize(1, 1)
        << "too large (8000000 x 1 pixels)";
    QTest::addRow("interlaced PNG of 20000 x 20000, read whole") << pngDeclaring(QSize(20000, 20000), true) << screen
        << "too large (20000 x 20000 pixels)";
    // The same without interlacing is read only down to the shown rows: it is the data that ends.
    QTest::addRow("PNG of 20000 x 20000 over 16 x 16 pixels") << pngDeclaring(QSize(20000, 20000), false) << screen
        << "not a picture this program reads (its data cannot be decoded)";
    // 65 << 20 appends 65 MiB of zeros to a small PPM, so the file's length alone passes the 64
    // MiB the fault names.
    QTest::addRow("PPM over 64 MiB") << encoded(twoColourImage(), "PPM") + QByteArray(65 << 20, '\0') << screen
        << "too large (over 64 MiB for this kind of picture)";
    // QSize() gives no shown size, so this row is to be read whole.
    QTest::addRow("BMP row of 2^30 pixels over 150 bytes, read whole") << bmpRowOf(1 << 30) << QSize()
        << "too large (1073741824 x 1 pixels)";
    // clang-format on
}

// Refused before room is made for them.
void TestPictureDecoder::picturesBeyondTheReadersWorkAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, shown);
    QFETCH(QString, reason);
    // The row's bytes already exist before the peak is reset, so the rise counts only what
    // decodePicture allocates. A limit of 64 MiB is what tells a refusal apart from an allocation.
    QVERIFY(resetPeakResidentBytes());
    const qint64 before = peakResidentBytes();
    const DecodedPicture decoded = decodePicture(bytes, shown);
    QVERIFY(decoded.image.isNull());
    QCOMPARE(reasonOf(decoded), reason);
    QVERIFY2(peakResidentBytes() - before < 64 * 1024 * 1024,
             qPrintable(QString::number(peakResidentBytes() - before)));
}

// The mapping of a file that holds the address, from the process's own list of them.
static QByteArray mappedFileAt(const void* address)
{
    // Each line of /proc/self/maps gives an address range, permissions, offset, device, inode and,
    // for a file mapping, the path as the sixth field.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const QList<QByteArray> range = fields.value(0).split('-');
        // Lines without a path have five fields and are skipped, as are lines whose first field is
        // not a range.
        if (fields.size() < 6 || range.size() != 2)
            continue;
        const auto at = quintptr(address);
        // Both ends are hexadecimal, and the end is exclusive.
        if (at >= range[0].toULongLong(nullptr, 16) && at < range[1].toULongLong(nullptr, 16))
            return fields[5];
    }
    // Empty when the list cannot be read or no file mapping holds the address.
    return {};
}

// A file is mapped, not copied. The pages a scan has passed are given back: those of the file
// read as the file again, and bytes in ordinary memory are left alone.
void TestPictureDecoder::mappedFilesAreReadWhereTheyLie()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("large.jpg"));
    const QByteArray jpeg = largeJpeg(QSize(8000, 6000));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(jpeg) == jpeg.size());
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    // readOpenFile is given the descriptor of the QFile, which is still open. The mapping's path
    // must be the file's own name, encoded as the kernel lists it.
    const PictureFile mapped = readOpenFile(file.handle());
    QCOMPARE(mapped.fault, PictureFault::None);
    QCOMPARE(mapped.bytes.size(), jpeg.size());
    QCOMPARE(mappedFileAt(mapped.bytes.constData()), QFile::encodeName(file.fileName()));

    // fromRawData aliases the mapping without copying, so the comparison below reads the pages
    // after they are released. mapped stays alive for the rest of this scope, which keeps that
    // memory valid.
    const QByteArray bytes = QByteArray::fromRawData(mapped.bytes.constData(), mapped.bytes.size());
    releaseScannedPages(mapped.bytes, 0, mapped.bytes.size());
    // Released pages of a file mapping must still read as the file's bytes.
    QCOMPARE(bytes, jpeg);
    QByteArray inMemory = jpeg;
    // On an ordinary QByteArray the same call must leave the data as it was.
    releaseScannedPages(inMemory, 0, inMemory.size());
    QCOMPARE(inMemory, jpeg);

    // The aliased bytes decode at 64 x 64 like any other bytes.
    const DecodedPicture decoded = decodePicture(bytes, QSize(64, 64));
    QVERIFY2(decoded.fault == PictureFault::None, qPrintable(reasonOf(decoded)));
    QCOMPARE_LE(largestDifference(decoded.image, squaresImage(QSize(64, 64))), 4 * 257);
}

// The screen's size bounds nothing but the part kept: outside its one frame it is black.
void TestPictureDecoder::gifScreenFarLargerThanItsFrameShowsItsTopLeft()
{
    // A 2 x 1 frame whose index is x, so its pixels are red and then blue.
    QByteArray gif =
        makeGif(QSize(2, 1), {QColor(200, 30, 30), QColor(30, 30, 200)}, [](int x, int) { return x; });
    // Offsets 6 and 8 are the logical screen width and height; the frame stays 2 x 1.
    qToLittleEndian<quint16>(65535, gif.data() + 6);
    qToLittleEndian<quint16>(65535, gif.data() + 8);
    // Shown at 1920 x 1200, the kept part is the screen's top-left at that size. In
    // picturesAsUsersHaveThem, the same screen decoded whole is refused.
    const DecodedPicture decoded = decodePicture(gif, QSize(1920, 1200));
    QVERIFY2(decoded.fault == PictureFault::None, qPrintable(reasonOf(decoded)));
    QCOMPARE(decoded.image.size(), QSize(1920, 1200));
    QCOMPARE(decoded.image.pixel(0, 0), qRgb(200, 30, 30));
    QCOMPARE(decoded.image.pixel(1, 0), qRgb(30, 30, 200));
    // (2, 0) is the first pixel past the frame, and the far corner checks the rest of the screen.
    QCOMPARE(decoded.image.pixel(2, 0), qRgb(0, 0, 0));
    QCOMPARE(decoded.image.pixel(1919, 1199), qRgb(0, 0, 0));
}

void TestPictureDecoder::metafileDrawingKeepsItsPlaceInItsFrame_data()
{
    // Painted points must be opaque red and bare points transparent. In the first row the two sets
    // lie within three pixels either side of the drawing's edges, which leaves room for the
    // half-pixel outline.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QPoint>>("painted");
    QTest::addColumn<QList<QPoint>>("bare");
    // clang-format off
    QTest::addRow("drawing at (50, 50) in a 200 x 150 frame") << makeEmfWithMargin(Qt::red)
        << QList<QPoint>{{51, 51}, {148, 51}, {51, 98}, {148, 98}}
        << QList<QPoint>{{0, 0}, {48, 51}, {51, 48}, {151, 98}, {148, 101}, {199, 149}};
    // At 300 dpi the drawing covers the left half of the 200-wide frame: painted up to column 98,
    // bare from column 101.
    QTest::addRow("left half of 625 x 469 device pixels at 300 dpi") << makeEmfAt300Dpi(Qt::red)
        << QList<QPoint>{{0, 0}, {98, 0}, {0, 149}, {98, 149}}
        << QList<QPoint>{{101, 0}, {101, 149}, {199, 149}};
    // clang-format on
}

void TestPictureDecoder::metafileDrawingKeepsItsPlaceInItsFrame()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QPoint>, painted);
    QFETCH(QList<QPoint>, bare);
    const DecodedPicture decoded = decodePicture(bytes);
    QVERIFY2(decoded.fault == PictureFault::None, qPrintable(reasonOf(decoded)));
    for (const QPoint at : painted) {
        const QColor seen = decoded.image.pixelColor(at);
        // Limits of 250 and 5 allow for rounding in rendering without accepting another colour.
        QVERIFY2(
            seen.red() >= 250 && seen.green() <= 5 && seen.blue() <= 5 && seen.alpha() >= 250,
            qPrintable(QString("(%1, %2) is %3").arg(at.x()).arg(at.y()).arg(seen.name(QColor::HexArgb))));
    }
    for (const QPoint at : bare)
        QVERIFY2(decoded.image.pixelColor(at).alpha() <= 5,
                 qPrintable(QString("(%1, %2) is painted").arg(at.x()).arg(at.y())));
}

// The kernel writes these files as they are read; what they report as their size says nothing.
void TestPictureDecoder::filesWhoseSizeIsNotKnownAreRefusedUnread_data()
{
    QTest::addColumn<QString>("path");
    QTest::addRow("/proc/self/environ") << "/proc/self/environ";
    QTest::addRow("a file under /sys") << "/sys/devices/system/cpu/online";
}

void TestPictureDecoder::filesWhoseSizeIsNotKnownAreRefusedUnread()
{
    QFETCH(QString, path);
    // O_CLOEXEC keeps the descriptor out of any child process.
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    // A path missing on this machine skips the row rather than failing it.
    if (file < 0)
        QSKIP("not on this machine");
    // decodeOpenFile is given the raw descriptor; the test closes it afterwards.
    const DecodedPicture decoded = decodeOpenFile(file);
    ::close(file);
    QCOMPARE(reasonOf(decoded), "not a picture file (its size is not known in advance)");
}

void TestPictureDecoder::refusedPictures_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QByteArray jpeg = encoded(noisyImage(), "JPEG");
    const QByteArray emf = makeEmf(Qt::red);
    QByteArray badRecord = emf;
    // 88 + 4 is the size field of the first record after an 88-byte EMF header. 0x7FFFFFF0 sends
    // that record far past the file's end.
    qToLittleEndian<quint32>(0x7FFFFFF0, badRecord.data() + 88 + 4);
    QByteArray wrongLength = emf;
    // Offset 48 is the header's total length, here set 400 bytes longer than the file.
    qToLittleEndian<quint32>(quint32(emf.size() + 400), wrongLength.data() + 48);
    // A header alone, declaring 100000 x 100000.
    const QByteArray hugeEmf = EmfWriter(QSize(100000, 100000)).bytes();
    QByteArray oddDescription = emf; // libemf2svg reads it as 16-bit units, wherever it lies
    // Offset 64 is the header's offset of its description, set to the odd value 89.
    qToLittleEndian<quint32>(89, oddDescription.data() + 64);
    QByteArray garbage(4096, '\0');
    // A fixed formula fills 4096 bytes with values below 251 that repeat every 251 bytes, so the
    // row is the same on every run.
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919 + 13) % 251);
    // A BMP and a JPEG that declare 6000 x 6000 over about 2 KB, as their row names say.
    const QByteArray bmpBody = bmpDeclaring(6000, 24);
    const QByteArray jpegBody = jpegDeclaring(6000);
    const QString notAPicture = "not a picture this program reads";
    const QString cutShort = "not a picture this program reads (the file is cut short)";

    // clang-format off
    QTest::addRow("empty")                        << QByteArray() << "not a picture this program reads (the file is empty)";
    // A JPEG cut at two thirds or just before its end marker is cut short. One cut within its
    // first 40 bytes is reported only as no picture.
    QTest::addRow("JPEG cut short")               << jpeg.left(jpeg.size() * 2 / 3) << cutShort;
    QTest::addRow("JPEG cut just before its end marker") << jpeg.left(jpeg.size() - 2) << cutShort;
    QTest::addRow("JPEG cut in its header")       << jpeg.left(40) << notAPicture;
    QTest::addRow("text")                         << QByteArray("This is not a picture.\n") << notAPicture;
    QTest::addRow("garbage")                      << garbage << notAPicture;
    QTest::addRow("EMF with a record past its end") << badRecord << "not a picture this program reads (a record has a bad size)";
    QTest::addRow("EMF whose header lies about its length")
        << wrongLength << "not a picture this program reads (its length does not match its header)";
    // The header plus 24 bytes, which the row name says ends on a record. The length in the header
    // then no longer matches.
    QTest::addRow("EMF cut at a record boundary") << emf.left(88 + 24) << "not a picture this program reads (its length does not match its header)";
    QTest::addRow("EMF whose description lies at an odd offset") << oddDescription << "not a picture this program reads (its text lies at an odd offset)";
    // One unit wider than the arc read in picturesAsUsersHaveThem: from -2^30 to 2^30 - 1 spans
    // 2^31.
    QTest::addRow("EMF with an arc 2^31 units wide") << emfWithArc(QRect(QPoint(-(1 << 30), 0), QPoint((1 << 30) - 1, 10))) << "not a picture this program reads (an arc in it is too large)";
    QTest::addRow("EMF with an angle arc of radius 2^32 - 1") << emfWithAngleArc(QPoint(20, 15), 0xFFFFFFFF, 0) << "not a picture this program reads (an arc in it is too large)";
    QTest::addRow("EMF with an angle arc centred at 2^30") << emfWithAngleArc(QPoint(1 << 30, 15), 10, 0) << "not a picture this program reads (an arc in it is too large)";
    // A NaN start angle and an infinite sweep are both refused under the same fault.
    QTest::addRow("EMF with an angle arc starting at no angle") << emfWithAngleArc(QPoint(20, 15), 10, std::numeric_limits<float>::quiet_NaN()) << "not a picture this program reads (an arc in it has an angle that is not a finite number)";
    QTest::addRow("EMF with an angle arc sweeping infinitely") << emfWithAngleArc(QPoint(20, 15), 10, 0, std::numeric_limits<float>::infinity()) << "not a picture this program reads (an arc in it has an angle that is not a finite number)";
    // libemf2svg would negate these, which has no result for the most negative 32-bit number.
    QTest::addRow("EMF with a font -2^31 units high") << withFontSize(makeEmfWithText("Liberation Serif", "Li"), INT_MIN, 0) << "not a picture this program reads (a font in it is too large)";
    QTest::addRow("EMF with a font -2^31 units wide") << withFontSize(makeEmfWithText("Liberation Serif", "Li"), -24, INT_MIN) << "not a picture this program reads (a font in it is too large)";
    // One unit above the 2^30 - 1 high font that picturesAsUsersHaveThem reads.
    QTest::addRow("EMF with a font 2^30 units high") << withFontSize(makeEmfWithText("Liberation Serif", "Li"), 1 << 30, 0) << "not a picture this program reads (a font in it is too large)";
    // libemf2svg pads what the runs left out, counting in unsigned numbers that wrap past the edges.
    QTest::addRow("EMF with an RLE8 bitmap running past its width") << emfWithRunLengthBitmap(QSize(8, 1), false, QByteArray("\x00\x0C" "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01" "\x00\x01", 16)) << "not a picture this program reads (a bitmap in it runs past its edges)";
    QTest::addRow("EMF with an RLE4 bitmap running past its width") << emfWithRunLengthBitmap(QSize(8, 1), true, QByteArray("\x00\x0C" "\x11\x11\x11\x11\x11\x11" "\x00", 9)) << "not a picture this program reads (a bitmap in it runs past its edges)";
    QTest::addRow("EMF with an RLE8 bitmap moving below its last row") << emfWithRunLengthBitmap(QSize(8, 2), false, QByteArray("\x00\x02\x03\x05", 4)) << "not a picture this program reads (a bitmap in it runs past its edges)";
    // A 2^30 x 0 bitmap has no pixels at all, yet it is refused as too large just like 7000 x
    // 7000, so the check does not rest on the pixel count alone.
    QTest::addRow("EMF with a bitmap declaring 7000 x 7000 pixels") << emfWithBitmap(QSize(7000, 7000)) << "not a picture this program reads (a bitmap in it is too large)";
    QTest::addRow("EMF with a bitmap declaring 2^30 x 0 pixels") << emfWithBitmap(QSize(1 << 30, 0)) << "not a picture this program reads (a bitmap in it is too large)";
    // An odd bitmap offset is refused like the odd description offset above.
    QTest::addRow("EMF with a bitmap at an odd offset") << emfWithBitmap(QSize(2, 2), 81) << "not a picture this program reads (a bitmap in it lies at an odd offset)";
    QTest::addRow("EMF of 10 gigapixels")         << hugeEmf << "too large (100000 x 100000 pixels)";
    // Taken at any size, but the rows are not there.
    QTest::addRow("BMP declaring 49 megapixels")  << bmpDeclaring(7000) << cutShort;
    QTest::addRow("BMP declaring 900 megapixels") << bmpDeclaring(30000) << cutShort;
    QTest::addRow("BMP declaring 6000 x 6000 over 2 KB") << bmpBody << cutShort;
    QTest::addRow("JPEG declaring 6000 x 6000 over 2 KB") << jpegBody << cutShort;
    // SVG given directly is refused whatever it holds, including one whose image points at itself.
    QTest::addRow("SVG")                          << svg("<rect width=\"5\" height=\"5\"/>") << notAPicture;
    QTest::addRow("SVG whose image is itself")    << svg("<image xlink:href=\"self.jpg\" width=\"10\" height=\"10\"/>") << notAPicture;
    QTest::addRow("SVGZ")                         << svgzInflatingTo(1000) << notAPicture;
    // clang-format on
}

void TestPictureDecoder::refusedPictures()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const DecodedPicture decoded = decodePicture(bytes);
    // A refused picture must carry no image at all.
    QVERIFY(decoded.image.isNull());
    QCOMPARE(reasonOf(decoded), reason);
}

void TestPictureDecoder::formatIsToldByContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("format");
    const QImage picture = twoColourImage();
    // clang-format off
    QTest::addRow("JPEG") << encoded(picture, "JPEG") << QByteArray("jpeg");
    QTest::addRow("PNG")  << encoded(picture, "PNG") << QByteArray("png");
    QTest::addRow("GIF")  << twoColourGif() << QByteArray("gif");
    QTest::addRow("BMP")  << encoded(picture, "BMP") << QByteArray("bmp");
    QTest::addRow("ICO")  << encoded(picture, "ICO") << QByteArray("ico");
    QTest::addRow("CUR")  << asCursor(encoded(picture, "ICO")) << QByteArray("cur");
    QTest::addRow("PBM")  << encoded(blackAndWhite(), "PBM") << QByteArray("pbm");
    QTest::addRow("PGM")  << encoded(picture, "PGM") << QByteArray("pgm");
    QTest::addRow("PPM")  << encoded(picture, "PPM") << QByteArray("ppm");
    QTest::addRow("XBM")  << encoded(blackAndWhite(), "XBM") << QByteArray("xbm");
    QTest::addRow("XPM")  << encoded(picture, "XPM") << QByteArray("xpm");
    // An empty name means no raster format: SVG with or without an XML declaration, SVGZ, and a P
    // header with the digit 7.
    QTest::addRow("SVG")  << svg({}) << QByteArray();
    QTest::addRow("SVG after an XML declaration") << "<?xml version=\"1.0\"?>" + svg({}) << QByteArray();
    QTest::addRow("SVGZ") << svgzInflatingTo(100) << QByteArray();
    QTest::addRow("P7, which is no netpbm format") << QByteArray("P7 1 1 255\n") << QByteArray();
    // clang-format on
}

void TestPictureDecoder::formatIsToldByContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, format);
    // The returned view is copied into a QByteArray for the comparison; an empty view gives an
    // empty array.
    const std::string_view found = rasterFormatOf(bytes);
    QCOMPARE(QByteArray(found.data(), qsizetype(found.size())), format);
}

void TestPictureDecoder::jpegEndIsFoundByItsMarkers_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("complete");
    const QByteArray start("\xFF\xD8\xFF\xDB\x00\x04\x01\x02", 8); // SOI, a four-byte segment
    // A start of scan with length 3 and one byte, so the scan's data follows it directly.
    const QByteArray scan("\xFF\xDA\x00\x03\x00", 5);
    const QByteArray end("\xFF\xD9", 2);
    // clang-format off
    QTest::addRow("segments, scan, end")       << start + scan + "abc" + end << true;
    // FF 00 is a stuffed data byte, and FF D0 to FF D7 are restart markers; neither ends the scan.
    QTest::addRow("stuffed FF 00 in the scan") << start + scan + QByteArray("a\xFF\x00z", 4) + end << true;
    QTest::addRow("restart marker in the scan") << start + scan + QByteArray("a\xFF\xD3z", 4) + end << true;
    // A run of FF fill bytes may come before a marker.
    QTest::addRow("fill bytes before the end") << start + scan + "a" + QByteArray("\xFF\xFF\xFF", 3) + end << true;
    QTest::addRow("two scans")                 << start + scan + "a" + scan + "b" + end << true;
    // Once FF D9 is found, whatever follows it does not matter.
    QTest::addRow("trailing FF DA after the end") << start + scan + "a" + end + scan << true;
    QTest::addRow("no end")                    << start + scan + "abc" << false;
    // Worked example: start.left(7) keeps the segment length 4, which covers offsets 4 to 7. The
    // FF at offset 7 is inside the segment, so the D9 after it is a lone byte and not an end
    // marker.
    QTest::addRow("end inside a segment's length") << start.left(7) + end << false;
    // A length of 0x7FFF from offset 4 reaches far past these eight bytes, so FF D9 lies inside
    // the segment.
    QTest::addRow("segment longer than the file") << QByteArray("\xFF\xD8\xFF\xE0\x7F\xFF", 6) + end << false;
    // FF 00 is stuffing, so the D9 after it is scan data.
    QTest::addRow("FF D9 only as scan data")   << start + scan + QByteArray("\xFF\x00\xD9", 3) << false;
    // Without SOI first, no end marker counts.
    QTest::addRow("no start")                  << scan + end << false;
    // clang-format on
}

void TestPictureDecoder::jpegEndIsFoundByItsMarkers()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, complete);
    QCOMPARE(jpegIsComplete(bytes), complete);
}

void TestPictureDecoder::metafileDrawingMayReferOnlyToItself_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<bool>("allowed");
    // A PNG and an empty SVG in base64 for data URIs; only the PNG may be embedded.
    const QByteArray png = encoded(twoColourImage(), "PNG").toBase64();
    const QByteArray inner = svg({}).toBase64();
    // clang-format off
    QTest::addRow("shapes only")               << svg("<rect width=\"5\" height=\"5\"/>") << true;
    QTest::addRow("use of a fragment")         << svg("<use xlink:href=\"#a\"/>") << true;
    QTest::addRow("clip path by url(#id)")     << svg("<g clip-path=\"url(#clip1)\"/>") << true;
    QTest::addRow("PNG as a data URI")         << svg("<image xlink:href=\"data:image/png;base64," + png + "\"/>") << true;
    QTest::addRow("image file")                << svg("<image xlink:href=\"picture.png\"/>") << false;
    QTest::addRow("image from a device")       << svg("<image href=\"/dev/zero\"/>") << false;
    QTest::addRow("image by file URL")         << svg("<image xlink:href=\"file:///etc/passwd\"/>") << false;
    QTest::addRow("SVG hidden in a data URI")  << svg("<image xlink:href=\"data:image/png;base64," + inner + "\"/>") << false;
    QTest::addRow("use of another file")       << svg("<use xlink:href=\"other.svg#a\"/>") << false;
    QTest::addRow("fill by url(file)")         << svg("<rect fill=\"url(other.svg#g)\"/>") << false;
    QTest::addRow("style sheet with url(file)") << svg("<style>rect { fill: url('x.svg#g') }</style>") << false;
    QTest::addRow("style sheet importing")     << svg("<style>@import \"x.css\";</style>") << false;
    // A DOCTYPE that declares an entity is refused, even though the entity's text is only a file
    // name.
    QTest::addRow("entities")                  << "<!DOCTYPE svg [<!ENTITY e \"x.png\">]>" + svg("<image href=\"&e;\"/>") << false;
    // Markup that is not well-formed XML is refused.
    QTest::addRow("not XML")                   << QByteArray("<svg><image") << false;
    // clang-format on
}

void TestPictureDecoder::metafileDrawingMayReferOnlyToItself()
{
    QFETCH(QByteArray, svg);
    QFETCH(bool, allowed);
    QCOMPARE(svgRefersOnlyToItself(svg), allowed);
}

// The converter's own output, before any check of ours: a release of libemf2svg that writes
// malformed XML would otherwise show only as every metafile refused.
void TestPictureDecoder::converterWritesWellFormedSvg_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    // clang-format off
    QTest::addRow("filled rectangle") << makeEmf(Qt::red) << QSize(40, 30);
    QTest::addRow("text")             << makeEmfWithText("Liberation Serif", "Molvara") << QSize(200, 60);
    QTest::addRow("text in a font named <>&\"'") << makeEmfWithText("<>&\"'", "<>&\"'") << QSize(200, 60);
    QTest::addRow("bitmap")           << emfWithBitmap(QSize(2, 2)) << QSize(40, 30);
    QTest::addRow("arc")              << emfWithArc(QRect(0, 0, 30, 20)) << QSize(40, 30);
    // clang-format on
}

void TestPictureDecoder::converterWritesWellFormedSvg()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    // Corners, as a metafile's header gives them: the extent is their difference.
    const QByteArray svg = convertToSvg(bytes, QRect(QPoint(0, 0), QPoint(size.width(), size.height())));
    QVERIFY(!svg.isEmpty());
    QXmlStreamReader xml(svg);
    // The first start element must be svg in the SVG namespace. Reading on to the end then finds
    // any error in the rest of the output.
    xml.readNextStartElement();
    QCOMPARE(xml.name(), QLatin1String("svg"));
    QCOMPARE(xml.namespaceUri(), QLatin1String("http://www.w3.org/2000/svg"));
    while (!xml.atEnd())
        xml.readNext();
    // On failure, prints the error, its position and the first 600 bytes of the output.
    QVERIFY2(!xml.hasError(), qPrintable(QStringLiteral("%1 at %2:%3 of\n%4")
                                             .arg(xml.errorString())
                                             .arg(xml.lineNumber())
                                             .arg(xml.columnNumber())
                                             .arg(QString::fromUtf8(svg.left(600)))));
    // Qt's renderer must accept the output and give it a view box of the metafile's extent.
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBoxF().size(), QSizeF(size));
}

void TestPictureDecoder::damagedMetafilesAreRefusedOrDrawn()
{
    // Every byte of a good file set to a few telling values, and the file cut at every length.
    const QByteArray good = makeEmf(Qt::blue);
    QList<QByteArray> damaged;
    // Four values at each offset give good.size() * 4 variants. The loop below adds one file for
    // each shorter length, the empty file included. A byte that already holds a value yields the
    // good file again.
    for (qsizetype offset = 0; offset < good.size(); ++offset)
        for (const char value : {'\x00', '\x7F', '\xFF', '\x80'}) {
            QByteArray bytes = good;
            bytes[offset] = value;
            damaged << bytes;
        }
    for (qsizetype length = 0; length < good.size(); ++length)
        damaged << good.left(length);

    int drawn = 0;
    for (const QByteArray& bytes : damaged) {
        const DecodedPicture decoded = decodePicture(bytes);
        if (decoded.fault == PictureFault::None) {
            QVERIFY(!decoded.image.isNull());
            // Drawn pictures must stay within MaxPicturePixels. The width is widened to 64 bits
            // first, so the product cannot overflow.
            QCOMPARE_LE(qint64(decoded.image.width()) * decoded.image.height(), MaxPicturePixels);
            ++drawn;
        } else {
            QVERIFY(decoded.image.isNull());
            // A refused file must carry a fault that isReaderFault accepts.
            QVERIFY2(isReaderFault(quint32(decoded.fault)), qPrintable(reasonOf(decoded)));
        }
    }
    // Damage in the drawing records' values still draws; damage to the structure is refused.
    QVERIFY(drawn > 0);
    // Both outcomes must occur: the loop proves neither that all damage is refused nor that none
    // is.
    QVERIFY(drawn < damaged.size());
}

// libemf2svg turns glyph numbers back into characters through a table of the matched font's
// glyphs: it fills Roboto's past its end (the font's glyph numbers jump by more than the table
// grows), reads the entry of a number past the table's end, and crashes on text in a Hebrew font
// it cannot find. Such files are refused before they reach it; the others are still drawn.
void TestPictureDecoder::glyphNumbersAreLookedUpOnlyWhereTheConverterCan_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    // The flag passed to makeEmfWithText to give text as glyph numbers, and the charset that
    // withFontCharset sets.
    constexpr quint32 GlyphIndices = 0x10;
    constexpr quint8 Hebrew = 177;
    const QString refused = "not a picture this program reads (its text is given as glyph numbers that "
                            "cannot be looked up in its fonts)";
    const QString misaligned = "not a picture this program reads (its text lies at an odd offset)";
    // clang-format off
    QTest::addRow("in Roboto")                 << makeEmfWithText("Roboto", "Li", GlyphIndices) << refused;
    QTest::addRow("past the font's glyphs")    << makeEmfWithText("Liberation Sans", QString(QChar(0xEA60)), GlyphIndices) << refused;
    // "weight=foo" is no weight: fontconfig cannot parse the name.
    QTest::addRow("in a Hebrew font not found") << withFontCharset(makeEmfWithText("Sans:weight=foo", "Li", GlyphIndices), Hebrew) << refused;
    // The same glyph numbers still draw in Liberation Sans, and in a Hebrew font the name finds.
    QTest::addRow("in Liberation Sans")        << makeEmfWithText("Liberation Sans", "Li", GlyphIndices) << QString();
    QTest::addRow("in a Hebrew font found")    << withFontCharset(makeEmfWithText("DejaVu Sans", "Li", GlyphIndices), Hebrew) << QString();
    // Text given as characters is drawn even in Roboto or in the Hebrew font that is not found.
    QTest::addRow("characters in Roboto")      << makeEmfWithText("Roboto", "Li") << QString();
    QTest::addRow("characters in a Hebrew font not found") << withFontCharset(makeEmfWithText("Sans:weight=foo", "Li"), Hebrew) << QString();
    // Read as 16-bit numbers where they lie, while characters go through iconv byte by byte.
    QTest::addRow("at an odd offset")          << withTextAt(makeEmfWithText("Liberation Sans", "Li", GlyphIndices), 77) << misaligned;
    QTest::addRow("characters at an odd offset") << withTextAt(makeEmfWithText("Liberation Sans", "Li"), 77) << QString();
    // clang-format on
}

void TestPictureDecoder::glyphNumbersAreLookedUpOnlyWhereTheConverterCan()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    const DecodedPicture decoded = decodePicture(bytes);
    QCOMPARE(reasonOf(decoded), reason);
    // As in picturesAsUsersHaveThem, a row reads exactly when its reason is empty.
    QCOMPARE(decoded.image.isNull(), !reason.isEmpty());
}

QTEST_MAIN(TestPictureDecoder)
#include "tst_picture_decoder.moc"
