/*
 * Checks look-related helpers on their own, without a main window. Layout font names must resolve
 * to installed families, packed colour values must convert to and from QColor, and the designed
 * palette must match Qt's default light palette. System colours must stay light when the
 * application palette changes, twip rectangles must map to pixel rectangles at a given zoom, and
 * LineControl must draw a visible one-pixel line at several device pixel ratios. Most tests are
 * data-driven: each _data method supplies rows that the matching slot reads with QFETCH.
 */
#include "app/fonts.h"
#include "test_support.h"
#include "ui/colour_value.h"
#include "ui/fatal_error.h"
#include "ui/line_control.h"
#include "ui/twips.h"

#include <QFontInfo>
#include <QMetaEnum>
#include <cmath>

using namespace molvara;

// Registered so TwipsRect can be a QTest data column.
Q_DECLARE_METATYPE(molvara::TwipsRect)

class TestLook : public QObject
{
    Q_OBJECT

private slots:
    void layoutFontsResolveToInstalledFonts_data();
    void layoutFontsResolveToInstalledFonts();
    void literalColours_data();
    void literalColours();
    void designedPaletteIsQtsDefaultLightPalette();
    void systemColoursAreTheLightOnesWhateverTheDesktop();
    void twipsBecomePixels_data();
    void twipsBecomePixels();
    void onePixelLinesShowAtAnyScale_data();
    void onePixelLinesShowAtAnyScale();
};

void TestLook::layoutFontsResolveToInstalledFonts_data()
{
    QTest::addColumn<QString>("layoutName");
    QTest::addColumn<QString>("installed");
    // clang-format off
    QTest::addRow("Times New Roman") << "Times New Roman" << "Liberation Serif";
    QTest::addRow("MS Serif") << "MS Serif" << "Liberation Serif";
    QTest::addRow("MS Sans Serif") << "MS Sans Serif" << "Liberation Sans";
    QTest::addRow("Old English Text MT") << "Old English Text MT" << "Gamaliel";
    QTest::addRow("Impact") << "Impact" << "Roboto Condensed";
    // clang-format on
}

// Checked at regular and bold weight, since font matching can pick a different family for bold.
void TestLook::layoutFontsResolveToInstalledFonts()
{
    QFETCH(QString, layoutName);
    QFETCH(QString, installed);
    QFont font(layoutName);
    font.setPointSizeF(12);
    QCOMPARE(QFontInfo(font).family(), installed);
    font.setBold(true);
    QCOMPARE(QFontInfo(font).family(), installed);
}

void TestLook::literalColours_data()
{
    // Red sits in the low byte, green in the middle and blue in the high byte. For example,
    // 0x808000 gives red 0, green 0x80, blue 0x80, which is (0, 128, 128).
    QTest::addColumn<uint>("value");
    QTest::addColumn<QColor>("colour");
    // clang-format off
    QTest::addRow("red in the low byte") << 0x0000FFu << QColor(255, 0, 0);
    QTest::addRow("green") << 0x00FF00u << QColor(0, 255, 0);
    QTest::addRow("blue in the high byte") << 0xFF0000u << QColor(0, 0, 255);
    QTest::addRow("teal") << 0x808000u << QColor(0, 128, 128);
    QTest::addRow("pale yellow") << 0x80FFFFu << QColor(255, 255, 128);
    QTest::addRow("black") << 0u << QColor(0, 0, 0);
    // clang-format on
}

void TestLook::literalColours()
{
    QFETCH(uint, value);
    QFETCH(QColor, colour);
    // Both directions are checked, so a value survives a round trip through QColor.
    QCOMPARE(resolveColour(value), colour);
    QCOMPARE(colourValueOf(colour), ColourValue(value));
}

void TestLook::designedPaletteIsQtsDefaultLightPalette()
{
    // The test runs on the offscreen platform with no desktop theme: the application palette is
    // Qt's own light one, which the windows keep on every desktop.
    const QPalette qt = QGuiApplication::palette();
    const QPalette& designed = designedPalette();
    // Used only to print the role's name in the failure message.
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    // Every role in all three colour groups is compared by brush, so a difference in style as well
    // as in colour fails.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
            QVERIFY2(designed.brush(group, r) == qt.brush(group, r),
                     qPrintable(QStringLiteral("group %1, %2: %3, Qt's %4")
                                    .arg(int(group))
                                    .arg(QString::fromLatin1(roles.valueToKey(role)),
                                         designed.color(group, r).name(QColor::HexArgb),
                                         qt.color(group, r).name(QColor::HexArgb))));
        }
    }
}

