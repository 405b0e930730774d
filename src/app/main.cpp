#include "app/command_line.h"
#include "app/error_report.h"
#include "app/molvara_application.h"
#include "app/shell.h"
#include "ui/chooser_dialogs.h"
#include "ui/fatal_error.h"
#include "ui/message_boxes.h"

#include <exception>

int main(int argc, char* argv[])
{
    molvara::MolvaraApplication::identify();
    // Answered before the application object exists, so that --help and --version need no display.
    const molvara::CommandLineAnswer commandLine = molvara::readCommandLine(argc, argv);
    if (!commandLine.startProgram) {
        molvara::printAnswer(commandLine);
        return commandLine.exitStatus;
    }

    molvara::MolvaraApplication application(argc, argv);
    molvara::QtMessageBoxes messageBoxes;
    molvara::QtChooserDialogs choosers;
    const molvara::ErrorReport errorReport(messageBoxes, molvara::terminateProcess);
    application.setFatalErrorHandler([&](const QString& failure) { errorReport.report(failure); });

    try {
        molvara::Shell shell(messageBoxes, choosers, [] { QCoreApplication::exit(0); });
        shell.start();
        return application.exec();
    } catch (const molvara::FatalError& error) {
        errorReport.report(error.failure());
    } catch (const std::exception& error) {
        errorReport.report(QString::fromLocal8Bit(error.what()));
    }
    return 1;
}
