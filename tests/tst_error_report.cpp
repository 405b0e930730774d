#include "app/error_report.h"
#include "app/molvara_application.h"
#include "scripted_dialogs.h"
#include "ui/fatal_error.h"

#include <QTest>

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

} // namespace

Q_DECLARE_METATYPE(ThrowingObject::Throws)

class TestErrorReport : public QObject
{
    Q_OBJECT

private slots:
    void reportNamesTheFailureThenEndsWithFailureStatus();
    void exceptionsEscapingHandlersReachTheReport_data();
    void exceptionsEscapingHandlersReachTheReport();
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
    auto* application = qobject_cast<MolvaraApplication*>(QCoreApplication::instance());
    QStringList reported;
    application->setFatalErrorHandler([&](const QString& text) { reported.append(text); });

    ThrowingObject object(what);
    QCoreApplication::postEvent(&object, new QEvent(QEvent::User));
    QCoreApplication::sendPostedEvents(&object);

    QCOMPARE(reported.size(), 1);
    QVERIFY2(reported[0].contains(failure), qPrintable(reported[0]));
}

int main(int argc, char** argv)
{
    MolvaraApplication application(argc, argv);
    TestErrorReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_error_report.moc"
