// Run at several scale factors (QT_SCALE_FACTOR, set by the test's registration): edges are whole
// device pixels, equally thick on every side, and pictures are painted at the screen's ratio.
#include "artwork/pictures.h"
#include "catalogue/element_table.h"
#include "main_window_fixture.h"
#include "mainwindow/main_window.h"
#include "splash/splash_window.h"
#include "test_support.h"
#include "ui/client_area.h"
#include "ui/face_button.h"
#include "ui/frame_control.h"
#include "ui/line_control.h"
#include "ui/picture_panel.h"
#include "ui/twips.h"

#include <QScreen>
#include <cmath>
#include <memory>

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

// How many device pixels a widget of that many logical pixels paints, from its first pixel to the
// end of the edge on its last one.
int boxExtent(int logical)
{
    return qRound((logical - 1) * qApp->devicePixelRatio()) + edgeThickness();
}

const QColor FrameBorder(160, 160, 164);
const QColor Yellow(255, 255, 0);

// The main window as the screen shows it, in device pixels. A logical pixel of the window begins
// at the device pixel its position in the window rounds to; an edge is edgeThickness() pixels
// from there.
class WindowPixels
{
public:
    explicit WindowPixels(MainWindow& window)
        : m_image(window.grab().toImage()), m_ratio(window.devicePixelRatioF()),
          m_client(window.clientArea()->mapTo(&window, QPoint()))
    {
    }

    // Where a logical column or row of the client area begins.
    int x(int clientX) const { return qRound((m_client.x() + clientX) * m_ratio); }
    int y(int clientY) const { return qRound((m_client.y() + clientY) * m_ratio); }
    QColor at(int x, int y) const { return m_image.pixelColor(x, y); }
    QString describeAt(int x, int y) const
    {
        return QStringLiteral("(%1, %2) %3").arg(x).arg(y).arg(test::describe(at(x, y)));
    }

private:
    QImage m_image;
    qreal m_ratio;
    QPoint m_client;
};

// The first device pixel, going from `from` by `step`, that is not of the colour, and how many
// were: a run of the colour.
int runOf(const WindowPixels& pixels, QPoint from, QPoint step, const QColor& colour)
{
    int length = 0;
    for (QPoint p = from; pixels.at(p.x(), p.y()) == colour && length < 100; p += step)
        ++length;
    return length;
}

} // namespace

class TestScaledLook : public QObject, private test::MainWindowFixture
{
    Q_OBJECT

private slots:
    void cleanup();

    void focusMarkStandsOutOnEveryFace_data();
    void focusMarkStandsOutOnEveryFace();
    void bevelEdgesAreWholeDevicePixels();
    void barsAndLegsOfABracketAreEquallyThick();
    void frameBorderIsEquallyThickAllRound();
    void framesOfTheWindowAreClosedOnEverySide_data();
    void framesOfTheWindowAreClosedOnEverySide();
    void nothingBeneathTheInformationPanelShows_data();
    void nothingBeneathTheInformationPanelShows();
    void everySeamOfTheGridShowsItsBlackLineAndLightRing();
    void bracketsAreClosedAndEndWhereTheyShould_data();
    void bracketsAreClosedAndEndWhereTheyShould();
    void splashPictureIsPaintedAtTheScreensRatio();
    void largestShownPictureIsWhatTheLargestScreenShows();
};

void TestScaledLook::cleanup()
{
    closeWindow();
}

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
    const int middle = boxExtent(33) / 2;
    const QPoint rings[] = {{middle, inset},
                            {inset, middle},
                            {middle, boxExtent(33) - 1 - inset},
                            {boxExtent(33) - 1 - inset, middle}};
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
    QCOMPARE(image.width(), int(std::lround(33 * qApp->devicePixelRatio())));
    const int w = boxExtent(33);
    const int h = boxExtent(33);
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
    const int w = boxExtent(200);
    const int h = boxExtent(100);
    QCOMPARE(thickness(QPoint(0, h / 2), QPoint(1, 0)), edgeThickness());
    QCOMPARE(thickness(QPoint(w - 1, h / 2), QPoint(-1, 0)), edgeThickness());
    QCOMPARE(thickness(QPoint(w / 2, h - 1), QPoint(0, -1)), edgeThickness());
    QCOMPARE(thickness(QPoint(w - 10, 0), QPoint(0, 1)), edgeThickness());
}

void TestScaledLook::framesOfTheWindowAreClosedOnEverySide_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addRow("information panel") << "Frame1";
    QTest::addRow("legend") << "Frame2";
}

