#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace molvara {

// What the command line asks for. Unless the program is to start, the texts are printed and the
// process ends with exitStatus, before any window system is touched.
struct CommandLineAnswer
{
    bool startProgram = true;
    QString standardOutput;
    QString standardError;
    int exitStatus = 0;
};

// The exit status for a command line the program does not understand, as shell tools use it.
inline constexpr int UsageErrorStatus = 2;
// The exit status when there is no display to open the windows on.
inline constexpr int NoDisplayStatus = 1;

// Reads the arguments as main() gets them, the program's path first, and whether the environment
// or the arguments name a display: without one, Qt would abort. Qt's own options (-platform,
// -style, -name, ...) are accepted as Qt reads them, listed in the help, and left for the
// application object.
CommandLineAnswer readCommandLine(const QStringList& arguments, const QProcessEnvironment& environment);

// The same for main()'s argc and argv and the process's environment, before any application object
// exists: a display-less core application lives just long enough for Qt to name the program in
// the usage text.
CommandLineAnswer readCommandLine(int& argc, char** argv);

void printAnswer(const CommandLineAnswer& answer);

} // namespace molvara
