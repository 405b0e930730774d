#include "menu_focus.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

namespace molvara {

namespace {

void reportFocused(QWidget* owner, QAction* action)
{
    QAccessibleEvent focus(owner, QAccessible::Focus);
    focus.setChild(int(owner->actions().indexOf(action)));
    QAccessible::updateAccessibility(&focus);
}

} // namespace

MenuFocus::MenuFocus(QMenuBar* menuBar) : QObject(menuBar), m_menuBar(menuBar)
{
    m_itemReport.setSingleShot(true);
    m_itemReport.setInterval(ItemPause);
    connect(&m_itemReport, &QTimer::timeout, this, &MenuFocus::reportHighlightedItem);
}

void MenuFocus::watch(QMenu* menu)
{
    // Queued: Qt hands the focus back after the menu has opened, in the same key press.
    connect(menu, &QMenu::aboutToShow, this, &MenuFocus::reportOpenMenu, Qt::QueuedConnection);
    // A highlight the user moves is reported by Qt itself.
    connect(menu, &QMenu::hovered, &m_itemReport, &QTimer::stop);
}

void MenuFocus::reportOpenMenu()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || !m_menuBar->actions().contains(menu->menuAction()))
        return;
    reportFocused(m_menuBar, menu->menuAction());
    m_itemReport.start();
}

void MenuFocus::reportHighlightedItem()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu && menu->activeAction())
        reportFocused(menu, menu->activeAction());
}

} // namespace molvara
