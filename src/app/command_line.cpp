/*
 * Decides, before any GUI application object exists, whether the program should start or should
 * print text and exit. readCommandLine first removes Qt's own window-system options with
 * takeQtOptions, following each QtOptions row's value rule. It then parses what is left with a
 * QCommandLineParser, which also lists those Qt options so they appear in the help. A usage error,
 * help, version or a missing display each produce a CommandLineAnswer with startProgram false, and
 * a default answer means start. The argc/argv overload builds a short-lived QCoreApplication only
 * when there are arguments to read, and printAnswer writes the answer's texts.
 */
#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace molvara {

namespace {

// How a Qt option takes its value; takeQtOptions uses it to decide whether an "=value" is an error
// and whether the next argument is consumed.
enum class QtValue
{
    None,
    Next,        // "-platform xcb"
    NextOrJoined // "-style fusion" or "-style=fusion"
};

// One row of QtOptions: the name without dashes, a valueName that is nullptr for None rows, and
// the help line.
struct QtOption
{
    const char* name;
    QtValue value;
    const char* valueName;
    const char* description;
};

// The options Qt 6.4's application objects take out of the arguments for themselves, with one
// dash or two; the X11 ones only on X11. They are read after this parser has run, so it takes
// them out first, by Qt's own rules: a value is the next argument, and only where Qt also reads
// "=value" is that accepted.
// clang-format off
constexpr QtOption QtOptions[] = {
    {"platform",           QtValue::Next,         "name",     "Qt: the platform plugin (xcb, wayland, offscreen...)."},
    {"platformpluginpath", QtValue::Next,         "path",     "Qt: where to look for platform plugins."},
    {"platformtheme",      QtValue::Next,         "name",     "Qt: the platform theme."},
    {"plugin",             QtValue::Next,         "name",     "Qt: an input plugin to load."},
    {"display",            QtValue::Next,         "display",  "Qt, X11: the X display."},
    {"name",               QtValue::Next,         "name",     "Qt, X11: the program's name in the windows' class."},
    {"visual",             QtValue::Next,         "id",       "Qt, X11: the X visual."},
    {"nograb",             QtValue::None,         nullptr,    "Qt, X11: never grab the mouse or keyboard."},
    {"dograb",             QtValue::None,         nullptr,    "Qt, X11: grab them even under a debugger."},
    {"qwindowgeometry",    QtValue::Next,         "geometry", "Qt: the first window's size and place, WxH+X+Y."},
    {"geometry",           QtValue::Next,         "geometry", "Qt, X11: the same."},
    {"qwindowtitle",       QtValue::Next,         "title",    "Qt: the first window's title."},
    {"title",              QtValue::Next,         "title",    "Qt, X11: the same."},
    {"qwindowicon",        QtValue::Next,         "file",     "Qt: the windows' icon."},
    {"icon",               QtValue::Next,         "file",     "Qt, X11: the same."},
    {"style",              QtValue::NextOrJoined, "style",    "Qt: the widget style (Fusion, Windows)."},
    {"stylesheet",         QtValue::NextOrJoined, "file",     "Qt: a style sheet for the widgets."},
    {"reverse",            QtValue::None,         nullptr,    "Qt: lay out from right to left."},
    {"session",            QtValue::Next,         "id",       "Qt: the session to restore."},
    {"widgetcount",        QtValue::None,         nullptr,    "Qt: at the end, print how many widgets were left."},
    {"testability",        QtValue::None,         nullptr,    "Qt: load Qt's testability plugin."},
    {"qmljsdebugger",      QtValue::NextOrJoined, "options",  "Qt: the QML debugger's settings."},
};
// clang-format on

void addQtOptions(QCommandLineParser& parser)
{
    for (const QtOption& qtOption : QtOptions) {
        // These options only feed the help text: takeQtOptions has removed them before parse()
        // runs, so the parser never sees them.
        QCommandLineOption option(QString::fromLatin1(qtOption.name),
                                  QString::fromLatin1(qtOption.description));
        // The row's value kind is checked first because None rows carry a nullptr valueName.
        if (qtOption.value != QtValue::None)
            option.setValueName(QString::fromLatin1(qtOption.valueName));
        parser.addOption(option);
    }
}

// The arguments with Qt's options taken out, and the names of those given.
struct WithoutQtOptions
{
    // What is left in order, the program path first, for the parser.
    QStringList arguments;
    // Bare names such as "platform", whatever the dashes or value; hasDisplay looks here.
    QStringList given;
    // Non-empty means stop at once; arguments then holds only what was read before the error.
    QString error;
};

WithoutQtOptions takeQtOptions(const QStringList& arguments)
{
    WithoutQtOptions left;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // "--style" gives 2, "-style" gives 1, "xcb" gives 0.
        const qsizetype dashes = argument.startsWith(QLatin1String("--")) ? 2
                                 : argument.startsWith(QLatin1Char('-'))  ? 1
                                                                          : 0;
        // "--style=fusion" gives word "style=fusion", name "style" and joined true; "-platform"
        // gives name "platform" and joined false.
        const QString word = argument.mid(dashes);
        const QString name = word.section(QLatin1Char('='), 0, 0);
        const bool joined = word.contains(QLatin1Char('='));
        const auto* option = std::find_if(std::begin(QtOptions), std::end(QtOptions),
                                          [&](const QtOption& o) { return name == QLatin1String(o.name); });
        // Index 0 is the program path. Dashless words and unknown names such as "-h" go to the
        // parser. A value consumed below is skipped by ++i and never tested here.
        if (i == 0 || dashes == 0 || option == std::end(QtOptions)) {
            left.arguments << argument;
            continue;
        }
        // Always written with one dash, even if the user typed two.
        const QString written = QLatin1Char('-') + name;
        // For example, "-platform=xcb" fails with "Qt takes the value of '-platform' as the next
        // argument: -platform <name>", and "-reverse=1" fails as taking no value.
        if (joined && option->value != QtValue::NextOrJoined) {
            left.error = option->value == QtValue::None
                             ? QStringLiteral("Qt's option '%1' takes no value.").arg(written)
                             : QStringLiteral("Qt takes the value of '%1' as the next argument: %1 <%2>")
                                   .arg(written, QString::fromLatin1(option->valueName));
            return left;
        }
        // Next rows, and NextOrJoined rows without "=", swallow the following argument. For
        // ["molvara", "-platform"], i becomes 2, which equals the size, so the error quotes the
        // argument as typed.
        if (option->value != QtValue::None && !joined) {
            if (++i == arguments.size()) {
                left.error = QStringLiteral("Missing value after '%1'.").arg(argument);
                return left;
            }
        }
        // Neither the option nor its value is added to arguments.
        left.given << name;
    }
    return left;
}

