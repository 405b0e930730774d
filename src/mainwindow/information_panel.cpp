#include "information_panel.h"

#include "ui/fatal_error.h"

#include <QLabel>

namespace molvara {

namespace {

template <typename Widget> Widget* requireControl(QWidget* clientArea, const QString& name)
{
    auto* widget = clientArea->findChild<Widget*>(name);
    if (!widget)
        throw FatalError(QStringLiteral("the main window has no control %1").arg(name));
    return widget;
}

} // namespace

InformationPanel::InformationPanel(QWidget* clientArea)
    : m_frame(requireControl<QWidget>(clientArea, QStringLiteral("Frame1")))
{
    for (int k = 1; k <= ElementRecord::FieldCount; ++k)
        m_values[std::size_t(k - 1)] = requireControl<QLabel>(clientArea, QStringLiteral("Lb%1").arg(k));
}

void InformationPanel::ShowElement(const ElementRecord& record)
{
    for (int k = 1; k <= ElementRecord::FieldCount; ++k)
        m_values[std::size_t(k - 1)]->setText(record.field(k));
    m_frame->show();
}

} // namespace molvara
