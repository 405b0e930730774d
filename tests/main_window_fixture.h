#pragma once

#include "mainwindow/main_window.h"
#include "scripted_dialogs.h"
#include "ui/client_area.h"

#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <memory>

namespace molvara::test {

// A main window over scripted dialogs, as most tests open one. A test class derives from it (or
// a test holds one) and opens the window in init() or where it needs it.
class MainWindowFixture
{
public:
    enum class Until
    {
        Exposed,
        Active, // also activated: keys reach it
    };

    // A new main window, shown, with empty scripts; any window before it is closed first. False
    // when it was never exposed (or activated).
    [[nodiscard]] bool openWindow(Until until = Until::Exposed, const QString& pictureReader = {})
    {
        makeWindow(pictureReader).show();
        if (until == Until::Exposed)
            return QTest::qWaitForWindowExposed(m_window.get());
        m_window->activateWindow();
        return QTest::qWaitForWindowActive(m_window.get());
    }

    // The same, not yet shown.
    MainWindow& makeWindow(const QString& pictureReader = {})
    {
        m_window.reset();
        m_boxes = {};
        m_choosers = {};
        m_window = std::make_unique<MainWindow>(m_boxes, m_choosers, pictureReader);
        return *m_window;
    }

    void closeWindow() { m_window.reset(); }

    MainWindow& window() const { return *m_window; }

    // A control of the client area by its name, or nullptr.
    template <typename Control = QWidget> Control* control(const char* name) const
    {
        return m_window->clientArea()->findChild<Control*>(QString::fromUtf8(name));
    }

    // A menu entry by its name, or nullptr.
    QAction* menuAction(const char* name) const
    {
        return m_window->menuBar()->findChild<QAction*>(QString::fromUtf8(name));
    }

    // Runs a menu command as a click on it does.
    void runMenuCommand(const char* name) const
    {
        QAction* action = menuAction(name);
        QVERIFY2(action, name);
        action->trigger();
    }

protected:
    ScriptedMessageBoxes m_boxes;
    ScriptedChoosers m_choosers;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace molvara::test
