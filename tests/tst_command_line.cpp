/*
 * Checks readCommandLine, which takes the argument list and an environment and returns a
 * CommandLineAnswer: whether to start the program, what to write to standard output and standard
 * error, and the exit status. Each data-driven test builds its arguments and environment, calls
 * readCommandLine once per row, and compares the answer's fields. initTestCase first fixes the
 * application name and version that the expected texts repeat. The rows cover Qt's own options
 * passed through, --version and --help, usage errors with exit status 2, and the missing-display
 * message with exit status 1.
 */
#include "app/command_line.h"

#include <QCoreApplication>
#include <QTest>

using namespace molvara;

namespace {

// An environment of NAME=value entries, and nothing else.
QProcessEnvironment environmentOf(const QStringList& variables)
{
    // A default QProcessEnvironment is empty, so readCommandLine sees only the listed variables
    // and never those of the shell running the tests.
    QProcessEnvironment environment;
    // Splits at the first '=' only: "A=b=c" gives A the value "b=c", and "DISPLAY=" gives DISPLAY
    // an empty value, which the empty-variables row expects to count as no display.
    for (const QString& variable : variables)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    return environment;
}

// A desktop session's, with an X display.
QProcessEnvironment desktop()
{
    // Supplies a display, so the rows that use it are decided by their arguments alone.
    return environmentOf({"DISPLAY=:0", "HOME=/home/user"});
}

} // namespace

// QtTest runs each slot once for every row its _data slot adds, fetching the row's columns with
// QFETCH.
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
    void startsWhereThereIsADisplay_data();
    void startsWhereThereIsADisplay();
    void saysPlainlyThatItNeedsADisplay_data();
    void saysPlainlyThatItNeedsADisplay();
};

// Runs once before every test, so all rows share this name and version.
void TestCommandLine::initTestCase()
{
    // Not the project's version: --version must print the application's, not a text of its own.
    QCoreApplication::setApplicationName("Molvara");
    // The expected outputs repeat this value as "Molvara 9.8.7\n" for --version, both with a
    // display and without one.
    QCoreApplication::setApplicationVersion("9.8.7");
}

// Every row must start the program and print nothing; the forms covered are a separate value, a
// value after '=', two dashes, and bare flags.
void TestCommandLine::startsTheProgram_data()
{
    // Each as Qt 6.4 takes it out of the arguments (measured with a bare QApplication).
    QTest::addColumn<QStringList>("arguments");
    // clang-format off
    QTest::newRow("no arguments")            << QStringList{"molvara"};
    QTest::newRow("Qt's platform option")    << QStringList{"molvara", "-platform", "offscreen"};
    QTest::newRow("the style, separately")   << QStringList{"molvara", "-style", "fusion"};
    QTest::newRow("the style after =")       << QStringList{"molvara", "-style=fusion"};
    QTest::newRow("two dashes, after =")     << QStringList{"molvara", "--style=fusion"};
    QTest::newRow("a style sheet after =")   << QStringList{"molvara", "-stylesheet=look.qss"};
    QTest::newRow("Qt's flag")               << QStringList{"molvara", "-reverse"};
    QTest::newRow("Qt's X11 display option") << QStringList{"molvara", "-display", ":1"};
    QTest::newRow("X11: the class name")     << QStringList{"molvara", "-name", "x"};
    QTest::newRow("X11: the title")          << QStringList{"molvara", "-title", "x"};
    QTest::newRow("X11: two dashes")         << QStringList{"molvara", "--name", "x"};
    QTest::newRow("X11: visual and grabs")   << QStringList{"molvara", "-visual", "33", "-nograb", "-dograb"};
    QTest::newRow("the first window's place") << QStringList{"molvara", "-qwindowgeometry", "640x480+0+0"};
    QTest::newRow("X11: the same, as -geometry") << QStringList{"molvara", "-geometry", "640x480"};
    QTest::newRow("icon and title")          << QStringList{"molvara", "-qwindowicon", "a.png", "-icon", "b.png", "-qwindowtitle", "t"};
    QTest::newRow("theme, plugins, session") << QStringList{"molvara", "-platformtheme", "gtk3", "-platformpluginpath", "/p", "-plugin", "evdevmouse", "-session", "s1"};
    QTest::newRow("counting and testability") << QStringList{"molvara", "-widgetcount", "-testability"};
    QTest::newRow("the QML debugger, both ways") << QStringList{"molvara", "-qmljsdebugger=port:1", "-qmljsdebugger", "port:2"};
    // "--version" here is -title's value, so it is taken as the title and must not print the
    // version.
    QTest::newRow("a value that looks like an option") << QStringList{"molvara", "-title", "--version"};
    // clang-format on
}

