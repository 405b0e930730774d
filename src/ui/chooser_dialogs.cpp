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
    const QString fileName = QFileDialog::getOpenFileName(parent, QString(), QString(), filters);
    if (fileName.isEmpty())
        return std::nullopt;
    return fileName;
}

} // namespace molvara
