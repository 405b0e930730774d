#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace molvara {

namespace {

struct QtOption
{
    const char* name;
    bool takesValue;
};

// The options QGuiApplication and QApplication take out of the arguments for themselves. They
// are read after this parser has run, so it must know them in order not to call them unknown.
// clang-format off
constexpr QtOption QtOptions[] = {
    {"platform", true},        {"platformpluginpath", true}, {"platformtheme", true},
    {"plugin", true},          {"qwindowgeometry", true},    {"qwindowicon", true},
    {"qwindowtitle", true},    {"session", true},            {"display", true},
    {"geometry", true},        {"style", true},              {"stylesheet", true},
    {"qmljsdebugger", true},   {"reverse", false},           {"widgetcount", false},
};
// clang-format on

void addHiddenQtOptions(QCommandLineParser& parser)
{
    for (const QtOption& qtOption : QtOptions) {
        QCommandLineOption option(QString::fromLatin1(qtOption.name));
        if (qtOption.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

CommandLineAnswer printAndExit(const QString& text)
{
    return {.startProgram = false, .standardOutput = text, .standardError = {}, .exitStatus = 0};
}

// Neither X nor Wayland, and no platform chosen: Qt would name its plugins and abort.
bool hasDisplay(const QCommandLineParser& parser, const QProcessEnvironment& environment)
{
    for (const char* option : {"platform", "display"})
        if (parser.isSet(QString::fromLatin1(option)))
            return true;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        if (!environment.value(QString::fromLatin1(variable)).isEmpty())
            return true;
    return false;
}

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

CommandLineAnswer usageError(const QString& program, const QString& error, const QString& usage)
{
    return {.startProgram = false,
            .standardOutput = {},
            .standardError = QStringLiteral("%1: %2\n\n%3").arg(program, error, usage),
            .exitStatus = UsageErrorStatus};
}

} // namespace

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
    addHiddenQtOptions(parser);

    const QString program =
        arguments.isEmpty() ? QStringLiteral("molvara") : QFileInfo(arguments.first()).fileName();
    if (!parser.parse(arguments))
        return usageError(program, parser.errorText(), parser.helpText());
    if (!parser.positionalArguments().isEmpty())
        return usageError(
            program, QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().first()),
            parser.helpText());
    if (parser.isSet(help))
        return printAndExit(parser.helpText());
    if (parser.isSet(version))
        return printAndExit(QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                          QCoreApplication::applicationVersion()));
    if (!hasDisplay(parser, environment))
        return noDisplay(program, arguments.isEmpty() ? program : arguments.first());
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
    const QCoreApplication reading(argc, argv);
    return readCommandLine(QCoreApplication::arguments(), environment);
}

void printAnswer(const CommandLineAnswer& answer)
{
    std::fputs(answer.standardOutput.toLocal8Bit().constData(), stdout);
    std::fputs(answer.standardError.toLocal8Bit().constData(), stderr);
}

} // namespace molvara
