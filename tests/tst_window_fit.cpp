// Both windows on screens of many sizes and scales. A screen's size and scale are fixed when a
// program starts, so each case runs this same test program again, on an offscreen screen of that
// size (a configuration file) and at that scale (QT_SCALE_FACTOR), where it opens both windows and
// checks them (TestWindowsOnThisScreen).
#include "artwork/pictures.h"
#include "main_window_fixture.h"
#include "mainwindow/main_window.h"
#include "picture_likeness.h"
#include "splash/splash_window.h"
#include "test_support.h"
#include "ui/client_area.h"
#include "ui/picture_panel.h"
#include "ui/window_fit.h"

#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <cmath>
#include <functional>

using namespace molvara;

namespace {

// Which windows the case expects as laid out, the splash window and the main window ("10": the
// splash window alone), told to the program that runs it.
const char* const LaidOutVariable = "MOLVARA_TEST_WINDOWS_AS_LAID_OUT";
// The menu bar's font size in points, where the case gives it another font than the machine's
// default: what a font set whose sans-serif is taller or wider than this machine's would do.
const char* const MenuBarPointsVariable = "MOLVARA_TEST_MENU_BAR_POINTS";

// A title bar as tall as the usual Linux desktops draw it, or taller.
constexpr int TitleBar = 40;

const QSize SplashLaidOut(1041, 769);
const QSize MainClientLaidOut(1016, 692);

// Every control of a window, wherever it lies: the window's own descendants with a name.
QList<QWidget*> controlsOf(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* child : window->findChildren<QWidget*>())
        if (!child->isWindow() && !child->objectName().isEmpty() &&
            !child->objectName().startsWith(QLatin1String("qt_")))
            controls << child;
    return controls;
}

} // namespace

// Run once per case, by TestWindowFit, on the screen of the case.
class TestWindowsOnThisScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void splashWindowFits();
    void mainWindowFits();
    // Where the case has a second screen.
    void windowsKeepTheirSize();
    void windowsFollowTheirScreen();

private:
    void looksAsAtScaleOne(SplashWindow& splash);
    void looksAsAtScaleOne(MainWindow& window);
    void fitsWithRoomForATitleBar(QWidget& window) { fitsWithRoomForATitleBar(window, m_available, true); }
    void fitsWithRoomForATitleBar(QWidget& window, const QRect& available, bool centred);
    void keepsItsSize(QWidget& window);
    void followsItsScreen(QWidget& window, std::function<qreal()> zoom, QSize laidOut);
    void everyControlLiesInside(QWidget& window, const QStringList& reachingOut);

    bool m_splashAsLaidOut = false;
    bool m_mainAsLaidOut = false;
    QRect m_available;
};

void TestWindowsOnThisScreen::initTestCase()
{
    const QString laidOut = qEnvironmentVariable(LaidOutVariable);
    m_splashAsLaidOut = laidOut.startsWith(QLatin1Char('1'));
    m_mainAsLaidOut = laidOut.endsWith(QLatin1Char('1'));
    m_available = QGuiApplication::primaryScreen()->availableGeometry();
    qInfo("available %d,%d %dx%d at a ratio of %g", m_available.x(), m_available.y(), m_available.width(),
          m_available.height(), qApp->devicePixelRatio());
}

void TestWindowsOnThisScreen::fitsWithRoomForATitleBar(QWidget& window, const QRect& available, bool centred)
{
    // The offscreen platform's frame is a thin border; a window manager puts a title bar above
    // the window where it was placed, in place of that border.
    const QRect frame = window.frameGeometry();
    const QRect framed(QPoint(frame.left(), window.geometry().top() - TitleBar), frame.bottomRight());
    QVERIFY2(available.contains(framed),
             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5, with a title bar %6 high")
                            .arg(window.windowTitle().trimmed())
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(framed.height())));
    if (!centred)
        return;
    // In the middle across, and no more room above the title bar than below the window, give or
    // take the rounding and a border a pixel thinner than the room kept for it.
    QVERIFY2(
        qAbs(frame.center().x() - available.center().x()) <= 1,
        qPrintable(
            QStringLiteral("centre %1, the area's %2").arg(frame.center().x()).arg(available.center().x())));
    const int above = framed.top() - available.top();
    const int below = available.bottom() - framed.bottom();
    QVERIFY2(qAbs(above - below) <= 2,
             qPrintable(QStringLiteral("%1 above, %2 below").arg(above).arg(below)));
}