void TestLook::systemColoursAreTheLightOnesWhateverTheDesktop()
{
    // A distinct application palette stands in for a dark desktop, so any system colour read from
    // the live palette would come out as one of these odd values.
    const QPalette original = QApplication::palette();
    QPalette desktop = original;
    desktop.setColor(QPalette::Window, QColor(1, 2, 3));
    desktop.setColor(QPalette::Base, QColor(4, 5, 6));
    desktop.setColor(QPalette::WindowText, QColor(7, 8, 9));
    desktop.setColor(QPalette::ButtonText, QColor(10, 11, 12));
    QApplication::setPalette(desktop);

    const QColor menuBackground = resolveColour(SystemColour::MenuBackground);
    const QColor windowBackground = resolveColour(SystemColour::WindowBackground);
    const QColor menuText = resolveColour(SystemColour::MenuText);
    const QColor buttonText = resolveColour(SystemColour::ButtonText);
    // Restored before comparing, because a failed QCOMPARE returns at once and would otherwise
    // leave the altered palette for later tests.
    QApplication::setPalette(original);
    QCOMPARE(menuBackground, QColor(239, 239, 239));
    QCOMPARE(windowBackground, QColor(255, 255, 255));
    QCOMPARE(menuText, QColor(0, 0, 0));
    QCOMPARE(buttonText, QColor(0, 0, 0));

    // A system colour the layout never uses is a fault in a table, not something to guess at.
    QVERIFY_THROWS_EXCEPTION(FatalError, resolveColour(0x80000001));
}

void TestLook::twipsBecomePixels_data()
{
    // Twips are converted at 15 per pixel before zoom is applied.
    QTest::addColumn<TwipsRect>("twips");
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<QRect>("pixels");
    // clang-format off
    QTest::addRow("splash panel") << TwipsRect{0, 0, 15615, 11535} << 1.0 << QRect(0, 0, 1041, 769);
    QTest::addRow("grid button") << TwipsRect{6360, 1440, 495, 495} << 1.0 << QRect(424, 96, 33, 33);
    QTest::addRow("main client area") << TwipsRect{0, 0, 15240, 10380} << 1.0 << QRect(0, 0, 1016, 692);
    // The last pixel begins 15 twips before the right edge, 14 twips from the left (pixel 1).
    QTest::addRow("edges round to the nearest pixel") << TwipsRect{7, 8, 22, 23} << 1.0 << QRect(0, 1, 2, 1);
    // At zoom 0.75, 15240 / 15 × 0.75 = 762 and 10380 / 15 × 0.75 = 519.
    QTest::addRow("zoomed client area") << TwipsRect{0, 0, 15240, 10380} << 0.75 << QRect(0, 0, 762, 519);
    // Zoomed, neighbouring grid buttons still share exactly one pixel (column 319 here), though
    // their widths differ, and a line one pixel wide stays one pixel wide.
    QTest::addRow("grid button at 0.7") << TwipsRect{6360, 1440, 495, 495} << 0.7 << QRect(297, 67, 23, 24);
    // Here the left edge is 6840 / 15 × 0.7 = 319.2, which rounds to 319. The last pixel is (7335
    // - 15) / 15 × 0.7 = 341.6, which rounds to 342, giving 342 - 319 + 1 = 24 pixels.
    QTest::addRow("its neighbour at 0.7") << TwipsRect{6840, 1440, 495, 495} << 0.7 << QRect(319, 67, 24, 24);
    // 15 twips wide, so the first and last pixel are both 297 and the width stays 1. Its height is
    // 62 - 50 + 1 = 13.
    QTest::addRow("bracket leg at 0.7") << TwipsRect{6360, 1080, 15, 255} << 0.7 << QRect(297, 50, 1, 13);
    // clang-format on
}

void TestLook::twipsBecomePixels()
{
    QFETCH(TwipsRect, twips);
    QFETCH(qreal, zoom);
    QFETCH(QRect, pixels);
    QCOMPARE(twipsToPixels(twips, zoom), pixels);
}

void TestLook::onePixelLinesShowAtAnyScale_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("horizontal");
    // Four scales, each in both orientations, make eight rows.
    for (qreal scale : {1.0, 1.25, 1.5, 2.0}) {
        QTest::addRow("horizontal at %.2f", scale) << scale << true;
        QTest::addRow("vertical at %.2f", scale) << scale << false;
    }
}

void TestLook::onePixelLinesShowAtAnyScale()
{
    QFETCH(qreal, scale);
    QFETCH(bool, horizontal);
    QWidget container;
    container.resize(100, 100);
    const QPoint from(10, 37);
    const QPoint to = horizontal ? QPoint(90, 37) : QPoint(10, 87);
    LineControl line(from, to, Qt::yellow, &container);

    QImage image(QSize(100, 100) * scale, QImage::Format_RGB32);
    // With this ratio, logical coordinates scale into device pixels, so the line is drawn at the
    // tested scale.
    image.setDevicePixelRatio(scale);
    // A black ground means any yellow pixel can only come from the line.
    image.fill(Qt::black);
    container.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    // Somewhere across the line's width, a whole run of device pixels is the line's colour.
    const int first = int(std::ceil((horizontal ? from.x() : from.y()) * scale)) + 2;
    const int last = int(std::floor((horizontal ? to.x() : to.y()) * scale)) - 2;
    bool seen = false;
    // Scans every row across a horizontal line, or every column across a vertical one, and stops
    // at the first run that is yellow from first to last. The image is square, so its height also
    // bounds the columns.
    for (int across = 0; across < image.height() && !seen; ++across) {
        bool whole = true;
        for (int along = first; along <= last && whole; ++along) {
            const QPoint pixel = horizontal ? QPoint(along, across) : QPoint(across, along);
            whole = image.pixelColor(pixel) == QColor(Qt::yellow);
        }
        seen = whole;
    }
    QVERIFY(seen);
}

MOLVARA_TEST_MAIN(TestLook)
#include "tst_look.moc"