void TestScaledLook::framesOfTheWindowAreClosedOnEverySide()
{
    QFETCH(QString, frame);
    QVERIFY(openWindow());
    MainWindow* const window = m_window.get();
    auto* control = window->clientArea()->findChild<FrameControl*>(frame);
    QVERIFY(control);
    control->show();
    const WindowPixels pixels(*window);
    const int t = edgeThickness();
    const QRect box = control->geometry();
    const int left = pixels.x(box.left());
    const int top = pixels.y(box.top());
    const int right = pixels.x(box.right()); // where the last column begins
    const int bottom = pixels.y(box.bottom());

    // Each side, all along its length: exactly t pixels of the border colour, from the outside in.
    // The top is open under the caption at its left, so it is followed from the middle on.
    const auto across = [&](QPoint from, QPoint inwards, const char* side) {
        const int run = runOf(pixels, from, inwards, FrameBorder);
        QVERIFY2(run == t, qPrintable(QStringLiteral("%1 side at %2: %3 pixels")
                                          .arg(QLatin1String(side), pixels.describeAt(from.x(), from.y()))
                                          .arg(run)));
        const QPoint outside = from - inwards;
        QVERIFY2(pixels.at(outside.x(), outside.y()) != FrameBorder,
                 qPrintable(QLatin1String(side) + QLatin1String(" side doubled at ") +
                            pixels.describeAt(outside.x(), outside.y())));
    };
    for (int y = top + t; y < bottom && !QTest::currentTestFailed(); ++y) {
        across(QPoint(left, y), QPoint(1, 0), "left");
        across(QPoint(right + t - 1, y), QPoint(-1, 0), "right");
    }
    for (int x = pixels.x(box.left() + box.width() / 2); x < right && !QTest::currentTestFailed(); ++x)
        across(QPoint(x, top), QPoint(0, 1), "top");
    for (int x = left + t; x < right && !QTest::currentTestFailed(); ++x)
        across(QPoint(x, bottom + t - 1), QPoint(0, -1), "bottom");
    if (QTest::currentTestFailed())
        return;
    // The corners are closed.
    for (const QPoint corner :
         {QPoint(left, top), QPoint(right, top), QPoint(left, bottom), QPoint(right, bottom)})
        for (int dy = 0; dy < t; ++dy)
            for (int dx = 0; dx < t; ++dx)
                QVERIFY2(pixels.at(corner.x() + dx, corner.y() + dy) == FrameBorder,
                         qPrintable(pixels.describeAt(corner.x() + dx, corner.y() + dy)));
}

void TestScaledLook::nothingBeneathTheInformationPanelShows_data()
{
    QTest::addColumn<QString>("beneath");
    QTest::addRow("About card") << "Picture5"; // as wide as the panel
    QTest::addRow("s-block chart") << "Picture1";
    QTest::addRow("f-block chart") << "Picture4";
}

// An element's facts come up over the chart or card shown, which stays beneath: the window looks
// as if nothing were beneath, the slivers beyond the frame's edges included.
void TestScaledLook::nothingBeneathTheInformationPanelShows()
{
    QFETCH(QString, beneath);
    QVERIFY(openWindow());
    MainWindow* const window = m_window.get();
    QWidget* area = window->clientArea();
    for (auto* panel : area->findChildren<PicturePanel*>())
        panel->setVisible(panel->objectName() == beneath);
    auto* element = area->findChild<FaceButton*>(QStringLiteral("Command26"));
    QVERIFY(element);
    element->click();
    auto* frame = area->findChild<FrameControl*>(QStringLiteral("Frame1"));
    QVERIFY(frame->isVisible());
    const QImage over = window->grab().toImage();
    area->findChild<QWidget*>(beneath)->hide();
    const QImage overNothing = window->grab().toImage();
    QCOMPARE(over.size(), overNothing.size());
    int showing = 0;
    QPoint first;
    for (int y = 0; y < over.height(); ++y)
        for (int x = 0; x < over.width(); ++x)
            if (over.pixel(x, y) != overNothing.pixel(x, y) && showing++ == 0)
                first = QPoint(x, y);
    QVERIFY2(showing == 0,
             qPrintable(QStringLiteral("%1 shows at %2 pixels, the first at %3,%4: %5 where the "
                                       "window shows %6")
                            .arg(beneath)
                            .arg(showing)
                            .arg(first.x())
                            .arg(first.y())
                            .arg(test::describe(over.pixelColor(first)),
                                 test::describe(overNothing.pixelColor(first)))));
}

