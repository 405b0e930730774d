#include "artwork/cards.h"
#include "artwork/pictures.h"
#include "artwork/stored_pixels.h"
#include "main_window_fixture.h"
#include "mainwindow/main_window.h"
#include "picture_likeness.h"
#include "splash/splash_window.h"
#include "test_support.h"
#include "ui/client_area.h"
#include "ui/picture_panel.h"

#include <QPainter>
#include <QPainterPath>
#include <memory>

using namespace molvara;

Q_DECLARE_METATYPE(molvara::Block)
Q_DECLARE_METATYPE(molvara::OutlinePlace)

namespace {

bool isHeadingRed(const QColor& c)
{
    return c.red() > 180 && c.green() < 60 && c.blue() < 60;
}

// Pixels of strong heading red in a band of the picture.
int redPixels(const QImage& image, int top, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isHeadingRed(image.pixelColor(x, y));
    return count;
}

// Each picture the program paints, by name, at a scale.
QImage paintedPicture(const QString& name, qreal scale)
{
    if (name == QLatin1String("splash image"))
        return splashImage(scale);
    if (name == QLatin1String("About card"))
        return paintCard(aboutCard(), scale);
    const Block block = name == QLatin1String("s-block chart")   ? Block::S
                        : name == QLatin1String("p-block chart") ? Block::P
                        : name == QLatin1String("d-block chart") ? Block::D
                                                                 : Block::F;
    return paintCard(blockChart(block), scale);
}

} // namespace

class TestCards : public QObject
{
    Q_OBJECT

private slots:
    void charts_data();
    void charts();
    void aboutCardKeepsItsTextInTheVisiblePart();
    void sharpAtAHigherPixelRatio();
    void picturesAtAnyScaleAreTheScaleOnePictureScaled_data();
    void picturesAtAnyScaleAreTheScaleOnePictureScaled();
    void panelsShowThePicturesFromTheirCorner();
    void storedPicturesAreWhatTheCodePaints_data();
    void storedPicturesAreWhatTheCodePaints();
    void splashWindowOpensWithItsTextsAsPictures();
    void outlinedTextIsOneShape_data();
    void outlinedTextIsOneShape();
};

void TestCards::charts_data()
{
    QTest::addColumn<Block>("block");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("firstNumber");
    QTest::addColumn<QString>("mustSay");
    // clang-format off
    QTest::addRow("s") << Block::S << "S-BLOCK ELEMENTS" << "1." << "ns1-2";
    QTest::addRow("p") << Block::P << "P-BLOCK ELEMENTS" << "1." << "ns2 np1-6";
    QTest::addRow("d") << Block::D << "D-BLOCK ELEMENTS" << "1)" << "4d10 5s0";
    QTest::addRow("f") << Block::F << "F-BLOCK ELEMENTS" << "1)" << "(n-2)f1-14 (n-1)d0-1 ns2";
    // clang-format on
}

void TestCards::charts()
{
    QFETCH(Block, block);
    QFETCH(QString, heading);
    QFETCH(QString, firstNumber);
    QFETCH(QString, mustSay);
    const CardDesign design = blockChart(block);
    QCOMPARE(design.size, QSize(350, 539));
    QCOMPARE(design.ground, CardGround::Cream);
    QCOMPARE(design.blocks.front().text, heading);
    QVERIFY(design.blocks[1].text.contains(mustSay));
    QCOMPARE(design.blocks[2].number, firstNumber);
    QCOMPARE(design.mark.text, QStringLiteral("MOLVARA"));

    // Every text inside the picture, none over another, the mark below them all.
    const CardLayout layout = layoutCard(design);
    const QRectF picture(QPointF(0, 0), design.size);
    QRectF previous;
    for (const QRectF& rect : layout.blocks) {
        QVERIFY(picture.contains(rect));
        QVERIFY(!rect.intersects(previous));
        QVERIFY(!rect.intersects(layout.mark));
        previous = rect;
    }
    QVERIFY(picture.contains(layout.mark));

    const QImage image = paintCard(design);
    QCOMPARE(image.size(), QSize(350, 539));
    // The heading's band is drawn in heavy red; the paragraph's band holds none of it.
    const QRectF headingRect = layout.blocks.front();
    QVERIFY(redPixels(image, int(headingRect.top()), int(headingRect.bottom())) > 500);
    QCOMPARE(redPixels(image, int(layout.blocks[1].top()), int(layout.blocks[1].bottom())), 0);
    // The ground is cream where nothing is written.
    QCOMPARE(image.pixelColor(3, 3), QColor(252, 245, 222));
}

