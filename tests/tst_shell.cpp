/*
 * Tests a Shell that opens a splash window and later hands over to a main window, driving both
 * through simulated keys, clicks, close requests and splash ticks. Each test gets a freshly
 * started Shell with scripted message boxes and choosers, and a quit callback that only counts
 * calls in m_quits. Tests call onSplashTick directly instead of waiting on the timer. EventWitness
 * filters record one window's state at the moment another window gets an event, which is how the
 * tests check the order of hide and show during a hand-over.
 */
#include "app/shell.h"
#include "mainwindow/main_window.h"
#include "scripted_dialogs.h"
#include "splash/splash_window.h"
#include "test_support.h"
#include "ui/picture_panel.h"

#include <QCloseEvent>
#include <QLabel>
#include <QTimer>
#include <memory>

using namespace molvara;

namespace {

// Records what another window looked like at the moment a watched window got an event.
class EventWitness : public QObject
{
public:
    // Stores the event type to watch and the callback, which runs for every event of that type
    // reaching any object the witness is installed on.
    EventWitness(QEvent::Type type, std::function<void(QEvent*)> onEvent)
        : m_type(type), m_onEvent(std::move(onEvent))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            m_onEvent(event);
        // Returning false lets the event go on to the watched window, so the witness only observes
        // and never changes behaviour.
        return false;
    }

private:
    QEvent::Type m_type;
    std::function<void(QEvent*)> m_onEvent;
};

// Runs pending deleteLater() requests at once, for every receiver, so a QPointer shows a deferred
// deletion without spinning an event loop.
void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Every slot runs between init and cleanup, so each test starts from a shell whose splash is
// showing and has not yet ticked.
class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithTheSplashWindowAlone();
    void theSplashIconIsThereForTheFirstFrameButOnX11();
    void theSplashWindowLeavesItsDeletionToItsOwner();
    void enterShowsTheMainWindowThenDestroysTheSplash();
    void enterMidCycleStopsTheAnimationForGood();
    void escapeEndsWithoutAMainWindow();
    void closingTheSplashWindowEndsTheProgram_data();
    void closingTheSplashWindowEndsTheProgram();
    void otherKeysAndClicksChangeNothing_data();
    void otherKeysAndClicksChangeNothing();
    void loadingShowsWholeFromTheFirstTick();
    void eighteenthTickHidesTheSplashThenShowsTheMainWindow();
    void laterTicksRepeatTheHandOverInvisibly();
    void closingTheMainWindowEndsTheProgram_data();
    void closingTheMainWindowEndsTheProgram();

private:
    void tick(int times);

    molvara::test::ScriptedMessageBoxes m_boxes;
    molvara::test::ScriptedChoosers m_choosers;
    std::unique_ptr<Shell> m_shell;
    // Counts calls of the shell's quit callback; tests compare it to 1 to prove the program ended
    // exactly once, even on repeated requests.
    int m_quits = 0;
};

void TestShell::init()
{
    m_quits = 0;
    // The lambda captures this, which is safe only because cleanup resets the shell before the
    // fixture goes away.
    m_shell = std::make_unique<Shell>(m_boxes, m_choosers, [this] { ++m_quits; });
    m_shell->start();
}

void TestShell::cleanup()
{
    // The shell goes first so it can delete or deleteLater its windows; the flush then finishes
    // those deletions before the check below looks for survivors.
    m_shell.reset();
    processDeferredDeletes();
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!qobject_cast<MainWindow*>(widget) && !qobject_cast<SplashWindow*>(widget),
                 "a window outlived its shell");
}

void TestShell::tick(int times)
{
    // Each call stands for one timer period, so tick(18) reaches the hand-over without waiting 18
    // × 500 ms.
    for (int i = 0; i < times; ++i)
        m_shell->splashWindow()->onSplashTick();
}

