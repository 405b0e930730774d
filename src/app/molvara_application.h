#pragma once

#include <QApplication>
#include <functional>

namespace molvara {

// Routes an exception that escapes any event handler to one fatal-error handler instead of
// letting it unwind through Qt's event loop.
class MolvaraApplication : public QApplication
{
    Q_OBJECT

public:
    using FatalErrorHandler = std::function<void(const QString& failure)>;

    MolvaraApplication(int& argc, char** argv);

    void setFatalErrorHandler(FatalErrorHandler handler) { m_onFatalError = std::move(handler); }
    void reportFatalError(const QString& failure) const;

    bool notify(QObject* receiver, QEvent* event) override;

    // Name, version and desktop entry. Static, so that the command line can be answered before
    // the application object (which needs a display) exists.
    static void identify();

    // The look every Molvara window is drawn in: fonts, style and the desktop palette.
    static void prepareLook();

private:
    FatalErrorHandler m_onFatalError;
};

} // namespace molvara
