#include "announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace molvara {

namespace {

class AccessibleAnnouncement : public QAccessibleWidget
{
public:
    explicit AccessibleAnnouncement(Announcement* announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? static_cast<const Announcement*>(widget())->text()
                                         : QAccessibleWidget::text(kind);
    }
};

// Chosen by class, not by a property: Qt makes and keeps a widget's interface while the widget
// is still being set up.
QAccessibleInterface* accessibleAnnouncement(const QString& className, QObject* object)
{
    if (className == QLatin1String(Announcement::staticMetaObject.className()))
        return new AccessibleAnnouncement(static_cast<Announcement*>(object));
    return nullptr;
}

} // namespace

Announcement::Announcement(QWidget* parent) : QWidget(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(accessibleAnnouncement);
        return true;
    }();
    Q_UNUSED(installed);
    setObjectName(QStringLiteral("Announcement"));
    hide();
}

void Announcement::announce(const QString& text)
{
    m_text = text;
    // The name first: AT-SPI keeps the name it read last, and Orca 48 would otherwise say the
    // announcement before this one again.
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace molvara
