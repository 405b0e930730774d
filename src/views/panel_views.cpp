#include "panel_views.h"

#include "artwork/cards.h"
#include "ui/control_lookup.h"
#include "ui/picture_panel.h"

#include <QGuiApplication>
#include <array>

namespace molvara {

namespace {

struct ViewPanels
{
    const char* shown;
    std::array<const char*, 5> hidden; // in the order the commands hide them
};

constexpr ViewPanels panelsOf(PanelView view)
{
    switch (view) {
    case PanelView::SBlockChart:
        return {"Picture1", {"Picture2", "Picture3", "Picture4", "Picture5", "Frame1"}};
    case PanelView::PBlockChart:
        return {"Picture2", {"Picture1", "Picture3", "Picture4", "Picture5", "Frame1"}};
    case PanelView::DBlockChart:
        return {"Picture3", {"Picture1", "Picture2", "Picture4", "Picture5", "Frame1"}};
    case PanelView::FBlockChart:
        return {"Picture4", {"Picture1", "Picture3", "Picture2", "Picture5", "Frame1"}};
    case PanelView::AboutCard:
        return {"Picture5", {"Picture1", "Picture3", "Picture4", "Picture2", "Frame1"}};
    }
    return {};
}

} // namespace

void paintPanelPictures(QWidget* clientArea)
{
    const std::pair<const char*, Block> charts[] = {
        {"Picture1", Block::S}, {"Picture2", Block::P}, {"Picture3", Block::D}, {"Picture4", Block::F}};
    for (const auto& [name, block] : charts)
        requireControl<PicturePanel>(clientArea, name)->setPictureSource([block = block] {
            return paintCard(blockChart(block), qGuiApp->devicePixelRatio());
        });
    requireControl<PicturePanel>(clientArea, "Picture5")->setPictureSource([] {
        return paintCard(aboutCard(), qGuiApp->devicePixelRatio());
    });
}

void showPanelView(QWidget* clientArea, PanelView view)
{
    const ViewPanels panels = panelsOf(view);
    // Hidden first, so that the area never shows two pictures at once, even for a moment.
    for (const char* name : panels.hidden)
        requireControl(clientArea, name)->hide();
    requireControl(clientArea, panels.shown)->show();
}

} // namespace molvara
