#pragma once

#include <QObject>
#include <QPointer>

class QMenu;
class QMenuBar;
class QWidget;

namespace molvara {

// Keeps what a screen reader hears in the menus about the menus.
//
// When Left or Right moves from one open menu to the next, QMenuBar gives itself the focus,
// closes the old menu, opens the new one, and then gives the focus back to the window's focus
// widget. Unless that is the menu bar, the focus passes through the window's focused control,
// and Orca 48 speaks it ("Iron button.") between the two menus. Qt avoids this itself only when a
// menu was opened by its access key (Alt+letter), which puts the menu bar in keyboard mode. So
// while any of the bar's menus is open the menu bar holds the focus, and the control that had it
// gets it back once the menus have closed and the bar has nothing highlighted any more.
//
// Once a menu has opened, the open menu is reported focused, with its highlighted item as its
// description, in place of Qt's reports of the bar's item and of that item (held back): Orca 43
// and 48 say only the last of several reports that come together, and Qt's alone would lose the
// menu; Orca 51 says every one, and said the menu and its item twice when all went out. A
// menu opened with nothing highlighted (by the mouse) is reported once it has opened. Moves
// within the menu are Qt's to report, and it does.
//
// F10 in an open menu closes it, as F10 does in other desktop programs.
class MenuFocus : public QObject
{
    Q_OBJECT

public:
    explicit MenuFocus(QMenuBar* menuBar);

    void watch(QMenu* menu);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void holdFocusInMenuBar();
    void returnFocusOnceMenusClose();
    static void reportOpenMenu();

    QMenuBar* m_menuBar;
    // The control that had the focus before the menus opened; Qt keeps the same in QMenuBar's
    // keyboard mode, out of reach.
    QPointer<QWidget> m_focusBeforeMenus;
};

} // namespace molvara
