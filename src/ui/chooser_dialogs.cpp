#include "chooser_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>

namespace molvara {

std::optional<QColor> QtChooserDialogs::chooseColour(QWidget* parent, const QColor& initial)
{
    const QColor colour = QColorDialog::getColor(initial, parent);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

std::optional<QString> QtChooserDialogs::chooseFile(QWidget* parent, const QString& filters)
{
    // Qt's own dialog: in open mode the platform's refuses a name that names no file, and shows
    // a type's patterns after its description.
    QFileDialog dialog(parent);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace molvara
