#pragma once

#include "splash/splash_window.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace molvara {

class ChooserDialogs;
class MainWindow;
class MessageBoxes;

// Opens the splash window, hands over to the main window and ends the program.
class Shell : public QObject
{
    Q_OBJECT

public:
    // `quit` leaves the event loop; the program's windows go with the shell.
    Shell(MessageBoxes& messageBoxes, ChooserDialogs& choosers, std::function<void()> quit,
          QObject* parent = nullptr);
    ~Shell() override;

    void start();
    void openMainWindow();
    void endProgram();

    SplashWindow* splashWindow() const { return m_splash; }
    MainWindow* mainWindow() const { return m_main.get(); }
    bool hasEnded() const { return m_ended; }

private:
    MessageBoxes& m_messageBoxes;
    ChooserDialogs& m_choosers;
    std::function<void()> m_quit;
    QPointer<SplashWindow> m_splash;
    std::unique_ptr<MainWindow> m_main;
    bool m_ended = false;
};

} // namespace molvara