void TestWindowsOnThisScreen::everyControlLiesInside(QWidget& window, const QStringList& reachingOut)
{
    const QList<QWidget*> controls = controlsOf(&window);
    QVERIFY(controls.size() > 8);
    for (QWidget* control : controls) {
        if (reachingOut.contains(control->objectName()))
            continue;
        const QRect inWindow(control->mapTo(&window, QPoint()), control->size());
        QVERIFY2(window.rect().contains(inWindow),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in a window of %6x%7")
                                .arg(control->objectName())
                                .arg(inWindow.x())
                                .arg(inWindow.y())
                                .arg(inWindow.width())
                                .arg(inWindow.height())
                                .arg(window.width())
                                .arg(window.height())));
    }
}

void TestWindowsOnThisScreen::splashWindowFits()
{
    SplashWindow splash;
    // The opening texts stay, for the window to be compared with them.
    splash.timer()->stop();
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    fitsWithRoomForATitleBar(splash);
    everyControlLiesInside(splash, {});
    if (m_splashAsLaidOut)
        QCOMPARE(splash.size(), SplashLaidOut);
    else
        QVERIFY(splash.width() < SplashLaidOut.width() && splash.height() < SplashLaidOut.height());

    // Uniformly smaller: the maker's name keeps its place and size in proportion to the window.
    const qreal zoom = qreal(splash.height()) / SplashLaidOut.height();
    QWidget* maker = splash.findChild<QWidget*>("Label1");
    QVERIFY(qAbs(maker->x() - 200 * zoom) <= 1);
    QVERIFY(qAbs(maker->y() - 560 * zoom) <= 1);
    QVERIFY(qAbs(maker->font().pointSizeF() / 27.75 - zoom) < 0.002);

    // The picture scales with the window, painted for the screen's pixels.
    const QImage picture = splash.picturePanel()->picture();
    const qreal ratio = splash.devicePixelRatioF();
    QCOMPARE(picture.devicePixelRatio(), ratio);
    // (At a ratio and a zoom of 1 it is the stored picture, kept without its black margins.)
    if (!m_splashAsLaidOut || ratio != 1.0) {
        QVERIFY2(qAbs(picture.deviceIndependentSize().width() - 1024 * zoom) <= 2,
                 qPrintable(QString::number(picture.deviceIndependentSize().width())));
        QCOMPARE(picture.width(), int(std::ceil(1024 * zoom * ratio)));
    }
    looksAsAtScaleOne(splash);
}

