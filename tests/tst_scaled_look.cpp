// Run at several scale factors (QT_SCALE_FACTOR, set by the test's registration): edges are whole
// device pixels, equally thick on every side, and pictures are painted at the screen's ratio.
#include "artwork/pictures.h"
#include "splash/splash_window.h"
#include "test_support.h"
#include "ui/face_button.h"
#include "ui/frame_control.h"
#include "ui/line_control.h"
#include "ui/picture_panel.h"

#include <cmath>

using namespace molvara;

namespace {

qreal luminance(const QColor& colour)
{
    const auto linear = [](qreal c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The contrast ratio of two colours, as accessibility guidelines measure it (1 to 21).
qreal contrast(const QColor& a, const QColor& b)
{
    const qreal lighter = std::max(luminance(a), luminance(b));
    const qreal darker = std::min(luminance(a), luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// How many device pixels thick a one-pixel edge is at this scale.
int edgeThickness()
{
    return std::max(1, int(std::floor(qApp->devicePixelRatio())));
}

} // namespace

class TestScaledLook : public QObject
{
    Q_OBJECT

private slots:
    void focusMarkStandsOutOnEveryFace_data();
    void focusMarkStandsOutOnEveryFace();
    void bevelEdgesAreWholeDevicePixels();
    void barsAndLegsOfABracketAreEquallyThick();
    void frameBorderIsEquallyThickAllRound();
    void splashPictureIsPaintedAtTheScreensRatio();
};

void TestScaledLook::focusMarkStandsOutOnEveryFace_data()
{
    QTest::addColumn<QColor>("face");
    // clang-format off
    QTest::addRow("alkali metals")         << QColor(255, 0, 0);
    QTest::addRow("alkaline earth metals") << QColor(0, 192, 0);
    QTest::addRow("transition metals")     << QColor(0, 0, 255);
    QTest::addRow("other metals")          << QColor(0, 128, 128);
    QTest::addRow("other non-metals")      << QColor(255, 128, 0);
    QTest::addRow("halogens")              << QColor(128, 0, 0);
    QTest::addRow("noble gases")           << QColor(0, 255, 0);
    QTest::addRow("lanthanides")           << QColor(255, 255, 0);
    QTest::addRow("actinides")             << QColor(255, 192, 255);
    // clang-format on
}

void TestScaledLook::focusMarkStandsOutOnEveryFace()
{
    QFETCH(QColor, face);
    QWidget window;
    window.resize(60, 60);
    FaceButton button(face, &window);
    button.setGeometry(10, 10, 33, 33);
    FaceButton other(face, &window);
    other.setGeometry(10, 45, 10, 10);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other.setFocus();
    const QImage unfocused = button.grab().toImage();
    button.setFocus();
    const QImage focused = button.grab().toImage();

    // The mark lies just inside the bevel, on all four sides, where the face shows without focus.
    const int t = edgeThickness();
    const int inset = FaceButton::BevelWidth * t;
    const int middle = focused.width() / 2;
    const QPoint rings[] = {{middle, inset},
                            {inset, middle},
                            {middle, focused.height() - 1 - inset},
                            {focused.width() - 1 - inset, middle}};
    for (const QPoint& outer : rings) {
        const QPoint inwards = outer + QPoint(outer.x() == middle ? 0 : (outer.x() < middle ? t : -t),
                                              outer.y() == middle ? 0 : (outer.y() < middle ? t : -t));
        QCOMPARE(test::describe(unfocused.pixelColor(outer)), test::describe(face));
        const QColor first = focused.pixelColor(outer);
        const QColor second = focused.pixelColor(inwards);
        const qreal best = std::max(contrast(first, face), contrast(second, face));
        QVERIFY2(best >= 3.0,
                 qPrintable(QStringLiteral("%1 and %2 on %3: %4:1")
                                .arg(test::describe(first), test::describe(second), test::describe(face))
                                .arg(best)));
        // Against the dark window ground too.
        QVERIFY(std::max(contrast(first, Qt::black), contrast(second, Qt::black)) >= 3.0);
    }
}

void TestScaledLook::bevelEdgesAreWholeDevicePixels()
{
    const QColor face(0, 0, 255);
    FaceButton button(face);
    button.resize(33, 33);
    const QImage image = button.grab().toImage();
    const int t = edgeThickness();
    const int w = image.width();
    const int h = image.height();
    QCOMPARE(w, int(std::lround(33 * qApp->devicePixelRatio())));
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    for (int i = 0; i < t; ++i) {
        // The outer edge: white along the top and left, black along the bottom and right.
        QCOMPARE(test::describe(image.pixelColor(w / 2, i)), test::describe(white));
        QCOMPARE(test::describe(image.pixelColor(i, h / 2)), test::describe(white));
        QCOMPARE(test::describe(image.pixelColor(w / 2, h - 1 - i)), test::describe(black));
        QCOMPARE(test::describe(image.pixelColor(w - 1 - i, h / 2)), test::describe(black));
        // The inner edge, in the face's own lighter and darker shades.
        QCOMPARE(test::describe(image.pixelColor(w / 2, t + i)), test::describe(face.lighter(140)));
        QCOMPARE(test::describe(image.pixelColor(w - 1 - t - i, h / 2)), test::describe(face.darker(160)));
    }
    // The face itself begins right after them, on every side.
    QCOMPARE(test::describe(image.pixelColor(2 * t, 2 * t)), test::describe(face));
    QCOMPARE(test::describe(image.pixelColor(w - 1 - 2 * t, h - 1 - 2 * t)), test::describe(face));
}

void TestScaledLook::barsAndLegsOfABracketAreEquallyThick()
{
    QWidget container;
    container.resize(100, 100);
    container.setAutoFillBackground(true);
    QPalette black = container.palette();
    black.setColor(QPalette::Window, Qt::black);
    container.setPalette(black);
    new LineControl(QPoint(10, 37), QPoint(90, 37), Qt::yellow, &container); // a bar
    new LineControl(QPoint(10, 37), QPoint(10, 87), Qt::yellow, &container); // a leg
    const QImage image = container.grab().toImage();
    const auto run = [&](QPoint from, QPoint step) {
        int length = 0;
        for (QPoint p = from; image.rect().contains(p); p += step) {
            if (image.pixelColor(p) == QColor(Qt::yellow))
                ++length;
            else if (length > 0)
                break;
        }
        return length;
    };
    const qreal ratio = qApp->devicePixelRatio();
    const int barThickness = run(QPoint(int(50 * ratio), 0), QPoint(0, 1));
    const int legThickness = run(QPoint(0, int(60 * ratio)), QPoint(1, 0));
    QCOMPARE(barThickness, edgeThickness());
    QCOMPARE(legThickness, edgeThickness());
}

void TestScaledLook::frameBorderIsEquallyThickAllRound()
{
    FrameControl frame(QStringLiteral("Key wards"), Qt::black, Qt::green);
    frame.resize(200, 100);
    const QImage image = frame.grab().toImage();
    const QColor border(160, 160, 164);
    const auto thickness = [&](QPoint from, QPoint step) {
        int length = 0;
        for (QPoint p = from; image.rect().contains(p) && image.pixelColor(p) == border; p += step)
            ++length;
        return length;
    };
    const int w = image.width();
    const int h = image.height();
    QCOMPARE(thickness(QPoint(0, h / 2), QPoint(1, 0)), edgeThickness());
    QCOMPARE(thickness(QPoint(w - 1, h / 2), QPoint(-1, 0)), edgeThickness());
    QCOMPARE(thickness(QPoint(w / 2, h - 1), QPoint(0, -1)), edgeThickness());
    QCOMPARE(thickness(QPoint(w - 10, 0), QPoint(0, 1)), edgeThickness());
}

void TestScaledLook::splashPictureIsPaintedAtTheScreensRatio()
{
    const qreal ratio = qApp->devicePixelRatio();
    const QImage painted = splashImage(ratio);
    QCOMPARE(painted.deviceIndependentSize().toSize(), QSize(1024, 768));
    QCOMPARE(painted.width(), int(std::ceil(1024 * ratio)));

    // Where the outline meets the ground, a picture scaled up from fewer pixels repeats each
    // pixel over a block; one painted at this ratio does not.
    const int block = std::max(2, int(std::round(ratio)));
    int mixedBlocks = 0;
    for (int y = 0; y + block <= painted.height(); y += block)
        for (int x = 0; x + block <= painted.width(); x += block) {
            const QRgb corner = painted.pixel(x, y);
            bool mixed = false;
            for (int dy = 0; dy < block && !mixed; ++dy)
                for (int dx = 0; dx < block && !mixed; ++dx)
                    mixed = painted.pixel(x + dx, y + dy) != corner;
            mixedBlocks += mixed;
        }
    QVERIFY2(mixedBlocks > 1000, qPrintable(QString::number(mixedBlocks)));

    // The splash window's picture panel (its labels left out) shows exactly that, pixel for pixel,
    // stored or painted.
    SplashWindow splash;
    QImage shown(splash.picturePanel()->size() * ratio, QImage::Format_RGB32);
    shown.setDevicePixelRatio(ratio);
    splash.picturePanel()->render(&shown, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QImage expected = painted.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            differing += shown.pixel(x, y) != expected.pixel(x, y);
    QCOMPARE(differing, 0);
}

MOLVARA_TEST_MAIN(TestScaledLook)
#include "tst_scaled_look.moc"
