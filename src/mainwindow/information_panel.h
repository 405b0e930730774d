#pragma once

#include "catalogue/element_catalogue.h"

#include <array>

class QLabel;
class QWidget;

namespace molvara {

// Frame1 and its value labels, Lb1 to Lb13: value label k shows field k of a record.
struct InformationPanelControls
{
    QWidget* frame = nullptr;
    std::array<QLabel*, ElementRecord::FieldCount> values{};
};

// The information panel: the selected element's texts.
class InformationPanel
{
public:
    explicit InformationPanel(const InformationPanelControls& controls) : m_controls(controls) {}

    // Writes every field into its value label, then shows the panel over whatever is beneath.
    void ShowElement(const ElementRecord& record);

private:
    InformationPanelControls m_controls;
};

} // namespace molvara