void TestWindowsOnThisScreen::mainWindowFits()
{
    test::MainWindowFixture opened;
    QVERIFY(opened.openWindow());
    MainWindow& window = opened.window();
    fitsWithRoomForATitleBar(window);
    // Line13 runs on below the client area by design, where the window cuts it off.
    everyControlLiesInside(window, {QStringLiteral("Line13")});
    QCOMPARE(window.height(), window.menuBar()->height() + window.clientArea()->height());
    if (m_mainAsLaidOut) {
        QCOMPARE(window.zoom(), 1.0);
        QCOMPARE(window.clientArea()->size(), MainClientLaidOut);
    } else {
        QVERIFY(window.zoom() < 1.0);
        QVERIFY(qAbs(window.clientArea()->width() - MainClientLaidOut.width() * window.zoom()) <= 1);
        QVERIFY(qAbs(window.clientArea()->height() - MainClientLaidOut.height() * window.zoom()) <= 1);
    }
    // The About card shown as it opens takes the zoom too, and so does a background picture.
    const auto* about = window.clientArea()->findChild<PicturePanel*>("Picture5");
    QVERIFY(qAbs(about->picture().deviceIndependentSize().width() - 396 * window.zoom()) <= 2);
    QImage red(200, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    window.clientArea()->setBackgroundPicture(red);
    const QImage shown = window.clientArea()->grab().toImage();
    const qreal ratio = window.devicePixelRatioF();
    const int edge = int(200 * window.zoom() * ratio);
    QCOMPARE(shown.pixelColor(edge - 2, 2), QColor(Qt::red));
    QVERIFY(shown.pixelColor(edge + 2, 2) != QColor(Qt::red));
    window.clientArea()->setBackgroundPicture(QImage());
    looksAsAtScaleOne(window);
}

// The splash window with the texts it opens with, its picture and its labels as the screen shows
// them, is the window as laid out, shrunk or enlarged as a whole.
void TestWindowsOnThisScreen::looksAsAtScaleOne(SplashWindow& splash)
{
    QTRY_VERIFY(!splash.isOpening());
    const QImage shown = splash.picturePanel()->grab().toImage();

    // As laid out: the stored picture and the stored texts, each at its place, on black.
    QImage laidOut(SplashLaidOut, QImage::Format_RGB32);
    laidOut.fill(Qt::black);
    {
        QPainter painter(&laidOut);
        for (const char* name : {StoredSplashImage, StoredSplashMakerName, StoredSplashSkipHint}) {
            const QImage stored = storedPicture(name);
            QVERIFY(!stored.isNull());
            painter.drawImage(stored.offset(), stored);
        }
    }
    const qreal scale = splash.devicePixelRatioF() * splash.zoom();
    const test::Likeness like = test::likeness(shown, laidOut, scale);
    // The labels draw their texts in fonts of the zoomed size, hinted for it: a stem a pixel off in
    // a block of bright red on black is up to 80 off. Text missing or of its laid-out size is more.
    QVERIFY2(like.mean < 2 && like.worstBlock < 100,
             qPrintable(QStringLiteral("at %1: %2").arg(scale).arg(like.describe())));
}

// The About card, which the main window shows as it opens, is the laid-out card shrunk or
// enlarged, its texts whole and in their places.
void TestWindowsOnThisScreen::looksAsAtScaleOne(MainWindow& window)
{
    auto* about = window.clientArea()->findChild<PicturePanel*>("Picture5");
    QVERIFY(about->isVisible());
    const QImage shown = about->grab().toImage();
    // The part of the card its panel shows as laid out.
    const QImage laidOut = storedPicture(StoredAboutCard).copy(0, 0, 393, 561);
    QVERIFY(!laidOut.isNull());
    const qreal scale = window.devicePixelRatioF() * window.zoom();
    const test::Likeness like = test::likeness(shown, laidOut, scale);
    QVERIFY2(like.mean < 5 && like.worstBlock < 48,
             qPrintable(QStringLiteral("at %1: %2").arg(scale).arg(like.describe())));
}

// The window's size is the one its zoom gives it, and all the window manager is told it may have.
void TestWindowsOnThisScreen::keepsItsSize(QWidget& window)
{
    QCOMPARE(window.minimumSize(), window.size());
    QCOMPARE(window.maximumSize(), window.size());
    QCOMPARE(window.windowHandle()->minimumSize(), window.size());
    QCOMPARE(window.windowHandle()->maximumSize(), window.size());
}

void TestWindowsOnThisScreen::windowsKeepTheirSize()
{
    SplashWindow splash;
    test::MainWindowFixture made;
    MainWindow& main = made.makeWindow();
    for (QWidget* window : {static_cast<QWidget*>(&splash), static_cast<QWidget*>(&main)}) {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect placed = window->geometry();
        keepsItsSize(*window);
        // Asked to, as a window manager's buttons or a keyboard shortcut would ask.
        window->setWindowState(Qt::WindowMaximized);
        QTRY_COMPARE(window->windowState(), Qt::WindowNoState);
        QTRY_COMPARE(window->geometry(), placed);
        window->setWindowState(Qt::WindowFullScreen);
        QTRY_COMPARE(window->windowState(), Qt::WindowNoState);
        QTRY_COMPARE(window->geometry(), placed);
        keepsItsSize(*window);
    }
}

// Moved to the other screen, the window is drawn at the zoom that fits that screen, stands
// whole inside it, and keeps its new size; moved back, it is as it was.
void TestWindowsOnThisScreen::followsItsScreen(QWidget& window, std::function<qreal()> zoom, QSize laidOut)
{
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QScreen* first = window.screen();
    QScreen* second = QGuiApplication::screens().at(first == QGuiApplication::screens().at(0) ? 1 : 0);
    const QSize before = window.size();
    const qreal zoomBefore = zoom();
    // Its corner a little inside the other screen: as laid out, it would run off that screen.
    window.move(second->availableGeometry().topLeft() + QPoint(100, 100));
    QTRY_COMPARE(window.screen(), second);
    QTRY_VERIFY(zoom() < zoomBefore);
    // Drawn smaller as a whole: the client area has the zoom's share of its laid-out width.
    QTRY_VERIFY(qAbs(window.width() - laidOut.width() * zoom()) <= 1);
    qInfo("%s on %s: zoom %g, %dx%d at %d,%d, ratio %g", qPrintable(window.windowTitle().trimmed()),
          qPrintable(second->name()), zoom(), window.width(), window.height(), window.x(), window.y(),
          window.devicePixelRatioF());
    QCOMPARE(window.devicePixelRatioF(), second->devicePixelRatio());
    keepsItsSize(window);
    fitsWithRoomForATitleBar(window, second->availableGeometry(), false);
    everyControlLiesInside(window, {QStringLiteral("Line13")});
    window.move(first->availableGeometry().topLeft() + QPoint(100, 100));
    QTRY_COMPARE(window.screen(), first);
    QTRY_COMPARE(zoom(), zoomBefore);
    QTRY_COMPARE(window.size(), before);
    keepsItsSize(window);
}

void TestWindowsOnThisScreen::windowsFollowTheirScreen()
{
    if (QGuiApplication::screens().size() < 2)
        QSKIP("one screen");
    SplashWindow splash;
    followsItsScreen(
        splash, [&splash] { return splash.zoom(); }, SplashLaidOut);
    test::MainWindowFixture made;
    MainWindow& main = made.makeWindow();
    followsItsScreen(
        main, [&main] { return main.zoom(); }, MainClientLaidOut);
    QCOMPARE(main.clientArea()->height(), main.height() - main.menuBar()->height());
    // Back on a screen at 100 %: the About card is painted at its window's ratio, not at the
    // largest screen's.
    const auto* about = main.clientArea()->findChild<PicturePanel*>("Picture5");
    QCOMPARE(about->picture().devicePixelRatio(), main.devicePixelRatioF());
}

// Runs TestWindowsOnThisScreen on each screen of its table.
class TestWindowFit : public QObject
{
    Q_OBJECT

private slots:
    void zoomIsOneWhereTheWindowFits();
    void placement_data();
    void placement();
    void windowsFitTheirScreen_data();
    void windowsFitTheirScreen();
    void windowsFollowTheirScreen();

private:
    // Runs TestWindowsOnThisScreen's functions on the screens of an offscreen configuration.
    void runOnScreens(const QString& screens, qreal scale, const QString& asLaidOut, int menuBarPoints,
                      const QStringList& functions);
};

void TestWindowFit::zoomIsOneWhereTheWindowFits()
{
    const QSize laidOut(1000, 700);
    const QSize menuBar(0, 20);
    // Exactly enough: the window, its menu bar and room for a frame.
    const QRect enough(0, 0, 1000 + 4, 700 + 20 + 42);
    QCOMPARE(zoomToFit(laidOut, menuBar, enough), 1.0);
    QCOMPARE(zoomToFit(laidOut, menuBar, enough.adjusted(0, 0, 500, 500)), 1.0);
    // One pixel short in either direction is too small.
    QVERIFY(zoomToFit(laidOut, menuBar, enough.adjusted(0, 0, -1, 0)) < 1.0);
    QVERIFY(zoomToFit(laidOut, menuBar, enough.adjusted(0, 0, 0, -1)) < 1.0);
    // The menu bar keeps its height: the client area alone shrinks, by the tighter direction.
    QCOMPARE(zoomToFit(laidOut, menuBar, QRect(0, 0, 2000, 350 + 20 + 42)), 0.5);
    // No screen known: as laid out.
    QCOMPARE(zoomToFit(laidOut, menuBar, QRect()), 1.0);
}

// Where a window goes: centred with its frame, or moved back inside an area it runs off.
void TestWindowFit::placement_data()
{
    QTest::addColumn<QRect>("window"); // its size, and for keptInside its place
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("centred");
    QTest::addColumn<QRect>("kept");    // none: not asked
    const QRect area(0, 32, 1366, 696); // a laptop's screen without its two panels
    // clang-format off
    // Room for the usual frame: 40 above, 2 on the other sides; 1000 + 4 across leaves 362.
    QTest::addRow("the usual frame") << QRect(0, 0, 1000, 600) << area << WindowFrameRoom
                                     << QRect(183, 32 + 27 + 40, 1000, 600) << QRect(2, 72, 1000, 600);
    // Openbox's: a title bar of 20, borders of 1.
    QTest::addRow("a thinner frame") << QRect(0, 0, 1000, 600) << area << QMargins(1, 20, 1, 1)
                                     << QRect(183, 32 + 37 + 20, 1000, 600) << QRect();
    // Too large: the title bar stays on the screen, at the area's top-left.
    QTest::addRow("too large") << QRect(0, 0, 1500, 800) << area << WindowFrameRoom
                               << QRect(2, 72, 1500, 800) << QRect(2, 72, 1500, 800);
    // Running off the right and the bottom of an area right of another screen: moved just inside.
    QTest::addRow("running off") << QRect(3500, 900, 600, 400) << QRect(1920, 0, 1920, 1080) << WindowFrameRoom
                                 << QRect(2580, 359, 600, 400) << QRect(3238, 678, 600, 400);
    QTest::addRow("inside already") << QRect(2000, 100, 600, 400) << QRect(1920, 0, 1920, 1080) << WindowFrameRoom
                                    << QRect(2580, 359, 600, 400) << QRect(2000, 100, 600, 400);
    // clang-format on
}

void TestWindowFit::placement()
{
    QFETCH(QRect, window);
    QFETCH(QRect, available);
    QFETCH(QMargins, frame);
    QFETCH(QRect, centred);
    QFETCH(QRect, kept);
    QCOMPARE(centredGeometry(window.size(), available, frame), centred);
    // (Kept inside with room for the usual frame.)
    if (kept.isValid())
        QCOMPARE(keptInside(window, available), kept);
}

void TestWindowFit::windowsFitTheirScreen_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<QString>("asLaidOut"); // the splash window, the main window
    QTest::addColumn<int>("menuBarPoints"); // 0: the default font
    // clang-format off
    QTest::addRow("1920 x 1080")            << QRect(0, 0, 1920, 1080) << 1.0  << "11" << 0;
    QTest::addRow("1920 x 1080 at 125 %%")   << QRect(0, 0, 1920, 1080) << 1.25 << "11" << 0;
    QTest::addRow("1920 x 1080 at 150 %%")   << QRect(0, 0, 1920, 1080) << 1.5  << "00" << 0;
    QTest::addRow("1920 x 1080 at 175 %%")   << QRect(0, 0, 1920, 1080) << 1.75 << "00" << 0;
    QTest::addRow("1920 x 1080 at 200 %%")   << QRect(0, 0, 1920, 1080) << 2.0  << "00" << 0;
    QTest::addRow("2560 x 1440 at 200 %%")   << QRect(0, 0, 2560, 1440) << 2.0  << "00" << 0;
    QTest::addRow("3840 x 2160 at 300 %%")   << QRect(0, 0, 3840, 2160) << 3.0  << "00" << 0;
    QTest::addRow("3840 x 2160 at 150 %%")   << QRect(0, 0, 3840, 2160) << 1.5  << "11" << 0;
    // A desktop panel of 27 pixels takes its height from the available area.
    QTest::addRow("1366 x 768 with a panel") << QRect(0, 0, 1366, 741) << 1.0  << "00" << 0;
    QTest::addRow("1280 x 1024")            << QRect(0, 0, 1280, 1024) << 1.0  << "11" << 0;
    QTest::addRow("1280 x 800")             << QRect(0, 0, 1280, 800)  << 1.0  << "01" << 0;
    QTest::addRow("1024 x 768")             << QRect(0, 0, 1024, 768)  << 1.0  << "01" << 0;
    QTest::addRow("800 x 600")              << QRect(0, 0, 800, 600)   << 1.0  << "00" << 0;
    // Laptops with a desktop's panels of 32 pixels at the top and 40 at the bottom.
    QTest::addRow("1024 x 600 with two panels") << QRect(0, 32, 1024, 528) << 1.0 << "00" << 0;
    QTest::addRow("1280 x 720 with two panels") << QRect(0, 32, 1280, 648) << 1.0 << "00" << 0;
    QTest::addRow("1366 x 768 with two panels") << QRect(0, 32, 1366, 696) << 1.0 << "00" << 0;
    QTest::addRow("right of another screen at 150 %%") << QRect(1920, 0, 1920, 1080) << 1.5 << "00" << 0;
    // A menu bar in a taller font (Noto Sans is 4 pixels taller at 175 % than DejaVu Sans) and
    // one in a much larger font, also wider than the client area at that zoom.
    QTest::addRow("1920 x 1080 at 175 %% with a taller menu bar") << QRect(0, 0, 1920, 1080) << 1.75 << "00" << 11;
    QTest::addRow("1366 x 768 with a panel and a large menu bar") << QRect(0, 0, 1366, 741) << 1.0 << "00" << 40;
    QTest::addRow("800 x 600 at 125 %% with a large menu bar") << QRect(0, 0, 800, 600) << 1.25 << "00" << 30;
    // clang-format on
}

