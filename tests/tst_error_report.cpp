/*
 * Checks how a fatal failure reaches the user and ends the program. ErrorReport shows one failure
 * through a MessageBoxes, then calls its exit callback with a non-zero status, even if showing the
 * box throws. MolvaraApplication catches what escapes an event handler and marks itself failed. It
 * hands the text to the handler set with setFatalErrorHandler only later, from the event loop.
 * ThrowingObject raises each kind of throw from event(), and ReportBoxes records reports and can
 * fail again while one is open.
 */
#include "app/error_report.h"
#include "app/molvara_application.h"
#include "qtry_conversions.h"
#include "scripted_dialogs.h"
#include "ui/fatal_error.h"

#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <new>

using namespace molvara;

namespace {

class ThrowingObject : public QObject
{
public:
    enum class Throws
    {
        FatalError,
        StandardException,
        SomethingElse
    };
    explicit ThrowingObject(Throws what) : m_what(what) {}

protected:
    // Only QEvent::User throws, so ordinary events sent to the object still go through QObject.
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        switch (m_what) {
        case Throws::FatalError:
            throw FatalError(QStringLiteral("cannot make the splash image"));
        case Throws::StandardException:
            throw std::runtime_error("bad_alloc in a paint handler");
        case Throws::SomethingElse:
            throw 42;
        }
        return true;
    }

private:
    Throws m_what;
};

// Records the reports; while one is "open", the program fails again.
class ReportBoxes final : public MessageBoxes
{
public:
    Answer askYesNo(QWidget*, const QString&, const QString&) override { return Answer::No; }
    void warn(QWidget*, const QString&, const QString&) override {}
    // The text is stored before whileOpen runs, so a throw or another failure from whileOpen still
    // leaves this report counted.
    void reportFailure(const QString&, const QString& text) override
    {
        reports.append(text);
        if (whileOpen)
            whileOpen();
    }

    QStringList reports;
    std::function<void()> whileOpen;
};

void throwIn(QObject* object)
{
    // sendEvent delivers at once, so the throw happens inside this call rather than on a later
    // loop pass.
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(object, &event);
}

// Null unless the running application is a MolvaraApplication, which main below creates.
MolvaraApplication* application()
{
    return qobject_cast<MolvaraApplication*>(QCoreApplication::instance());
}

} // namespace

Q_DECLARE_METATYPE(ThrowingObject::Throws)

class TestErrorReport : public QObject
{
    Q_OBJECT

private slots:
    void reportNamesTheFailureThenEndsWithFailureStatus();
    void endsEvenWhenTheBoxCannotBeShown();
    void exceptionsEscapingHandlersReachTheReport_data();
    void exceptionsEscapingHandlersReachTheReport();
    void oneReportForAllFailures();
};

void TestErrorReport::reportNamesTheFailureThenEndsWithFailureStatus()
{
    test::ScriptedMessageBoxes boxes;
    QList<int> statuses;
    const ErrorReport report(boxes, [&](int status) {
        QCOMPARE(boxes.failures.size(), 1); // the user sees the report before the program goes
        statuses.append(status);
    });

    report.report(QStringLiteral("cannot make the knot icon"));

    QCOMPARE(boxes.failures.size(), 1);
    QCOMPARE(boxes.failures[0].title, QStringLiteral("Molvara"));
    QVERIFY(boxes.failures[0].text.contains(QStringLiteral("cannot make the knot icon")));
    QCOMPARE(statuses.size(), 1);
    QVERIFY(statuses[0] != 0);
}

// A box that throws std::bad_alloc while open must still lead to one recorded report and one exit
// call with a failure status.
void TestErrorReport::endsEvenWhenTheBoxCannotBeShown()
{
    ReportBoxes boxes;
    boxes.whileOpen = [] { throw std::bad_alloc(); };
    QList<int> statuses;
    const ErrorReport report(boxes, [&](int status) { statuses.append(status); });

    report.report(QStringLiteral("cannot make the About card"));

    QCOMPARE(boxes.reports.size(), 1);
    QCOMPARE(statuses.size(), 1);
    QVERIFY(statuses[0] != EXIT_SUCCESS);
}

