#include "main_window_controls.h"

#include "ui/control_factory.h"
#include "ui/face_button.h"
#include "ui/frame_control.h"
#include "ui/line_control.h"
#include "ui/picture_panel.h"

#include <QLabel>

namespace molvara {

namespace {

// Where the information panel shows a field: its value label, and the caption beside it (the
// symbol and the name stand without one). Every field needs its row: a row cannot be left out
// or made short, and the rows follow the fields' order.
struct FieldLabels
{
    constexpr FieldLabels(ElementField shown, const char* valueLabel, const char* captionLabel)
        : field(shown), value(valueLabel), caption(captionLabel)
    {
    }

    ElementField field;
    const char* value;
    const char* caption;
};
constexpr const char* NoCaption = nullptr;

constexpr auto LabelsOfField = [] {
    using enum ElementField;
    // clang-format off
    return std::array<FieldLabels, ElementFieldCount>{{
        {AtomicNumber,          "Lb1",  "Label9"},
        {RelativeAtomicMass,    "Lb2",  "Label1"},
        {MeltingPoint,          "Lb3",  "Label2"},
        {BoilingPoint,          "Lb4",  "Label3"},
        {Electronegativity,     "Lb5",  "Label4"},
        {Density,               "Lb6",  "Label5"},
        {IonicRadius,           "Lb7",  "Label6"},
        {IonisationPotential,   "Lb8",  "Label7"},
        {OxidationStates,       "Lb9",  "Label8"},
        {ElectronConfiguration, "Lb10", "Label11"},
        {Symbol,                "Lb11", NoCaption},
        {AtomicName,            "Lb12", NoCaption},
        {Inventor,              "Lb13", "Label10"},
    }};
    // clang-format on
}();

constexpr bool rowsFollowTheFields()
{
    for (std::size_t i = 0; i < LabelsOfField.size(); ++i)
        if (LabelsOfField[i].field != ElementField(i) || !LabelsOfField[i].value)
            return false;
    return true;
}
static_assert(rowsFollowTheFields(), "LabelsOfField: one row for each field, in the fields' order");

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

    controls.information.announcement = announcement;
    for (const FieldLabels& labels : LabelsOfField) {
        const auto i = std::size_t(labels.field);
        controls.information.values[i] = built.require<QLabel>(labels.value);
        if (labels.caption)
            controls.information.captions[i] = built.require<QLabel>(labels.caption);
    }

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
