#include "information_panel.h"

#include "ui/announcement.h"

#include <QLabel>
#include <QStringList>

namespace molvara {

namespace {

// A field's text as a screen reader should say it: without the colon every value begins with.
QString spoken(const QString& value)
{
    return value.startsWith(QLatin1Char(':')) ? value.mid(1).trimmed() : value.trimmed();
}

} // namespace

InformationPanel::InformationPanel(const InformationPanelControls& controls) : m_controls(controls)
{
    for (std::size_t i = 0; i < m_controls.values.size(); ++i)
        if (QLabel* caption = m_controls.captions[i])
            caption->setBuddy(m_controls.values[i]);
}

void InformationPanel::ShowElement(const ElementRecord& record)
{
    for (int k = 1; k <= ElementRecord::FieldCount; ++k)
        m_controls.values[std::size_t(k - 1)]->setText(record.field(ElementField(k)));
    m_controls.frame->show();

    // The panel's labels cannot take the focus, so the facts are read out in one announcement:
    // "Cobalt, Co. Atomic Number: 27. Relative Atomic mass: 58.933. …"
    QStringList facts{spoken(record.AtomicName) + QStringLiteral(", ") + spoken(record.Symbol)};
    for (int k = 1; k <= ElementRecord::FieldCount; ++k) {
        const QLabel* caption = m_controls.captions[std::size_t(k - 1)];
        const QString value = spoken(record.field(ElementField(k)));
        if (caption && !value.isEmpty())
            facts << caption->text().trimmed() + QStringLiteral(": ") + value;
    }
    m_controls.announcement->announce(facts.join(QStringLiteral(". ")) + QLatin1Char('.'));
}

} // namespace molvara
