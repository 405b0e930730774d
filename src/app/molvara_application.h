#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <functional>

namespace molvara {

// Catches every exception that escapes an event handler, so that none unwinds through Qt's event
// loop, and turns the first into one error report, shown once the failing handler has returned.
class MolvaraApplication : public QApplication
{
    Q_OBJECT

public:
    // Shows the report and ends the program.
    using FatalErrorHandler = std::function<void(const QString& failure)>;

    MolvaraApplication(int& argc, char** argv);

    // Called once, from the event loop, for the first failure after it was set; without one, a
    // failure ends the program at once.
    void setFatalErrorHandler(FatalErrorHandler handler);

    // Hides the windows, which get no further events, and queues the report. Later failures, while
    // the report is pending or open, go to standard error only.
    void fail(const QString& failure);
    bool hasFailed() const { return m_failed; }

    bool notify(QObject* receiver, QEvent* event) override;

    // What the exception being handled says, for the report. Only inside a catch block.
    static QString currentFailure();

    // Name, version and desktop entry. Static, so that the command line can be answered before
    // the application object (which needs a display) exists.
    static void identify();

    // The look every Molvara window is drawn in: fonts and style.
    static void prepareLook();

private:
    bool isInFailedWindow(const QObject* receiver) const;

    FatalErrorHandler m_onFatalError;
    bool m_failed = false;
    // The windows open at the failure: half-broken, they must not run any more code.
    QList<QPointer<QWidget>> m_failedWindows;
};

} // namespace molvara
