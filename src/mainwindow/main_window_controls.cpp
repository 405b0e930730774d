#include "main_window_controls.h"

#include "ui/control_factory.h"
#include "ui/face_button.h"
#include "ui/frame_control.h"
#include "ui/line_control.h"
#include "ui/picture_panel.h"

#include <QLabel>

namespace molvara {

namespace {

QString numbered(const char* prefix, int number)
{
    return QString::fromUtf8(prefix) + QString::number(number);
}

// Controls named prefix<first>, prefix<first + 1>, … into consecutive places of `into`.
template <typename Control, std::size_t N>
void resolveNumbered(const BuiltControls& built, const char* prefix, int first, Control** into)
{
    for (std::size_t i = 0; i < N; ++i)
        into[i] = built.require<Control>(numbered(prefix, first + int(i)));
}

template <typename Control, std::size_t N>
void resolveNumbered(const BuiltControls& built, const char* prefix, int first, std::array<Control*, N>& into)
{
    resolveNumbered<Control, N>(built, prefix, first, into.data());
}

// The caption beside each value label; the symbol and the name stand without one.
constexpr std::pair<ElementField, const char*> CaptionOfField[] = {
    {ElementField::AtomicNumber, "Label9"},      {ElementField::RelativeAtomicMass, "Label1"},
    {ElementField::MeltingPoint, "Label2"},      {ElementField::BoilingPoint, "Label3"},
    {ElementField::Electronegativity, "Label4"}, {ElementField::Density, "Label5"},
    {ElementField::IonicRadius, "Label6"},       {ElementField::IonisationPotential, "Label7"},
    {ElementField::OxidationStates, "Label8"},   {ElementField::ElectronConfiguration, "Label11"},
    {ElementField::Inventor, "Label10"},
};

} // namespace

MainWindowControls resolveMainWindowControls(const BuiltControls& built, ClientArea* clientArea,
                                             Announcement* announcement)
{
    MainWindowControls controls;
    auto* informationPanel = built.require<FrameControl>("Frame1");

    controls.information.frame = informationPanel;
    controls.information.announcement = announcement;
    resolveNumbered(built, "Lb", 1, controls.information.values);
    for (const auto& [field, caption] : CaptionOfField)
        controls.information.captions[std::size_t(field) - 1] = built.require<QLabel>(caption);

    controls.panels.informationPanel = informationPanel;
    controls.panels.announcement = announcement;
    resolveNumbered(built, "Picture", 1, controls.panels.pictures);

    ChangeTargets& change = controls.change;
    change.window = clientArea;
    change.informationPanel = informationPanel;
    change.legend = built.require<FrameControl>("Frame2");
    // The recoloured texts: the value labels, then the block labels, then the family labels.
    static_assert(ElementRecord::FieldCount + 4 + 9 == RecolouredTextCount);
    QLabel** text = change.texts.data();
    resolveNumbered<QLabel, ElementRecord::FieldCount>(built, "Lb", 1, text);
    resolveNumbered<QLabel, 4>(built, "Label", 12, text + ElementRecord::FieldCount);
    resolveNumbered<QLabel, 9>(built, "Ls", 1, text + ElementRecord::FieldCount + 4);
    resolveNumbered(built, "Label", 1, change.captions);
    resolveNumbered(built, "Line", 1, change.bracketLines);

    for (std::size_t i = 0; i < ElementCount; ++i)
        controls.elementButtons[i] = built.require<FaceButton>(elementTable()[i].key);
    return controls;
}

} // namespace molvara
