#pragma once

#include <QObject>

class QMenu;

namespace molvara {

// Has a screen reader say which menu opened and which of its items is highlighted.
//
// When Left or Right moves from one open menu to the next, Qt 6.4 reports the menu bar's entry
// and the new menu's highlighted item focused at once, and then, last, the window's focused
// control, to which it hands the focus back for a moment: Orca speaks that control instead of
// the menu, and never the item. So once a menu has opened, this reports the open menu itself
// focused, last, with its highlighted item as its description: Orca says "Change popup menu.
// Background picture..". Moves within the menu are Qt's to report, and it does.
class MenuFocus : public QObject
{
    Q_OBJECT

public:
    explicit MenuFocus(QObject* parent);

    void watch(QMenu* menu);

private:
    static void reportOpenMenu();
};

} // namespace molvara
