#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QWidget;

namespace molvara {

// The platform's colour and file choosers, behind a seam so that tests can answer them.
class ChooserDialogs
{
public:
    virtual ~ChooserDialogs() = default;

    // A modal colour chooser; nothing when the user cancels.
    virtual std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial) = 0;

    // A modal file chooser in open mode that takes any name typed, also one of no existing file;
    // nothing when the user cancels. `filters` in Qt's form ("Text (*.txt);;…"); each type is
    // shown by its description alone, its patterns (the last parentheses) only filter.
    virtual std::optional<QString> chooseFile(QWidget* parent, const QString& filters) = 0;
};

class QtChooserDialogs final : public ChooserDialogs
{
public:
    std::optional<QColor> chooseColour(QWidget* parent, const QColor& initial) override;
    std::optional<QString> chooseFile(QWidget* parent, const QString& filters) override;
};

} // namespace molvara
