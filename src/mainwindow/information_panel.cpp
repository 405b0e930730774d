#include "information_panel.h"

#include <QLabel>

namespace molvara {

void InformationPanel::ShowElement(const ElementRecord& record)
{
    for (int k = 1; k <= ElementRecord::FieldCount; ++k)
        m_controls.values[std::size_t(k - 1)]->setText(record.field(ElementField(k)));
    m_controls.frame->show();
}

} // namespace molvara
