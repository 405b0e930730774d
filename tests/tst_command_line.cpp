#include "app/command_line.h"

#include <QCoreApplication>
#include <QTest>

using namespace molvara;

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startsTheProgram_data();
    void startsTheProgram();
    void printsTheVersion_data();
    void printsTheVersion();
    void printsTheHelp_data();
    void printsTheHelp();
    void rejectsWhatItDoesNotUnderstand_data();
    void rejectsWhatItDoesNotUnderstand();
};

void TestCommandLine::initTestCase()
{
    // Not the project's version: --version must print the application's, not a text of its own.
    QCoreApplication::setApplicationName("Molvara");
    QCoreApplication::setApplicationVersion("9.8.7");
}

void TestCommandLine::startsTheProgram_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << QStringList{"molvara"};
    QTest::newRow("Qt's platform option") << QStringList{"molvara", "-platform", "offscreen"};
    QTest::newRow("Qt's style option with an equals sign") << QStringList{"molvara", "-style=fusion"};
    QTest::newRow("Qt's flag") << QStringList{"molvara", "-reverse"};
    QTest::newRow("Qt's X11 display option") << QStringList{"molvara", "-display", ":1"};
}

void TestCommandLine::startsTheProgram()
{
    QFETCH(QStringList, arguments);
    const CommandLineAnswer answer = readCommandLine(arguments);
    QVERIFY(answer.startProgram);
    QCOMPARE(answer.standardOutput, QString());
    QCOMPARE(answer.standardError, QString());
}

void TestCommandLine::printsTheVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("long option") << QStringList{"molvara", "--version"};
    QTest::newRow("short option") << QStringList{"molvara", "-v"};
    QTest::newRow("after a Qt option") << QStringList{"molvara", "-platform", "xcb", "--version"};
}

void TestCommandLine::printsTheVersion()
{
    QFETCH(QStringList, arguments);
    const CommandLineAnswer answer = readCommandLine(arguments);
    QVERIFY(!answer.startProgram);
    QCOMPARE(answer.standardOutput, "Molvara 9.8.7\n");
    QCOMPARE(answer.standardError, QString());
    QCOMPARE(answer.exitStatus, 0);
}

void TestCommandLine::printsTheHelp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("long option") << QStringList{"molvara", "--help"};
    QTest::newRow("short option") << QStringList{"molvara", "-h"};
    QTest::newRow("before the version option") << QStringList{"molvara", "--help", "--version"};
}

void TestCommandLine::printsTheHelp()
{
    QFETCH(QStringList, arguments);
    const CommandLineAnswer answer = readCommandLine(arguments);
    QVERIFY(!answer.startProgram);
    QCOMPARE(answer.exitStatus, 0);
    QCOMPARE(answer.standardError, QString());
    const QString& help = answer.standardOutput;
    QVERIFY2(help.startsWith("Usage: "), qPrintable(help));
    QVERIFY2(help.contains("-h, --help") && help.contains("-v, --version"), qPrintable(help));
    // Qt's options are accepted but belong to Qt's documentation, not to this help.
    QVERIFY2(!help.contains("platform") && !help.contains("style"), qPrintable(help));
}

void TestCommandLine::rejectsWhatItDoesNotUnderstand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("unknown long option")
        << QStringList{"molvara", "--no-such-option"} << "molvara: Unknown option 'no-such-option'.";
    QTest::newRow("unknown single-dash word")
        << QStringList{"molvara", "-periodic"} << "molvara: Unknown option 'periodic'.";
    QTest::newRow("a file name") << QStringList{"molvara", "table.emf"}
                                 << "molvara: Unexpected argument 'table.emf'.";
    QTest::newRow("Qt option without its value")
        << QStringList{"molvara", "-platform"} << "molvara: Missing value after '-platform'.";
    QTest::newRow("program started by its path")
        << QStringList{"/usr/bin/molvara", "--verbose"} << "molvara: Unknown option 'verbose'.";
}

void TestCommandLine::rejectsWhatItDoesNotUnderstand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);
    const CommandLineAnswer answer = readCommandLine(arguments);
    QVERIFY(!answer.startProgram);
    QCOMPARE(answer.exitStatus, 2);
    QCOMPARE(answer.standardOutput, QString());
    const QStringList lines = answer.standardError.split('\n');
    QCOMPARE(lines.first(), firstLine);
    QVERIFY2(answer.standardError.contains("\nUsage: "), qPrintable(answer.standardError));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
