#pragma once

#include <QString>
#include <functional>

namespace molvara {

class MessageBoxes;

// The one way out for a failure the program cannot handle: a message that names it, then the
// end of the process with a non-zero status.
class ErrorReport
{
public:
    using Terminate = std::function<void(int exitStatus)>;

    ErrorReport(MessageBoxes& boxes, Terminate terminate);

    void report(const QString& failure) const;

    static QString messageFor(const QString& failure);

private:
    MessageBoxes& m_boxes;
    Terminate m_terminate;
};

// Ends the process at once: nothing is saved, so nothing is lost, and no half-broken window
// gets another event.
[[noreturn]] void terminateProcess(int exitStatus);

} // namespace molvara