void TestShell::opensWithTheSplashWindowAlone()
{
    SplashWindow* splash = m_shell->splashWindow();
    QVERIFY(splash && splash->isVisible());
    QCOMPARE(splash->windowTitle(), QStringLiteral("     Quillmoor"));
    // The icon and the labels come once the first frame is on screen.
    QTRY_VERIFY(!splash->isOpening());
    const QList<QSize> iconSizes = splash->windowIcon().availableSizes();
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        QVERIFY2(iconSizes.contains(QSize(side, side)),
                 qPrintable(QStringLiteral("no %1 px icon").arg(side)));
    QVERIFY(splash->timer()->isActive());
    QCOMPARE(splash->timer()->interval(), 500);
    QCOMPARE(splash->focusWidget(), splash->picturePanel());
    QVERIFY(!m_shell->mainWindow());

    // Every text of the splash panel shows in the window, which is centred on the screen.
    QVERIFY(splash->width() >= 889 && splash->height() >= 713);
    QVERIFY(!splash->textsArePictured());
    const QRect screen = splash->screen()->availableGeometry();
    // The centre may be off by one pixel from integer rounding; a window at least as wide as the
    // screen cannot be centred and is let through.
    QVERIFY(qAbs(splash->frameGeometry().center().x() - screen.center().x()) <= 1 ||
            splash->width() >= screen.width());
    for (const char* name : {"Label1", "Label2"}) {
        auto* label = splash->findChild<QWidget*>(QString::fromUtf8(name));
        QVERIFY(label->isVisible());
        QVERIFY(splash->rect().contains(label->mapTo(splash, label->rect().bottomRight())));
    }
    for (const char* name : {"Label3", "La1", "La2", "La3", "La4", "La5"})
        QVERIFY(!splash->findChild<QWidget*>(QString::fromUtf8(name))->isVisible());
}

void TestShell::theSplashIconIsThereForTheFirstFrameButOnX11()
{
    // Wayland's title bar, drawn with the first frame, would show no icon set after it; the
    // offscreen platform stands for every platform but X11 here.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    // Built without a shell, so it checks the window itself before any frame has been shown.
    SplashWindow splash;
    QVERIFY(splash.isOpening());
    QVERIFY(splash.testAttribute(Qt::WA_SetWindowIcon));
    QVERIFY(splash.windowIcon().availableSizes().contains(QSize(256, 256)));
}

// Tests and the picture tool keep a splash window on the stack: Enter and a close hide it, and
// only its owner (the shell, below) deletes it.
void TestShell::theSplashWindowLeavesItsDeletionToItsOwner()
{
    auto splash = std::make_unique<SplashWindow>();
    // The QPointer becomes null if the window is deleted, including by a deferred delete.
    QPointer<SplashWindow> alive = splash.get();
    int dismissals = 0;
    connect(splash.get(), &SplashWindow::dismissed, this, [&] { ++dismissals; });
    splash->show();
    QTest::keyClick(splash->picturePanel(), Qt::Key_Return);
    QCOMPARE(dismissals, 1);
    QVERIFY(!splash->isVisible());
    splash->show();
    // A close is accepted and hides the window, but even after the flush the object still lives,
    // since the stack owns it.
    QVERIFY(splash->close());
    processDeferredDeletes();
    QVERIFY(alive);
    QVERIFY(!splash->isVisible());
}

void TestShell::enterShowsTheMainWindowThenDestroysTheSplash()
{
    QPointer<SplashWindow> splash = m_shell->splashWindow();
    bool mainShownWhenSplashHidden = false;
    // Records, at the moment the splash hides, whether the main window is already visible; true
    // proves Enter shows the main window before hiding the splash.
    EventWitness witness(QEvent::Hide, [&](QEvent*) {
        mainShownWhenSplashHidden = m_shell->mainWindow() && m_shell->mainWindow()->isVisible();
    });
    splash->installEventFilter(&witness);

    QTest::keyClick(splash->picturePanel(), Qt::Key_Return);
    // The splash is destroyed by a deferred delete, so the null check below needs this flush.
    processDeferredDeletes();

    QVERIFY(mainShownWhenSplashHidden);
    QVERIFY(splash.isNull());
    QVERIFY(m_shell->mainWindow()->isVisible());
    QCOMPARE(m_quits, 0);
}