// Help and version: text on standard output, status 0.
CommandLineAnswer printAndExit(const QString& text)
{
    return {.startProgram = false, .standardOutput = text, .standardError = {}, .exitStatus = 0};
}

// Neither X nor Wayland, and no platform chosen: Qt would name its plugins and abort.
bool hasDisplay(const QStringList& qtOptions, const QProcessEnvironment& environment)
{
    // A -platform or -display option counts, whatever its value. Otherwise, any of the three
    // variables set to a non-empty value does.
    for (const char* option : {"platform", "display"})
        if (qtOptions.contains(QLatin1String(option)))
            return true;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!environment.value(QString::fromLatin1(variable)).isEmpty())
            return true;
    return false;
}

// invokedAs is the path as typed, so the suggested xvfb-run command can be copied as shown.
CommandLineAnswer noDisplay(const QString& program, const QString& invokedAs)
{
    return {.startProgram = false,
            .standardOutput = {},
            .standardError =
                QStringLiteral("%1: Molvara needs a graphical display, but neither DISPLAY nor "
                               "WAYLAND_DISPLAY is set; to run it without one, use: xvfb-run %2\n")
                    .arg(program, invokedAs),
            .exitStatus = NoDisplayStatus};
}

// The error, a blank line and then the whole help, all on standard error, with status 2.
CommandLineAnswer usageError(const QString& program, const QString& error, const QString& usage)
{
    return {.startProgram = false,
            .standardOutput = {},
            .standardError = QStringLiteral("%1: %2\n\n%3").arg(program, error, usage),
            .exitStatus = UsageErrorStatus};
}

} // namespace

// The checks run in a fixed order: Qt option errors, parse errors, positional arguments, help,
// version, display. So a bad option wins over --help, and --help needs no display.
CommandLineAnswer readCommandLine(const QStringList& arguments, const QProcessEnvironment& environment)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A periodic table of the chemical elements."));
    // Qt's own options are words after a single dash: -platform, -style.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    addQtOptions(parser);

    // "/usr/bin/molvara" gives "molvara"; an empty list falls back to the literal name.
    const QString program =
        arguments.isEmpty() ? QStringLiteral("molvara") : QFileInfo(arguments.first()).fileName();
    const WithoutQtOptions own = takeQtOptions(arguments);
    if (!own.error.isEmpty())
        return usageError(program, own.error, parser.helpText());
    // Unknown options such as "--foo" fail here, and errorText() names them.
    if (!parser.parse(own.arguments))
        return usageError(program, parser.errorText(), parser.helpText());
    // The program takes no positional arguments; only the first one is reported.
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            program, QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()),
            parser.helpText());
    if (parser.isSet(help))
        return printAndExit(parser.helpText());
    if (parser.isSet(version))
        return printAndExit(QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                          QCoreApplication::applicationVersion()));
    if (!hasDisplay(own.given, environment))
        return noDisplay(program, arguments.isEmpty() ? program : arguments.first());
    // Default answer: startProgram true, exit status 0.
    return {};
}

CommandLineAnswer readCommandLine(int& argc, char** argv)
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Started from the desktop's menu: no options to read, and no application object to make and
    // throw away before the real one.
    if (argc <= 1)
        return readCommandLine(argc == 1 ? QStringList{QFile::decodeName(argv[0])} : QStringList{},
                               environment);
    // A core application needs no display. It exists only until the return, while arguments() is
    // read.
    const QCoreApplication reading(argc, argv);
    return readCommandLine(QCoreApplication::arguments(), environment);
}

void printAnswer(const CommandLineAnswer& answer)
{
    // Standard output first, then standard error, each in the local 8-bit encoding; an empty text
    // prints nothing.
    std::fputs(answer.standardOutput.toLocal8Bit().constData(), stdout);
    std::fputs(answer.standardError.toLocal8Bit().constData(), stderr);
}

} // namespace molvara
