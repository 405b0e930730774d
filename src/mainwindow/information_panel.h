#pragma once

#include "catalogue/element_catalogue.h"

#include <array>

class QLabel;
class QWidget;

namespace molvara {

// Frame1 and its thirteen value labels: the selected element's texts.
class InformationPanel
{
public:
    // Finds Frame1 and Lb1..Lb13 among the controls of the client area.
    explicit InformationPanel(QWidget* clientArea);

    // Writes every field into its value label, then shows the panel over whatever is beneath.
    void ShowElement(const ElementRecord& record);

private:
    QWidget* m_frame;
    std::array<QLabel*, ElementRecord::FieldCount> m_values{};
};

} // namespace molvara