void TestCards::aboutCardKeepsItsTextInTheVisiblePart()
{
    const CardDesign design = aboutCard();
    QCOMPARE(design.size, QSize(396, 594));
    const QRectF visible(QPointF(0, 0), QSizeF(393, 561));
    const CardLayout layout = layoutCard(design);
    QRectF previous;
    for (const QRectF& rect : layout.blocks) {
        QVERIFY2(visible.contains(rect), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(rect.x())
                                                        .arg(rect.y())
                                                        .arg(rect.width())
                                                        .arg(rect.height())));
        QVERIFY(!rect.intersects(previous));
        previous = rect;
    }
    QStringList texts;
    for (const CardText& block : design.blocks)
        texts << block.text;
    const QString all = texts.join(QLatin1Char('\n'));
    QVERIFY(all.contains(QStringLiteral("QUILLMOOR")));
    QVERIFY(all.contains(QStringLiteral("Molvara")));
    // Contact details only at reserved example domains.
    QVERIFY(all.contains(QStringLiteral("@example.org")));
    QVERIFY(!all.contains(QStringLiteral(".com")));
    const QImage image = paintCard(design);
    QCOMPARE(image.size(), QSize(396, 594));
    const QColor ground = image.pixelColor(380, 580);
    QVERIFY(ground.blue() > ground.red() && ground.green() > ground.red()); // blue-green
}

void TestCards::sharpAtAHigherPixelRatio()
{
    const QImage image = paintCard(blockChart(Block::S), 2.0);
    QCOMPARE(image.size(), QSize(700, 1078));
    QCOMPARE(image.deviceIndependentSize(), QSizeF(350, 539));
}

void TestCards::picturesAtAnyScaleAreTheScaleOnePictureScaled_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<qreal>("scale"); // a screen's pixel ratio times its window's zoom
    for (const char* picture :
         {"s-block chart", "p-block chart", "d-block chart", "f-block chart", "About card", "splash image"})
        for (const qreal scale : {0.6, 0.75, 0.91, 1.0, 1.5, 1.75, 2.5})
            QTest::addRow("%s at %g", picture, scale) << QString::fromLatin1(picture) << scale;
}

// A window drawn smaller or larger shows its pictures as the scale-1 pictures shrunk or enlarged
// as a whole, text included, but painted for its pixels.
void TestCards::picturesAtAnyScaleAreTheScaleOnePictureScaled()
{
    QFETCH(QString, picture);
    QFETCH(qreal, scale);
    const QImage atScaleOne = paintedPicture(picture, 1.0);
    const QImage painted = paintedPicture(picture, scale);
    QCOMPARE(painted.devicePixelRatio(), scale);
    QCOMPARE(painted.size(),
             QSize(int(std::ceil(atScaleOne.width() * scale)), int(std::ceil(atScaleOne.height() * scale))));
    const test::Likeness like = test::likeness(painted, atScaleOne, scale);
    // Text cut off or left at its laid-out size differs by 15 on average, and by 200 or more in
    // its worst block; what differs here is the anti-aliasing and the hinting of small text.
    QVERIFY2(like.mean < 8 && like.worstBlock < 48, qPrintable(like.describe()));
    if (scale == 1.0)
        QCOMPARE(like.mean, 0.0);
}

void TestCards::panelsShowThePicturesFromTheirCorner()
{
    test::MainWindowFixture opened;
    QVERIFY(opened.openWindow());
    MainWindow& window = opened.window();
    const std::tuple<const char*, QRect, QSize> panels[] = {
        {"Picture1", QRect(40, 88, 353, 545), QSize(350, 539)},
        {"Picture2", QRect(40, 88, 353, 545), QSize(350, 539)},
        {"Picture3", QRect(40, 88, 353, 545), QSize(350, 539)},
        {"Picture4", QRect(32, 88, 353, 545), QSize(350, 539)},
        {"Picture5", QRect(16, 80, 393, 561), QSize(396, 594)}};
    for (const auto& [name, rect, pictureSize] : panels) {
        auto* panel = window.clientArea()->findChild<PicturePanel*>(name);
        QVERIFY(panel);
        QCOMPARE(panel->geometry(), rect);
        QCOMPARE(panel->picture().deviceIndependentSize().toSize(), pictureSize);
    }
    // The information panel lies over every picture panel.
    const QObjectList stacking = window.clientArea()->children();
    for (const char* name : {"Picture1", "Picture2", "Picture3", "Picture4", "Picture5"})
        QVERIFY(stacking.indexOf(window.clientArea()->findChild<QWidget*>("Frame1")) >
                stacking.indexOf(window.clientArea()->findChild<QWidget*>(name)));

    // Where a chart panel is larger than its picture, the panel's own colour shows.
    auto* chart = window.clientArea()->findChild<PicturePanel*>("Picture1");
    chart->show();
    const QImage grab = chart->grab().toImage();
    QCOMPARE(grab.pixelColor(351, 10), QApplication::palette().color(QPalette::Base));
    QCOMPARE(grab.pixelColor(10, 542), QApplication::palette().color(QPalette::Base));
    QCOMPARE(grab.pixelColor(3, 3), QColor(252, 245, 222));
}

