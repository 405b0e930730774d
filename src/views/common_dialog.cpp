/*
 * Wraps the chooser dialogs, keeps the last confirmed colour and file name, and turns the
 * bar-separated filter into Qt's form.
 */
#include "common_dialog.h"

#include "ui/chooser_dialogs.h"

#include <QStringList>
#include <QWidget>

namespace molvara {

CommonDialog::CommonDialog(ChooserDialogs& dialogs, QWidget* owner)
    : QObject(owner), m_dialogs(dialogs), m_owner(owner)
{
    setObjectName(QStringLiteral("CommonDialog1"));
}

void CommonDialog::ShowColor()
{
    // The current colour is offered as the dialog's starting choice.
    if (const std::optional<QColor> colour = m_dialogs.chooseColour(m_owner, m_colour))
        m_colour =
            QColor(colour->red(), colour->green(), colour->blue()); // a literal colour, never see-through
}

void CommonDialog::ShowOpen()
{
    if (const std::optional<QString> fileName = m_dialogs.chooseFile(m_owner, qtFilters(m_filter)))
        m_fileName = *fileName;
}

QString CommonDialog::qtFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList types;
    // Parts are read in pairs, and an odd last part, such as the empty one after a closing bar, is
    // ignored. For example, "Text (*.txt)|*.txt;*.text|" becomes "Text (*.txt) (*.txt *.text)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = pattern.trimmed();
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        types << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
    }
    return types.join(QStringLiteral(";;"));
}

} // namespace molvara
