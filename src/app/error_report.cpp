/*
 * Reports an unrecoverable failure through a MessageBoxes box and then calls the injected
 * Terminate with EXIT_FAILURE. The failure is written to standard error first, and again if the
 * box throws. terminateProcess flushes every C stream, then exits without destructors or atexit
 * handlers.
 */
#include "error_report.h"

#include "ui/message_boxes.h"

#include <cstdio>
#include <cstdlib>

namespace molvara {

ErrorReport::ErrorReport(MessageBoxes& boxes, Terminate terminate)
    : m_boxes(boxes), m_terminate(std::move(terminate))
{
}

QString ErrorReport::messageFor(const QString& failure)
{
    return QStringLiteral("Molvara has met a failure it cannot recover from and must close:\n\n%1")
        .arg(failure);
}

void ErrorReport::report(const QString& failure) const
{
    std::fprintf(stderr, "molvara: %s\n", qPrintable(failure));
    // The program ends even when the box cannot be shown.
    try {
        m_boxes.reportFailure(QStringLiteral("Molvara"), messageFor(failure));
    } catch (...) {
        std::fputs("molvara: the error report could not be shown\n", stderr);
    }
    m_terminate(EXIT_FAILURE);
}

void terminateProcess(int exitStatus)
{
    std::fflush(nullptr);
    std::_Exit(exitStatus);
}

} // namespace molvara