void TestCards::storedPicturesAreWhatTheCodePaints_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QImage>("painted");
    QTest::addRow("splash image") << StoredSplashImage << splashImage(1.0);
    QTest::addRow("About card") << StoredAboutCard << paintCard(aboutCard(), 1.0);
}

void TestCards::storedPicturesAreWhatTheCodePaints()
{
    QFETCH(QString, name);
    QFETCH(QImage, painted);
    const QImage stored = storedPicture(qPrintable(name));
    QVERIFY(!stored.isNull());
    QCOMPARE(stored.format(), QImage::Format_RGB32);
    // Stored without margins of its corner's colour, placed back by its offset.
    QImage placed(painted.size(), QImage::Format_RGB32);
    placed.fill(painted.pixel(0, 0));
    QPainter(&placed).drawImage(stored.offset(), stored);
    QCOMPARE(placed, painted.convertToFormat(QImage::Format_RGB32));
    // At a ratio of 1 the program shows the stored picture; at another it paints its own.
    QCOMPARE(storedOrPainted(qPrintable(name), 1.0, [] { return QImage(); }), stored);
    QVERIFY(storedOrPainted(qPrintable(name), 2.0, [] { return QImage(); }).isNull());
}

// The first frame shows the opening texts as stored pictures of them; once it is on screen the
// labels take over, and nothing on the screen changes: each stored text is what its label paints.
void TestCards::splashWindowOpensWithItsTextsAsPictures()
{
    SplashWindow window;
    window.timer()->stop();
    QVERIFY(window.textsArePictured());
    QVERIFY(window.picturePanel()->hasStandIns());
    for (const SplashOpeningText& text : SplashOpeningTexts)
        QVERIFY2(window.findChild<QWidget*>(text.label)->isHidden(), text.label);
    const QImage firstFrame = window.grab().toImage();

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(!window.textsArePictured());
    QVERIFY(!window.isOpening());
    QVERIFY(!window.picturePanel()->hasStandIns());
    QCOMPARE(window.grab().toImage(), firstFrame);

    // Each label, drawn on the splash image, is its stored picture: a label whose text, font or
    // place changed needs the pictures painted again.
    for (const SplashOpeningText& text : SplashOpeningTexts) {
        const auto* label = window.findChild<QWidget*>(text.label);
        QVERIFY2(label->isVisible(), text.label);
        const QRect place(label->mapTo(&window, QPoint(0, 0)), label->size());
        QImage painted = withoutMargins(window.grab(place).toImage().convertToFormat(QImage::Format_RGB32));
        painted.setOffset(painted.offset() + place.topLeft());
        const QImage stored = storedPicture(text.stored);
        QCOMPARE(stored, painted);
        QCOMPARE(stored.offset(), painted.offset());
    }
}

void TestCards::outlinedTextIsOneShape_data()
{
    QTest::addColumn<OutlinePlace>("place");
    QTest::addRow("outline under the fill (the splash image)") << OutlinePlace::UnderFill;
    QTest::addRow("outline over the fill (the cards)") << OutlinePlace::OverFill;
}

// A glyph drawn as two overlapping contours, as Roboto Condensed 3 draws "L", "A" and "B": a bar
// across a bar, both turning the same way. Where they overlap there must be neither a hole nor
// an outline.
void TestCards::outlinedTextIsOneShape()
{
    QFETCH(OutlinePlace, place);
    QPainterPath cross;
    cross.addRect(25, 5, 10, 50);
    cross.addRect(5, 25, 50, 10);
    const QColor ground(Qt::white), fill(0, 200, 0), outline(Qt::black);
    QImage image(60, 60, QImage::Format_ARGB32);
    image.fill(ground);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintOutlinedText(painter, cross, fill, QPen(outline, 2), place);
    }
    // The overlap's middle, and the contours' edges inside the other bar.
    for (const QPoint inside :
         {QPoint(30, 30), QPoint(25, 30), QPoint(34, 30), QPoint(30, 25), QPoint(30, 34)})
        QVERIFY2(image.pixelColor(inside) == fill, qPrintable(QStringLiteral("%1,%2 is %3")
                                                                  .arg(inside.x())
                                                                  .arg(inside.y())
                                                                  .arg(image.pixelColor(inside).name())));
    // The outer edges keep their outline, and the bars' ends their fill.
    for (const QPoint edge : {QPoint(30, 4), QPoint(4, 30), QPoint(55, 30), QPoint(30, 55)})
        QCOMPARE(image.pixelColor(edge), outline);
    QCOMPARE(image.pixelColor(30, 10), fill);
    QCOMPARE(image.pixelColor(50, 30), fill);
    QCOMPARE(image.pixelColor(10, 10), ground);
}

MOLVARA_TEST_MAIN(TestCards)
#include "tst_cards.moc"