void TestWindowFit::windowsFitTheirScreen()
{
    QFETCH(QRect, screen);
    QFETCH(qreal, scale);
    QFETCH(QString, asLaidOut);
    QFETCH(int, menuBarPoints);
    runOnScreens(QStringLiteral(R"({"screens": [{"name": "case", "x": %1, "y": %2, "width": %3, )"
                                R"("height": %4, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}]})")
                     .arg(screen.x())
                     .arg(screen.y())
                     .arg(screen.width())
                     .arg(screen.height()),
                 scale, asLaidOut, menuBarPoints,
                 {QStringLiteral("splashWindowFits"), QStringLiteral("mainWindowFits")});
}

// A screen at 100 % and, right of it, one of the same size at 200 % (as a desktop's own scale
// factor sets it), on which neither window fits as laid out.
void TestWindowFit::windowsFollowTheirScreen()
{
    runOnScreens(
        QStringLiteral(
            R"({"screens": [{"name": "A", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96, )"
            R"("logicalBaseDpi": 96, "dpr": 1.0}, {"name": "B", "x": 1920, "y": 0, "width": 1920, )"
            R"("height": 1080, "logicalDpi": 192, "logicalBaseDpi": 96, "dpr": 1.0}]})"),
        1.0, QStringLiteral("11"), 0,
        {QStringLiteral("windowsKeepTheirSize"), QStringLiteral("windowsFollowTheirScreen")});
}

