#include "panel_views.h"

#include "artwork/cards.h"
#include "ui/picture_panel.h"

#include <QGuiApplication>

namespace molvara {

void givePanelsTheirPictures(const PanelArea& area)
{
    const std::pair<PanelView, Block> charts[] = {{PanelView::SBlockChart, Block::S},
                                                  {PanelView::PBlockChart, Block::P},
                                                  {PanelView::DBlockChart, Block::D},
                                                  {PanelView::FBlockChart, Block::F}};
    for (const auto& [view, block] : charts)
        area.pictures[std::size_t(view)]->setPictureSource(
            [block = block] { return paintCard(blockChart(block), qGuiApp->devicePixelRatio()); });
    area.pictures[std::size_t(PanelView::AboutCard)]->setPictureSource(
        [] { return paintCard(aboutCard(), qGuiApp->devicePixelRatio()); });
}

void showPanelView(const PanelArea& area, PanelView view)
{
    // The others are hidden first, so that the area never shows two pictures, even for a moment.
    for (std::size_t i = 0; i < area.pictures.size(); ++i)
        if (i != std::size_t(view))
            area.pictures[i]->hide();
    area.informationPanel->hide();
    area.pictures[std::size_t(view)]->show();
}

} // namespace molvara
