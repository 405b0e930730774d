#pragma once

#include "catalogue/element_catalogue.h"
#include "views/panel_views.h"

#include <QString>
#include <array>

class QLabel;

namespace molvara {

class Announcement;

// Frame1's labels, indexed by ElementField: the label that shows each field, beside its caption
// (the symbol and the name have none: nullptr).
struct InformationPanelControls
{
    std::array<QLabel*, ElementFieldCount> values{};
    std::array<QLabel*, ElementFieldCount> captions{};
    // Tells a screen reader what was selected.
    Announcement* announcement = nullptr;
};

// A value of the panel as a screen reader should say it: without the colon every value begins
// with, "-" and a blank as "not known" and "01" as "1". What the panel shows stays as it is.
QString spokenValue(const QString& shown);

// The information panel: the selected element's texts.
class InformationPanel
{
public:
    // Ties each value label to its caption, for screen readers. The area shows the panel.
    InformationPanel(const InformationPanelControls& controls, const PanelArea& area);

    // Writes every field into its value label, then has the area show the panel over whatever
    // is beneath, and announces the element's facts to screen readers.
    void ShowElement(const ElementRecord& record);

private:
    InformationPanelControls m_controls;
    PanelArea m_area;
};

} // namespace molvara
