#pragma once

#include <QtGlobal>
#include <array>

class QWidget;

namespace molvara {

class Announcement;
class PicturePanel;

// What the left-hand panel area of the main window can show besides the information panel.
enum class PanelView
{
    SBlockChart,
    PBlockChart,
    DBlockChart,
    FBlockChart,
    AboutCard
};
inline constexpr int PanelViewCount = 5;

// The left-hand panel area's controls: a picture panel for each view, in the order of PanelView,
// and the information panel that lies over them all.
struct PanelAreaControls
{
    std::array<PicturePanel*, PanelViewCount> pictures{};
    QWidget* informationPanel = nullptr;
    // Tells a screen reader what a view shows.
    Announcement* announcement = nullptr;
};

// Gives each picture panel its chart or the About card, painted when the panel is first shown,
// `zoom` times its own size as the window is.
void givePanelsTheirPictures(const PanelAreaControls& area, qreal zoom);

// What the left-hand panel area shows is decided here alone: one view's picture panel, with the
// information panel over it once an element is shown. It keeps nothing but the controls, so a
// copy decides alike.
class PanelArea
{
public:
    explicit PanelArea(const PanelAreaControls& controls) : m_controls(controls) {}

    // Shows the view's picture panel alone, with the information panel hidden, and reads its
    // heading and text to screen readers, as a selection's facts are read.
    void showView(PanelView view) const;

    // Shows the information panel over whatever view is beneath it.
    void showInformationPanel() const;

private:
    PanelAreaControls m_controls;
};

} // namespace molvara