void TestShell::enterMidCycleStopsTheAnimationForGood()
{
    tick(8);
    QPointer<QTimer> timer = m_shell->splashWindow()->timer();
    // Key_Enter here and Key_Return elsewhere, so both keys are covered.
    QTest::keyClick(m_shell->splashWindow()->picturePanel(), Qt::Key_Enter);
    // Right after the key the timer may already be deleted or only stopped; either way no further
    // tick can fire.
    QVERIFY(!timer || !timer->isActive());
    processDeferredDeletes();
    // After the flush the timer is gone with the splash, so it cannot tick after the hand-over.
    QVERIFY(timer.isNull());
    QVERIFY(m_shell->mainWindow()->isVisible());
}

void TestShell::escapeEndsWithoutAMainWindow()
{
    // Three ticks first, so Escape arrives with the animation running.
    tick(3);
    QTest::keyClick(m_shell->splashWindow()->picturePanel(), Qt::Key_Escape);
    QCOMPARE(m_quits, 1);
    QVERIFY(m_shell->hasEnded());
    QVERIFY(!m_shell->mainWindow());
    // The splash object still exists after Escape, but its timer is stopped.
    QVERIFY(!m_shell->splashWindow()->timer()->isActive());

    // Nothing the dying splash window might still do brings the main window up.
    tick(20);
    QVERIFY(!m_shell->mainWindow());
}

void TestShell::closingTheSplashWindowEndsTheProgram_data()
{
    QTest::addColumn<int>("ticks");
    // Rows cover a close with no tick yet and one during the animation.
    QTest::addRow("before the first tick") << 0;
    QTest::addRow("mid-cycle") << 8;
}

// A close event, as the window system's close button, Alt+F4 or a WM_DELETE_WINDOW bring (the
// real-window test sends the last); hiding, as the hand-overs do, is no close.
void TestShell::closingTheSplashWindowEndsTheProgram()
{
    QFETCH(int, ticks);
    tick(ticks);
    QPointer<SplashWindow> splash = m_shell->splashWindow();
    int closeEvents = 0;
    // Counting Close events shows close() delivered exactly one real close event.
    EventWitness witness(QEvent::Close, [&](QEvent*) { ++closeEvents; });
    splash->installEventFilter(&witness);

    QVERIFY(splash->close());
    QCOMPARE(closeEvents, 1);
    QCOMPARE(m_quits, 1);
    QVERIFY(m_shell->hasEnded());
    QVERIFY(!splash->isVisible());
    QVERIFY(!splash->timer()->isActive());
    QVERIFY(!m_shell->mainWindow());

    // A second request, say a double click on the close button, ends nothing twice.
    splash->close();
    processDeferredDeletes();
    QCOMPARE(m_quits, 1);
    QVERIFY(splash.isNull());
    QVERIFY(!m_shell->mainWindow());
}

void TestShell::otherKeysAndClicksChangeNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::addRow("space") << int(Qt::Key_Space) << QStringLiteral(" ");
    QTest::addRow("letter") << int(Qt::Key_A) << QStringLiteral("a");
    QTest::addRow("digit") << int(Qt::Key_1) << QStringLiteral("1");
    // Tab and arrow keys carry no text because they produce no character.
    QTest::addRow("tab") << int(Qt::Key_Tab) << QString();
    QTest::addRow("arrow") << int(Qt::Key_Left) << QString();
    // clang-format on
}

void TestShell::otherKeysAndClicksChangeNothing()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    SplashWindow* splash = m_shell->splashWindow();
    // The text is passed with the key so printable keys arrive as real typing would deliver them.
    QTest::sendKeyEvent(QTest::KeyAction::Click, splash->picturePanel(), Qt::Key(key), text, Qt::NoModifier);
    QTest::mouseClick(splash->picturePanel(), Qt::LeftButton);
    processDeferredDeletes();

    QVERIFY(m_shell->splashWindow() && m_shell->splashWindow()->isVisible());
    QVERIFY(m_shell->splashWindow()->timer()->isActive());
    QVERIFY(!m_shell->mainWindow());
    QCOMPARE(m_quits, 0);
}

