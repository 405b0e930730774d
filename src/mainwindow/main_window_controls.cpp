#include "main_window_controls.h"

#include "ui/control_factory.h"
#include "ui/face_button.h"
#include "ui/frame_control.h"
#include "ui/line_control.h"
#include "ui/picture_panel.h"

#include <QLabel>

namespace molvara {

namespace {

// The value label of each field, in the order of the element record.
constexpr std::array<const char*, ElementRecord::FieldCount> ValueOfField = {
    "Lb1", "Lb2", "Lb3", "Lb4", "Lb5", "Lb6", "Lb7", "Lb8", "Lb9", "Lb10", "Lb11", "Lb12", "Lb13",
};

// The caption beside each value label; the symbol and the name stand without one.
constexpr std::pair<ElementField, const char*> CaptionOfField[] = {
    {ElementField::AtomicNumber, "Label9"},      {ElementField::RelativeAtomicMass, "Label1"},
    {ElementField::MeltingPoint, "Label2"},      {ElementField::BoilingPoint, "Label3"},
    {ElementField::Electronegativity, "Label4"}, {ElementField::Density, "Label5"},
    {ElementField::IonicRadius, "Label6"},       {ElementField::IonisationPotential, "Label7"},
    {ElementField::OxidationStates, "Label8"},   {ElementField::ElectronConfiguration, "Label11"},
    {ElementField::Inventor, "Label10"},
};

// The picture panel of each view, in the order of the views.
constexpr std::array<const char*, PanelViewCount> PictureOfView = {
    "Picture1", "Picture2", "Picture3", "Picture4", "Picture5",
};

template <typename Control, std::size_t N>
void resolve(const BuiltControls& built, const std::array<const char*, N>& names,
             std::array<Control*, N>& into)
{
    for (std::size_t i = 0; i < N; ++i)
        into[i] = built.require<Control>(names[i]);
}

template <typename Control> void append(std::vector<Control*>& to, const std::vector<Control*>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace

MainWindowControls resolveMainWindowControls(const BuiltControls& built, ClientArea* clientArea,
                                             Announcement* announcement)
{
    MainWindowControls controls;
    auto* informationPanel = built.require<FrameControl>("Frame1");

    controls.information.frame = informationPanel;
    controls.information.announcement = announcement;
    resolve(built, ValueOfField, controls.information.values);
    for (const auto& [field, caption] : CaptionOfField)
        controls.information.captions[std::size_t(field) - 1] = built.require<QLabel>(caption);

    controls.panels.informationPanel = informationPanel;
    controls.panels.announcement = announcement;
    resolve(built, PictureOfView, controls.panels.pictures);

    ChangeTargets& change = controls.change;
    change.window = clientArea;
    change.frames = built.requireRole<FrameControl>(ColourRole::Background);
    // The recoloured texts: the value labels, then the block labels, then the family labels.
    change.texts = built.requireRole<QLabel>(ColourRole::ValueText);
    append(change.texts, built.requireRole<QLabel>(ColourRole::BlockText));
    append(change.texts, built.requireRole<QLabel>(ColourRole::FamilyText));
    change.captions = built.requireRole<QLabel>(ColourRole::Caption);
    change.bracketLines = built.requireRole<LineControl>(ColourRole::BracketLine);

    for (std::size_t i = 0; i < ElementCount; ++i)
        controls.elementButtons[i] = built.require<FaceButton>(elementTable()[i].key);
    return controls;
}

} // namespace molvara
