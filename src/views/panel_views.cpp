#include "panel_views.h"

#include "artwork/cards.h"
#include "artwork/pictures.h"
#include "ui/announcement.h"
#include "ui/picture_panel.h"

#include <QStringList>

namespace molvara {

namespace {

// A screen reader cannot read a picture: the panel's name is the card's heading, its description
// the rest of the card's text.
void describe(PicturePanel* panel, const CardDesign& card, const QString& name)
{
    QStringList text;
    for (const CardText& block : card.blocks)
        text << (block.number.isEmpty() ? block.text : block.number + QLatin1Char(' ') + block.text);
    if (name.isEmpty())
        panel->setAccessibleName(text.takeFirst());
    else
        panel->setAccessibleName(name);
    panel->setAccessibleDescription(text.join(QLatin1Char(' ')));
}

} // namespace

void givePanelsTheirPictures(const PanelAreaControls& area, qreal zoom)
{
    const std::pair<PanelView, Block> charts[] = {{PanelView::SBlockChart, Block::S},
                                                  {PanelView::PBlockChart, Block::P},
                                                  {PanelView::DBlockChart, Block::D},
                                                  {PanelView::FBlockChart, Block::F}};
    for (const auto& [view, chartBlock] : charts) {
        PicturePanel* panel = area.pictures[std::size_t(view)];
        // The panel's own ratio, read when it is first painted: with monitors at several scales,
        // the application's is the largest one's. The block is copied under its own name:
        // clang before 16 cannot capture a structured binding.
        panel->setPictureSource([panel, block = chartBlock, zoom] {
            return pictureForWindow(nullptr, panel->devicePixelRatioF(), zoom,
                                    [block](qreal scale) { return paintCard(blockChart(block), scale); });
        });
        describe(panel, blockChart(chartBlock), QString());
    }
    PicturePanel* about = area.pictures[std::size_t(PanelView::AboutCard)];
    about->setPictureSource([about, zoom] {
        return pictureForWindow(StoredAboutCard, about->devicePixelRatioF(), zoom,
                                [](qreal scale) { return paintCard(aboutCard(), scale); });
    });
    describe(about, aboutCard(), QStringLiteral("About Molvara"));
}

void PanelArea::showView(PanelView view) const
{
    // The others are hidden first, so that the area never shows two pictures, even for a moment.
    for (std::size_t i = 0; i < m_controls.pictures.size(); ++i)
        if (i != std::size_t(view))
            m_controls.pictures[i]->hide();
    m_controls.informationPanel->hide();
    PicturePanel* shown = m_controls.pictures[std::size_t(view)];
    shown->show();
    m_controls.announcement->announce(shown->accessibleName() + QStringLiteral(". ") +
                                      shown->accessibleDescription());
}

void PanelArea::showInformationPanel() const
{
    m_controls.informationPanel->show();
}

} // namespace molvara