void TestShell::loadingShowsWholeFromTheFirstTick()
{
    // Label3 is hidden before the first tick, as the opening test checks.
    auto* loading = m_shell->splashWindow()->findChild<QLabel*>("Label3");
    tick(1);
    QVERIFY(loading->isVisible());
    // Measured when first shown: the tail of its "g" lies inside its box.
    const QFontMetrics metrics(loading->font());
    // ascent plus the bottom of "g"'s tight box is the depth of its tail below the top of the
    // line; for example 12 + 3 = 15 must be below the label's height.
    QVERIFY2(metrics.ascent() + metrics.tightBoundingRect(QStringLiteral("g")).bottom() < loading->height(),
             qPrintable(QString::number(loading->height())));
}

void TestShell::eighteenthTickHidesTheSplashThenShowsTheMainWindow()
{
    // Seventeen ticks stay short of the hand-over.
    tick(17);
    QVERIFY(!m_shell->mainWindow());
    QVERIFY(m_shell->splashWindow()->isVisible());

    bool splashHiddenWhenMainShown = false;
    SplashWindow* splash = m_shell->splashWindow();
    // Opposite order to the Enter path: when the request is emitted, the splash must already be
    // hidden.
    connect(splash, &SplashWindow::mainWindowRequested, this,
            [&] { splashHiddenWhenMainShown = !splash->isVisible(); });
    tick(1);

    QVERIFY(splashHiddenWhenMainShown);
    QVERIFY(m_shell->mainWindow()->isVisible());
    // Hidden, not gone: the timer goes on ticking unseen.
    QVERIFY(m_shell->splashWindow());
    QVERIFY(!m_shell->splashWindow()->isVisible());
    QVERIFY(m_shell->splashWindow()->timer()->isActive());
}

void TestShell::laterTicksRepeatTheHandOverInvisibly()
{
    tick(18);
    MainWindow* main = m_shell->mainWindow();
    int shows = 0;
    // Counts Show events on the main window; later hand-overs must not show it again.
    EventWitness witness(QEvent::Show, [&](QEvent*) { ++shows; });
    main->installEventFilter(&witness);

    // Ticks 19 to 30, twelve more, each repeating the hand-over.
    for (int t = 19; t <= 30; ++t) {
        tick(1);
        QCOMPARE(m_shell->mainWindow(), main);
        QVERIFY(main->isVisible());
        QVERIFY(!m_shell->splashWindow()->isVisible());
    }
    QCOMPARE(shows, 0);
    QCOMPARE(m_shell->splashWindow()->animation().cycleCounter(), qint16(5));
    int windows = 0;
    // Exactly two windows prove the repeated hand-overs built no second main window.
    for (QWidget* widget : QApplication::topLevelWidgets())
        windows += qobject_cast<MainWindow*>(widget) || qobject_cast<SplashWindow*>(widget);
    QCOMPARE(windows, 2);
}

void TestShell::closingTheMainWindowEndsTheProgram_data()
{
    QTest::addColumn<bool>("byTimer");
    QTest::addRow("after Enter") << false;
    QTest::addRow("after the timed hand-over, splash still alive") << true;
}

void TestShell::closingTheMainWindowEndsTheProgram()
{
    QFETCH(bool, byTimer);
    // The main window comes either from the eighteenth tick, with the splash left alive, or from
    // Enter, which destroys the splash.
    if (byTimer)
        tick(18);
    else
        QTest::keyClick(m_shell->splashWindow()->picturePanel(), Qt::Key_Return);

    QVERIFY(m_shell->mainWindow()->close());
    QCOMPARE(m_quits, 1);
    QVERIFY(m_shell->hasEnded());
    QVERIFY(!m_shell->mainWindow()->isVisible());
    if (byTimer)
        QVERIFY(!m_shell->splashWindow()->timer()->isActive());
}

MOLVARA_TEST_MAIN(TestShell)
#include "tst_shell.moc"
