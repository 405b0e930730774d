#pragma once

#include "ui/control_declaration.h"
#include "ui/fatal_error.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <span>

namespace molvara {

// The widgets a layout table became, by control name. Windows resolve their typed handles from
// it once, right after the factory has run; nothing looks a control up by name after that.
class BuiltControls
{
public:
    void add(QWidget* control) { m_controls.insert(control->objectName(), control); }

    // A missing control, or one of another kind, is a fault in the layout tables.
    template <typename Control = QWidget> Control* require(const QString& name) const
    {
        auto* control = qobject_cast<Control*>(m_controls.value(name));
        if (!control)
            throw FatalError(QStringLiteral("the window has no control %1 of the kind asked for").arg(name));
        return control;
    }

    template <typename Control = QWidget> Control* require(const char* name) const
    {
        return require<Control>(QString::fromUtf8(name));
    }

private:
    QHash<QString, QWidget*> m_controls;
};

// Builds a window's controls from its layout table, drawn `zoom` times their laid-out size (fonts
// included). Each widget's object name is its control name, for tests, tools and screen readers.
// Containers must be declared before the controls they hold.
BuiltControls buildControls(QWidget* clientArea, std::span<const ControlDeclaration> declarations,
                            qreal zoom = 1.0);

} // namespace molvara
