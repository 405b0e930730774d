#pragma once

class QWidget;

namespace molvara {

// What the left-hand panel area of the main window can show besides the information panel.
enum class PanelView
{
    SBlockChart,
    PBlockChart,
    DBlockChart,
    FBlockChart,
    AboutCard
};

// Gives Picture1 to Picture5 their charts and About card, each painted when first shown.
void paintPanelPictures(QWidget* clientArea);

// Shows the view's picture panel, then hides the other four and the information panel.
void showPanelView(QWidget* clientArea, PanelView view);

} // namespace molvara