void TestWindowFit::runOnScreens(const QString& screens, qreal scale, const QString& asLaidOut,
                                 int menuBarPoints, const QStringList& functions)
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile configuration(folder.filePath(QStringLiteral("screen.json")));
    QVERIFY(configuration.open(QIODevice::WriteOnly));
    configuration.write(screens.toUtf8());
    configuration.close();

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + configuration.fileName());
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    environment.insert(QString::fromLatin1(LaidOutVariable), asLaidOut);
    if (menuBarPoints > 0)
        environment.insert(QString::fromLatin1(MenuBarPointsVariable), QString::number(menuBarPoints));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(), functions);
    QVERIFY(program.waitForFinished(60000));
    const QByteArray output = program.readAll();
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, output.constData());
    if (qEnvironmentVariableIsSet("MOLVARA_TEST_VERBOSE"))
        qInfo("%s", output.constData());
}

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    molvara::MolvaraApplication::prepareLook();
    if (qEnvironmentVariableIsSet(LaidOutVariable)) {
        if (const int points = qEnvironmentVariableIntValue(MenuBarPointsVariable); points > 0) {
            QFont menuBarFont = QApplication::font("QMenuBar");
            menuBarFont.setPointSize(points);
            QApplication::setFont(menuBarFont, "QMenuBar");
        }
        TestWindowsOnThisScreen onThisScreen;
        return QTest::qExec(&onThisScreen, argc, argv);
    }
    TestWindowFit fit;
    return QTest::qExec(&fit, argc, argv);
}

#include "tst_window_fit.moc"
