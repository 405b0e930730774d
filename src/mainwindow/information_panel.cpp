#include "information_panel.h"

#include "ui/control_lookup.h"

#include <QLabel>

namespace molvara {

InformationPanel::InformationPanel(QWidget* clientArea) : m_frame(requireControl(clientArea, "Frame1"))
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