void TestScaledLook::everySeamOfTheGridShowsItsBlackLineAndLightRing()
{
    QVERIFY(openWindow());
    MainWindow* const window = m_window.get();
    QList<FaceButton*> grid;
    for (const ElementEntry& element : elementTable())
        grid << window->clientArea()->findChild<FaceButton*>(QString::fromUtf8(element.key));
    grid << window->clientArea()->findChild<FaceButton*>("Command68")
         << window->clientArea()->findChild<FaceButton*>("Command52");
    QVERIFY(!grid.contains(nullptr));
    const WindowPixels pixels(*window);
    const int t = edgeThickness();

    // Where two buttons overlap by their edge pixel, the one on top (left of or above the other)
    // shows its dark ring and its black edge, then the other's light ring begins: t pixels each,
    // all along the seam.
    int seams = 0;
    for (const FaceButton* a : grid) {
        for (const FaceButton* b : grid) {
            const QRect ra = a->geometry();
            const QRect rb = b->geometry();
            const bool beside = rb.left() == ra.right() && rb.top() == ra.top();
            const bool below = rb.top() == ra.bottom() && rb.left() == ra.left();
            if (!beside && !below)
                continue;
            ++seams;
            const QColor dark = a->faceColour().darker(160).toRgb();
            const QColor light = b->faceColour().lighter(140).toRgb();
            const QString seam =
                a->objectName() + (beside ? QLatin1String(" | ") : QLatin1String(" / ")) + b->objectName();
            // Along the seam: its line of black; across it, in the middle rows: dark, black, light.
            const int edge = beside ? pixels.x(ra.right()) : pixels.y(ra.bottom());
            const int from = beside ? pixels.y(ra.top()) : pixels.x(ra.left());
            const int to = beside ? pixels.y(ra.bottom()) + t : pixels.x(ra.right()) + t;
            const auto at = [&](int along, int across) {
                return beside ? pixels.at(across, along) : pixels.at(along, across);
            };
            const auto where = [&](int along, int across) {
                return seam + QLatin1Char(' ') +
                       (beside ? pixels.describeAt(across, along) : pixels.describeAt(along, across));
            };
            for (int along = from; along < to; ++along)
                for (int i = 0; i < t; ++i)
                    QVERIFY2(at(along, edge + i) == QColor(Qt::black), qPrintable(where(along, edge + i)));
            for (int along = from + 2 * t; along < to - 2 * t; ++along) {
                for (int i = 1; i <= t; ++i)
                    QVERIFY2(at(along, edge - i).rgb() == dark.rgb(),
                             qPrintable(where(along, edge - i) + test::describe(dark)));
                for (int i = 0; i < t; ++i)
                    QVERIFY2(at(along, edge + t + i).rgb() == light.rgb(),
                             qPrintable(where(along, edge + t + i) + test::describe(light)));
            }
        }
    }
    // Every neighbour in the rows (108 seams) and columns (87) of the grid, placeholders included.
    QCOMPARE(seams, 195);
}

void TestScaledLook::bracketsAreClosedAndEndWhereTheyShould_data()
{
    QTest::addColumn<QPoint>("corner"); // where the bar meets the first leg or the upright
    QTest::addColumn<QPoint>("barEnd");
    QTest::addColumn<QPoint>("legEnd"); // the free end of the legs, or the arms' ends
    QTest::addColumn<bool>("upright");  // the f-block bracket: an upright with two arms
    // The end points of the layout's lines, in twips.
    // clang-format off
    QTest::addRow("s-block") << QPoint( 6360, 1080) << QPoint( 7320, 1080) << QPoint(0, 1320) << false;
    QTest::addRow("p-block") << QPoint(12120,  960) << QPoint(15000,  960) << QPoint(0, 1200) << false;
    QTest::addRow("d-block") << QPoint( 7440, 2400) << QPoint(12000, 2400) << QPoint(0, 2640) << false;
    QTest::addRow("f-block") << QPoint( 7320, 5280) << QPoint( 7320, 6240) << QPoint(7560, 0) << true;
    // clang-format on
}