void TestCommandLine::startsTheProgram()
{
    QFETCH(QStringList, arguments);
    const CommandLineAnswer answer = readCommandLine(arguments, desktop());
    QVERIFY(answer.startProgram);
    QCOMPARE(answer.standardOutput, QString());
    QCOMPARE(answer.standardError, QString());
}

void TestCommandLine::printsTheVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("long option") << QStringList{"molvara", "--version"};
    QTest::newRow("short option") << QStringList{"molvara", "-v"};
    // "xcb" is consumed as -platform's value, so --version is still found after it.
    QTest::newRow("after a Qt option") << QStringList{"molvara", "-platform", "xcb", "--version"};
}

void TestCommandLine::printsTheVersion()
{
    QFETCH(QStringList, arguments);
    const CommandLineAnswer answer = readCommandLine(arguments, desktop());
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
    // With both options given, the answer is the help text: the output must start with "Usage: ",
    // so the version line cannot come first.
    QTest::newRow("before the version option") << QStringList{"molvara", "--help", "--version"};
}

void TestCommandLine::printsTheHelp()
{
    QFETCH(QStringList, arguments);
    const CommandLineAnswer answer = readCommandLine(arguments, desktop());
    QVERIFY(!answer.startProgram);
    QCOMPARE(answer.exitStatus, 0);
    QCOMPARE(answer.standardError, QString());
    const QString& help = answer.standardOutput;
    QVERIFY2(help.startsWith("Usage: "), qPrintable(help));
    // Checks both the short and long spelling of each option on the same help line.
    QVERIFY2(help.contains("-h, --help") && help.contains("-v, --version"), qPrintable(help));
    // Qt's options that the program accepts are listed too, each with its value.
    for (const char* option : {"--platform <name>", "--style <style>", "--name <name>", "--title <title>",
                               "--display <display>", "--reverse", "--qwindowgeometry <geometry>"})
        QVERIFY2(help.contains(QLatin1String(option)), option);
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
    QTest::newRow("X11 option without its value")
        << QStringList{"molvara", "-style", "fusion", "--name"} << "molvara: Missing value after '--name'.";
    // Qt leaves these in the arguments and does nothing with them: -sync is not Qt 6's.
    QTest::newRow("-sync") << QStringList{"molvara", "-sync"} << "molvara: Unknown option 'sync'.";
    // Unlike -style=fusion, which the start rows accept, -platform must take its value as the next
    // argument, so this form is a usage error.
    QTest::newRow("a value after = where Qt wants it next")
        << QStringList{"molvara", "-platform=offscreen"}
        << "molvara: Qt takes the value of '-platform' as the next argument: -platform <name>";
    QTest::newRow("a value given to a flag")
        << QStringList{"molvara", "--reverse=yes"} << "molvara: Qt's option '-reverse' takes no value.";
    // The message prefix is "molvara" even though the program was started by its full path.
    QTest::newRow("program started by its path")
        << QStringList{"/usr/bin/molvara", "--verbose"} << "molvara: Unknown option 'verbose'.";
}

void TestCommandLine::rejectsWhatItDoesNotUnderstand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstLine);
    const CommandLineAnswer answer = readCommandLine(arguments, desktop());
    QVERIFY(!answer.startProgram);
    // Usage errors exit with 2 and write nothing to standard output.
    QCOMPARE(answer.exitStatus, 2);
    QCOMPARE(answer.standardOutput, QString());
    // The first line is the specific complaint, and the usage text follows after a newline.
    const QStringList lines = answer.standardError.split('\n');
    QCOMPARE(lines.first(), firstLine);
    QVERIFY2(answer.standardError.contains("\nUsage: "), qPrintable(answer.standardError));
}

