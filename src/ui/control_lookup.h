#pragma once

#include "ui/fatal_error.h"

#include <QWidget>

namespace molvara {

// A control of a window's layout, found by its control name. A missing control is a fault in
// the layout tables, not something to carry on without.
template <typename Control = QWidget> Control* requireControl(const QWidget* container, const QString& name)
{
    auto* control = container->findChild<Control*>(name);
    if (!control)
        throw FatalError(QStringLiteral("the window has no control %1 of the kind asked for").arg(name));
    return control;
}

template <typename Control = QWidget> Control* requireControl(const QWidget* container, const char* name)
{
    return requireControl<Control>(container, QString::fromUtf8(name));
}

} // namespace molvara