void TestScaledLook::bracketsAreClosedAndEndWhereTheyShould()
{
    QFETCH(QPoint, corner);
    QFETCH(QPoint, barEnd);
    QFETCH(QPoint, legEnd);
    QFETCH(bool, upright);
    QVERIFY(openWindow());
    MainWindow* const window = m_window.get();
    // In pixels of the client area, as the window is zoomed: at zoom 1 the s-block's legs end at
    // y 88, below a menu bar of 19 pixels at y 107 of the window.
    const auto pixel = [&](QPoint twips) { return twipsToPixels(twips.x(), twips.y(), window->zoom()); };
    corner = pixel(corner);
    barEnd = pixel(barEnd);
    legEnd = pixel(legEnd);
    const WindowPixels pixels(*window);
    const int t = edgeThickness();
    // The yellow pixels of one line: from its first end point through the edge on its last.
    const auto line = [&](QPoint from, QPoint to) {
        const QRect expected(QPoint(pixels.x(from.x()), pixels.y(from.y())),
                             QPoint(pixels.x(to.x()) + t - 1, pixels.y(to.y()) + t - 1));
        for (int y = expected.top(); y <= expected.bottom(); ++y)
            for (int x = expected.left(); x <= expected.right(); ++x)
                QVERIFY2(pixels.at(x, y) == Yellow, qPrintable(pixels.describeAt(x, y)));
        // Nothing of it past its far end: no overshoot.
        const QPoint past = from.y() == to.y() ? QPoint(expected.right() + 1, expected.top())
                                               : QPoint(expected.left(), expected.bottom() + 1);
        QVERIFY2(pixels.at(past.x(), past.y()) != Yellow, qPrintable(pixels.describeAt(past.x(), past.y())));
    };
    // The upright and its arms, or the bar and its legs down to their ends.
    const std::pair<QPoint, QPoint> lines[] = {
        {corner, barEnd},
        {corner, upright ? QPoint(legEnd.x(), corner.y()) : QPoint(corner.x(), legEnd.y())},
        {barEnd, upright ? QPoint(legEnd.x(), barEnd.y()) : QPoint(barEnd.x(), legEnd.y())}};
    for (const auto& [from, to] : lines) {
        line(from, to);
        if (QTest::currentTestFailed())
            return;
    }
    // Nothing of the bar or the upright before its start either.
    const QPoint before = upright ? QPoint(pixels.x(corner.x()), pixels.y(corner.y()) - 1)
                                  : QPoint(pixels.x(corner.x()) - 1, pixels.y(corner.y()));
    QVERIFY2(pixels.at(before.x(), before.y()) != Yellow,
             qPrintable(pixels.describeAt(before.x(), before.y())));
}

void TestScaledLook::splashPictureIsPaintedAtTheScreensRatio()
{
    // On a screen too small for it, the window and its picture are drawn smaller: the picture is
    // painted for as many device pixels as it then takes.
    SplashWindow splash;
    const qreal ratio = qApp->devicePixelRatio();
    const qreal scale = ratio * splash.zoom();
    const QImage painted = splashImage(scale);
    QVERIFY(qAbs(painted.deviceIndependentSize().width() - 1024) < 1);
    QVERIFY(qAbs(painted.deviceIndependentSize().height() - 768) < 1);
    QCOMPARE(painted.width(), int(std::ceil(1024 * scale)));

    // Where the outline meets the ground, a picture scaled up from fewer pixels repeats each
    // pixel over a block; one painted at this scale does not.
    const int block = std::max(2, int(std::round(scale)));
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
    // stored or painted, once the first frame has shown its texts.
    splash.show();
    QTRY_VERIFY(!splash.textsArePictured());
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

// A picture is drawn one logical pixel per picture pixel, times the window's zoom, so what a
// window can show of it is the largest screen's logical size over the zoom, however many device
// pixels the screen has: counted in device pixels, a ratio of 2 would keep four times as many.
void TestScaledLook::largestShownPictureIsWhatTheLargestScreenShows()
{
    QVERIFY(openWindow());
    const qreal zoom = m_window->zoom();
    QSize screen;
    for (const QScreen* each : QGuiApplication::screens())
        screen = screen.expandedTo(each->size());
    const QSize kept = m_window->clientArea()->largestShownPicture();
    // Drawn at the zoom, what is kept covers the largest screen, and a pixel less would not.
    const auto fits = [zoom](int pixels, int logical) {
        return pixels * zoom >= logical - 1e-3 && (pixels - 1) * zoom < logical - 1e-3;
    };
    const QString where = QStringLiteral("kept %1 x %2 at zoom %3 for a screen of %4 x %5 at ratio %6")
                              .arg(kept.width())
                              .arg(kept.height())
                              .arg(zoom)
                              .arg(screen.width())
                              .arg(screen.height())
                              .arg(m_window->devicePixelRatioF());
    QVERIFY2(fits(kept.width(), screen.width()), qPrintable(where));
    QVERIFY2(fits(kept.height(), screen.height()), qPrintable(where));
}

MOLVARA_TEST_MAIN(TestScaledLook)
#include "tst_scaled_look.moc"
