#pragma once

#include "catalogue/element_catalogue.h"

#include <QString>
#include <array>

class QLabel;
class QWidget;

namespace molvara {

class Announcement;

// Frame1 and its value labels, Lb1 to Lb13: value label k shows field k of a record, beside its
// caption (the symbol and the name have none).
struct InformationPanelControls
{
    QWidget* frame = nullptr;
    std::array<QLabel*, ElementRecord::FieldCount> values{};
    std::array<QLabel*, ElementRecord::FieldCount> captions{};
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
    // Ties each value label to its caption, for screen readers.
    explicit InformationPanel(const InformationPanelControls& controls);

    // Writes every field into its value label, then shows the panel over whatever is beneath,
    // and announces the element's facts to screen readers.
    void ShowElement(const ElementRecord& record);

private:
    InformationPanelControls m_controls;
};

} // namespace molvara
