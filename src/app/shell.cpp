#include "shell.h"

#include "mainwindow/main_window.h"
#include "splash/splash_window.h"

#include <QTimer>

namespace molvara {

namespace {

constexpr int ActivationRetryMs = 100;

} // namespace

Shell::Shell(MessageBoxes& messageBoxes, ChooserDialogs& choosers, std::function<void()> quit,
             QObject* parent)
    : QObject(parent), m_messageBoxes(messageBoxes), m_choosers(choosers), m_quit(std::move(quit))
{
}

Shell::~Shell()
{
    delete m_splash.data();
}

void Shell::start()
{
    m_splash = new SplashWindow;
    connect(m_splash, &SplashWindow::mainWindowRequested, this, &Shell::openMainWindow);
    connect(m_splash, &SplashWindow::endRequested, this, &Shell::endProgram);
    // Later, as the window's own signal is still on its way out.
    connect(m_splash, &SplashWindow::dismissed, m_splash, &QObject::deleteLater);
    m_splash->show();
    // Without a window manager (Xvfb) a new window gets no keyboard focus of its own.
    m_splash->activateWindow();
}

void Shell::openMainWindow()
{
    if (m_ended)
        return;
    if (!m_main) {
        m_main = std::make_unique<MainWindow>(m_messageBoxes, m_choosers);
        connect(m_main.get(), &MainWindow::endRequested, this, &Shell::endProgram);
    }
    // The hidden splash window asks again on later ticks; showing a shown window changes nothing.
    if (m_main->isVisible())
        return;
    m_main->show();
    m_main->activateWindow();
    // X ignores a focus request stamped earlier than the last change of focus, and hiding the
    // splash window first (the timed hand-over) changes the focus at a moment Qt may not have a
    // newer timestamp for yet. By the next turn it has one, so a window still not active asks again.
    QTimer::singleShot(ActivationRetryMs, m_main.get(), [main = m_main.get()] {
        if (!main->isActiveWindow())
            main->activateWindow();
    });
}

void Shell::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    // Hiding sends no close events, so nothing else runs on the way out.
    if (m_splash) {
        m_splash->timer()->stop();
        m_splash->hide();
        m_splash->deleteLater();
    }
    if (m_main)
        m_main->hide();
    m_quit();
}

} // namespace molvara
