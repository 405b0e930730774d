#include "menu_focus.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>

namespace molvara {

MenuFocus::MenuFocus(QObject* parent) : QObject(parent) {}

void MenuFocus::watch(QMenu* menu)
{
    // Queued: Qt hands the focus back after the menu has opened, in the same key press.
    connect(menu, &QMenu::aboutToShow, this, &MenuFocus::reportOpenMenu, Qt::QueuedConnection);
}

void MenuFocus::reportOpenMenu()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return;
    // Set while the menu is not yet what a screen reader attends to, so that it is read with the
    // menu, not as a change on its own.
    const QAction* highlighted = menu->activeAction();
    menu->setAccessibleDescription(highlighted ? highlighted->text().remove(QLatin1Char('&')).trimmed()
                                               : QString());
    QAccessibleEvent focus(menu, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

} // namespace molvara