void TestCommandLine::startsWhereThereIsADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    // clang-format off
    QTest::newRow("X")                     << QStringList{"molvara"} << QStringList{"DISPLAY=:0"};
    QTest::newRow("Wayland")               << QStringList{"molvara"} << QStringList{"WAYLAND_DISPLAY=wayland-0"};
    QTest::newRow("a platform chosen")     << QStringList{"molvara"} << QStringList{"QT_QPA_PLATFORM=offscreen"};
    // No variables are set, but naming a platform or an X display on the command line counts as
    // having a display.
    QTest::newRow("-platform")             << QStringList{"molvara", "-platform", "offscreen"} << QStringList{};
    QTest::newRow("--platform")            << QStringList{"molvara", "--platform", "vnc"} << QStringList{};
    QTest::newRow("an X display by -display") << QStringList{"molvara", "-display", ":1"} << QStringList{};
    // clang-format on
}

void TestCommandLine::startsWhereThereIsADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    const CommandLineAnswer answer = readCommandLine(arguments, environmentOf(environment));
    QVERIFY2(answer.startProgram, qPrintable(answer.standardError));
    QCOMPARE(answer.standardError, QString());
}

void TestCommandLine::saysPlainlyThatItNeedsADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("exitStatus");
    QTest::addColumn<QString>("standardError");  // its first line, when it starts "Usage"
    QTest::addColumn<QString>("standardOutput"); // its start
    // %1 takes the first argument exactly as given, so "./build/molvara" is repeated in the
    // suggested xvfb-run command line.
    const QString noDisplay = "molvara: Molvara needs a graphical display, but neither DISPLAY nor "
                              "WAYLAND_DISPLAY is set; to run it without one, use: xvfb-run %1\n";
    // clang-format off
    QTest::newRow("no variables at all")
        << QStringList{"molvara"} << QStringList{"HOME=/root"} << 1 << noDisplay.arg("molvara") << QString();
    QTest::newRow("empty DISPLAY and WAYLAND_DISPLAY")
        << QStringList{"molvara"} << QStringList{"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="} << 1
        << noDisplay.arg("molvara") << QString();
    QTest::newRow("with a Qt option that names no display")
        << QStringList{"molvara", "-style", "fusion"} << QStringList{} << 1 << noDisplay.arg("molvara") << QString();
    QTest::newRow("started by its path, which the hint repeats")
        << QStringList{"./build/molvara"} << QStringList{} << 1 << noDisplay.arg("./build/molvara") << QString();
    QTest::newRow("--help needs none")
        << QStringList{"molvara", "--help"} << QStringList{} << 0 << QString() << "Usage: ";
    QTest::newRow("--version needs none")
        << QStringList{"molvara", "--version"} << QStringList{} << 0 << QString() << "Molvara 9.8.7\n";
    // A command line that is not understood is reported as a usage error, with status 2, even when
    // there is no display, so the arguments are checked before the display.
    QTest::newRow("a command line not understood comes first")
        << QStringList{"molvara", "--colour"} << QStringList{} << 2 << "molvara: Unknown option 'colour'." << QString();
    // clang-format on
}

void TestCommandLine::saysPlainlyThatItNeedsADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitStatus);
    QFETCH(QString, standardError);
    QFETCH(QString, standardOutput);
    const CommandLineAnswer answer = readCommandLine(arguments, environmentOf(environment));
    QVERIFY(!answer.startProgram);
    QCOMPARE(answer.exitStatus, exitStatus);
    // For usage errors only the first line is compared, since the usage text follows it; otherwise
    // the whole of standard error must match, including an empty one.
    if (exitStatus == UsageErrorStatus)
        QCOMPARE(answer.standardError.section('\n', 0, 0), standardError);
    else
        QCOMPARE(answer.standardError, standardError);
    // startsWith an empty string is always true, so this check alone would pass for any output.
    QVERIFY2(answer.standardOutput.startsWith(standardOutput), qPrintable(answer.standardOutput));
    // Makes an empty expected value mean that nothing at all may be printed.
    QCOMPARE(answer.standardOutput.isEmpty(), standardOutput.isEmpty());
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, not a QApplication, so these tests run without
// any display; readCommandLine sees only the environment each test passes it.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
