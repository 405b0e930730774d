#include "menu_focus.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <utility>

namespace molvara {

namespace {

// The menu opening, until it has been reported. Static: Qt's hook below is a plain function.
QPointer<QMenu>& menuToReport()
{
    static QPointer<QMenu> menu;
    return menu;
}

// The bar's item Qt last reported focused, until the event loop turns.
struct BarItem
{
    QPointer<QObject> bar;
    int child = -1;
};

BarItem& heldBarItem()
{
    static BarItem item;
    return item;
}

void deliver(QAccessibleEvent* event);

// Everything Qt tells screen readers passes through here. When a menu opens, Qt reports the
// bar's item, then the menu's highlighted item; the menu's own report, which names that item,
// goes out in place of both. Orca 51 speaks every report, and said "Periodic Blocks menu",
// "s-block", then the menu again; Orca 43 and 48 speak only the last of several that come
// together. The bar's item alone (after Escape) is reported as the event loop turns.
void passOnAccessibilityUpdate(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Focus && event->child() >= 0) {
        if (menuToReport() && event->object() == menuToReport())
            return;
        if (qobject_cast<QMenuBar*>(event->object())) {
            heldBarItem() = {event->object(), event->child()};
            QTimer::singleShot(0, qApp, [] {
                const BarItem item = std::exchange(heldBarItem(), {});
                if (!item.bar)
                    return;
                QAccessibleEvent focus(item.bar, QAccessible::Focus);
                focus.setChild(item.child);
                deliver(&focus);
            });
            return;
        }
    }
    deliver(event);
}

// Without a handler, Qt hands the update to the platform's screen-reader bridge.
void deliver(QAccessibleEvent* event)
{
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(passOnAccessibilityUpdate);
}

} // namespace

MenuFocus::MenuFocus(QMenuBar* menuBar) : QObject(menuBar), m_menuBar(menuBar)
{
    // Escape in the bar, once its menu has closed, ends its highlight: the focus goes back then.
    menuBar->installEventFilter(this);
    QAccessible::installUpdateHandler(passOnAccessibilityUpdate);
}

void MenuFocus::watch(QMenu* menu)
{
    // Direct: before the menu shows, so that nothing else has the focus while it is open.
    connect(menu, &QMenu::aboutToShow, this, &MenuFocus::holdFocusInMenuBar);
    // Queued: when a menu hides, Qt has not yet decided whether another opens or the bar stays
    // highlighted; and it hands the focus back after the menu has opened, in the same key press.
    connect(menu, &QMenu::aboutToHide, this, &MenuFocus::returnFocusOnceMenusClose, Qt::QueuedConnection);
    connect(menu, &QMenu::aboutToShow, this, [menu] {
        menuToReport() = menu;
        heldBarItem() = {};
    });
    // Opened without a highlighted item (by the mouse): reported once it shows.
    connect(menu, &QMenu::aboutToShow, this, &MenuFocus::reportOpenMenu, Qt::QueuedConnection);
    menu->installEventFilter(this);
}

bool MenuFocus::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends an item's status tip to the menu bar right after it has reported the item focused.
    if (watched == m_menuBar && event->type() == QEvent::StatusTip) {
        reportOpenMenu();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    if (watched == m_menuBar) {
        QMetaObject::invokeMethod(this, &MenuFocus::returnFocusOnceMenusClose, Qt::QueuedConnection);
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
        static_cast<QMenu*>(watched)->hide();
        return true;
    }
    return false;
}

void MenuFocus::holdFocusInMenuBar()
{
    QWidget* focus = m_menuBar->window()->focusWidget();
    if (focus == m_menuBar)
        return;
    m_focusBeforeMenus = focus;
    // Silent for screen readers: Qt reports no focus for a menu bar, the menus report their own.
    m_menuBar->setFocus(Qt::MenuBarFocusReason);
}

void MenuFocus::returnFocusOnceMenusClose()
{
    if (QApplication::activePopupWidget() || m_menuBar->activeAction())
        return;
    if (m_menuBar->window()->focusWidget() == m_menuBar && m_focusBeforeMenus)
        m_focusBeforeMenus->setFocus(Qt::PopupFocusReason);
    m_focusBeforeMenus.clear();
}

void MenuFocus::reportOpenMenu()
{
    QMenu* menu = menuToReport();
    if (!menu || QApplication::activePopupWidget() != menu)
        return;
    menuToReport().clear();
    // Set while the menu is not yet what a screen reader attends to, so that it is read with the
    // menu, not as a change on its own.
    const QAction* highlighted = menu->activeAction();
    menu->setAccessibleDescription(highlighted ? highlighted->text().remove(QLatin1Char('&')).trimmed()
                                               : QString());
    QAccessibleEvent focus(menu, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

} // namespace molvara