// FatalError and std::runtime_error bring their own text; any other thrown value, here an int,
// must be reported as 'unknown failure'.
void TestErrorReport::exceptionsEscapingHandlersReachTheReport_data()
{
    QTest::addColumn<ThrowingObject::Throws>("what");
    QTest::addColumn<QString>("failure");
    QTest::addRow("the program's own failure")
        << ThrowingObject::Throws::FatalError << "cannot make the splash image";
    QTest::addRow("a standard exception")
        << ThrowingObject::Throws::StandardException << "bad_alloc in a paint handler";
    QTest::addRow("anything else thrown") << ThrowingObject::Throws::SomethingElse << "unknown failure";
}

void TestErrorReport::exceptionsEscapingHandlersReachTheReport()
{
    QFETCH(ThrowingObject::Throws, what);
    QFETCH(QString, failure);
    QStringList reported;
    application()->setFatalErrorHandler([&](const QString& text) { reported.append(text); });

    ThrowingObject object(what);
    // Posting and then flushing runs the handler through Qt's event delivery, where the
    // application catches the throw.
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&object);

    // Reported once the failing handler has returned, from the event loop.
    QVERIFY(application()->hasFailed());
    QVERIFY(reported.isEmpty());
    QTRY_COMPARE(reported.size(), 1);
    QVERIFY2(reported[0].contains(failure), qPrintable(reported[0]));
}

// Two failures in a row and a third while the report is open: one report, naming the first,
// then the end with a failure status. The windows hide at once and run no more code.
void TestErrorReport::oneReportForAllFailures()
{
    ReportBoxes boxes;
    QList<int> statuses;
    const ErrorReport report(boxes, [&](int status) { statuses.append(status); });
    application()->setFatalErrorHandler([&](const QString& failure) { report.report(failure); });
    ThrowingObject first(ThrowingObject::Throws::FatalError);
    ThrowingObject second(ThrowingObject::Throws::StandardException);
    // Opening the report causes a further failure, which must not lead to a second report.
    boxes.whileOpen = [&] { throwIn(&second); };

    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int windowTicks = 0;
    // A zero-interval timer owned by the window shows whether the window's event code still runs
    // after the failure.
    auto* windowTimer = new QTimer(&window);
    connect(windowTimer, &QTimer::timeout, this, [&] { ++windowTicks; });
    windowTimer->start(0);
    QTRY_VERIFY(windowTicks > 0);

    // Two failures back to back: the window hides at once, but no report appears before the event
    // loop runs.
    throwIn(&first);
    const int ticksAtFailure = windowTicks;
    throwIn(&second);
    QVERIFY(!window.isVisible());
    QVERIFY(boxes.reports.isEmpty());

    QTRY_COMPARE(statuses.size(), 1);
    QVERIFY(statuses[0] != EXIT_SUCCESS);
    QCOMPARE(boxes.reports.size(), 1);
    QVERIFY2(boxes.reports[0].contains("cannot make the splash image"), qPrintable(boxes.reports[0]));
    // A timer beside the window's goes on; the window's, started alike, no longer reaches it.
    int ticks = 0;
    QTimer beside;
    connect(&beside, &QTimer::timeout, this, [&] { ++ticks; });
    beside.start(0);
    // Three ticks of the free timer give the window's timer time to fire, had it still been live.
    QTRY_VERIFY(ticks >= 3);
    QCOMPARE(windowTicks, ticksAtFailure);
    QCOMPARE(boxes.reports.size(), 1);
    QCOMPARE(statuses.size(), 1);
}

int main(int argc, char** argv)
{
    // A real MolvaraApplication is needed for its fatal-error handling and for showing windows.
    MolvaraApplication application(argc, argv);
    TestErrorReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_error_report.moc"
