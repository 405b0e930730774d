#include "app/command_line.h"
#include "app/error_report.h"
#include "app/molvara_application.h"
#include "app/shell.h"
#include "ui/chooser_dialogs.h"
#include "ui/message_boxes.h"

int main(int argc, char* argv[])
{
    molvara::MolvaraApplication::identify();
    // Answered before the application object exists, so that --help and --version need no display,
    // and so that no display is said plainly rather than by Qt's abort.
    const molvara::CommandLineAnswer commandLine = molvara::readCommandLine(argc, argv);
    if (!commandLine.startProgram) {
        molvara::printAnswer(commandLine);
        return commandLine.exitStatus;
    }

    // GTK's own accessibility bridge, which GTK 3's platform theme for Qt (dark GNOME desktops)
    // starts, registers the program with AT-SPI in place of Qt's tree of its windows: screen
    // readers would find no window. Qt's bridge is the one that knows them.
    if (!qEnvironmentVariableIsSet("NO_AT_BRIDGE"))
        qputenv("NO_AT_BRIDGE", "1");
    molvara::MolvaraApplication application(argc, argv);
    molvara::QtMessageBoxes messageBoxes;
    molvara::QtChooserDialogs choosers;
    const molvara::ErrorReport errorReport(messageBoxes, molvara::terminateProcess);
    application.setFatalErrorHandler([&](const QString& failure) { errorReport.report(failure); });

    molvara::Shell shell(messageBoxes, choosers, [] { QCoreApplication::exit(0); });
    try {
        shell.start();
    } catch (...) {
        // Reported from the event loop, like a failure in any handler.
        application.fail(molvara::MolvaraApplication::currentFailure());
    }
    return application.exec();
}
