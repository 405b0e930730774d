#include "information_panel.h"

#include "ui/announcement.h"

#include <QLabel>
#include <QRegularExpression>
#include <QStringList>

namespace molvara {

QString spokenValue(const QString& shown)
{
    const QString value = (shown.startsWith(QLatin1Char(':')) ? shown.mid(1) : shown).trimmed();
    // A blank is a value no source gives, as "-" is: said, not skipped.
    if (value.isEmpty() || value == QLatin1String("-"))
        return QStringLiteral("not known");
    // "01" is read "zero one"; "0.084" keeps its zero.
    static const QRegularExpression leadingZeros(QStringLiteral("(?<![\\d.])0+(?=\\d)"));
    return QString(value).remove(leadingZeros);
}

InformationPanel::InformationPanel(const InformationPanelControls& controls, const PanelArea& area)
    : m_controls(controls), m_area(area)
{
    for (std::size_t i = 0; i < m_controls.values.size(); ++i)
        if (QLabel* caption = m_controls.captions[i])
            caption->setBuddy(m_controls.values[i]);
}

void InformationPanel::ShowElement(const ElementRecord& record)
{
    for (const ElementField field : ElementFields)
        m_controls.values[std::size_t(field)]->setText(record.field(field));
    m_area.showInformationPanel();

    // The panel's labels cannot take the focus, so the facts are read out in one announcement:
    // "Cobalt, Co. Atomic Number: 27. Relative Atomic mass: 58.933. …"
    QStringList facts{spokenValue(record.field(ElementField::AtomicName)) + QStringLiteral(", ") +
                      spokenValue(record.field(ElementField::Symbol))};
    for (const ElementField field : ElementFields)
        if (const QLabel* caption = m_controls.captions[std::size_t(field)])
            facts << caption->text().trimmed() + QStringLiteral(": ") + spokenValue(record.field(field));
    m_controls.announcement->announce(facts.join(QStringLiteral(". ")) + QLatin1Char('.'));
}

} // namespace molvara
