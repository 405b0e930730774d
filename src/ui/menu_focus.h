#pragma once

#include <QObject>
#include <QTimer>

class QMenu;
class QMenuBar;

namespace molvara {

// Has a screen reader say which menu opened and which of its items is highlighted.
//
// When Left or Right (or the pointer) moves from one open menu to the next, Qt 6.4 gives the
// keyboard focus back to the window's focused control for a moment and reports that control
// focused, last: a screen reader speaks the control, not the menu. And Qt reports the menu and
// its highlighted item focused at once, of which a screen reader speaks only the last. So once a
// menu has opened, this reports the menu focused, and a moment later, time for its name to be
// spoken, the highlighted item, unless the highlight has moved on in between.
class MenuFocus : public QObject
{
    Q_OBJECT

public:
    explicit MenuFocus(QMenuBar* menuBar);

    void watch(QMenu* menu);

    // Long enough for a screen reader to say a menu's name before the item interrupts it.
    static constexpr int ItemPause = 400;

private:
    void reportOpenMenu();
    static void reportHighlightedItem();

    QMenuBar* m_menuBar;
    QTimer m_itemReport;
};

} // namespace molvara
