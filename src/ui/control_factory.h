#pragma once

#include "ui/control_declaration.h"
#include "ui/fatal_error.h"

#include <QHash>
#include <QString>
#include <QWidget>
#include <map>
#include <span>
#include <vector>

namespace molvara {

// The widgets a layout table became, by control name and by colour role. Windows resolve their
// typed handles from it once, right after the factory has run; nothing looks a control up by
// name after that.
class BuiltControls
{
public:
    void add(QWidget* control, ColourRole role = ColourRole::None)
    {
        m_controls.insert(control->objectName(), control);
        m_inOrder.push_back(control);
        if (role != ColourRole::None)
            m_byRole[role].push_back(control);
    }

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

    // The controls of a colour role, in declaration order. A role that no row has, or a control of
    // another kind in it, is a fault in the layout tables.
    template <typename Control> std::vector<Control*> requireRole(ColourRole role) const
    {
        const auto found = m_byRole.find(role);
        if (found == m_byRole.end())
            throw FatalError(QStringLiteral("the window has no control of colour role %1").arg(int(role)));
        std::vector<Control*> controls;
        controls.reserve(found->second.size());
        for (QWidget* widget : found->second) {
            auto* control = qobject_cast<Control*>(widget);
            if (!control)
                throw FatalError(QStringLiteral("the control %1 has a colour role its kind cannot take")
                                     .arg(widget->objectName()));
            controls.push_back(control);
        }
        return controls;
    }

    // Every control, in the order of the table it was built from.
    const std::vector<QWidget*>& inOrder() const { return m_inOrder; }

private:
    QHash<QString, QWidget*> m_controls;
    std::vector<QWidget*> m_inOrder;
    std::map<ColourRole, std::vector<QWidget*>> m_byRole;
};

// Builds a window's controls from its layout table, drawn `zoom` times their laid-out size (fonts
// included). Each widget's object name is its control name, for tests, tools and screen readers.
// Containers must be declared before the controls they hold.
BuiltControls buildControls(QWidget* clientArea, std::span<const ControlDeclaration> declarations,
                            qreal zoom = 1.0);

// Gives controls built from the table (in its order, as BuiltControls::inOrder holds them) the
// places, sizes and fonts of another zoom: a window that comes to another screen is drawn anew
// at its size there, and keeps what it shows.
void rezoomControls(std::span<QWidget* const> controls, std::span<const ControlDeclaration> declarations,
                    qreal zoom);

} // namespace molvara
