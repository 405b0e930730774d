#include "panel_views.h"

#include "resources/cards.h"
#include "ui/fatal_error.h"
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

QWidget* control(QWidget* clientArea, const char* name)
{
    auto* widget = clientArea->findChild<QWidget*>(QString::fromUtf8(name));
    if (!widget)
        throw FatalError(QStringLiteral("the main window has no control %1").arg(QString::fromUtf8(name)));
    return widget;
}

} // namespace

void paintPanelPictures(QWidget* clientArea)
{
    const qreal pixelRatio = qGuiApp->devicePixelRatio();
    const std::pair<const char*, CardDesign> pictures[] = {
        {"Picture1", blockChart(Block::S)}, {"Picture2", blockChart(Block::P)},
        {"Picture3", blockChart(Block::D)}, {"Picture4", blockChart(Block::F)},
        {"Picture5", aboutCard()},
    };
    for (const auto& [name, design] : pictures) {
        auto* panel = qobject_cast<PicturePanel*>(control(clientArea, name));
        if (!panel)
            throw FatalError(QStringLiteral("%1 is no picture panel").arg(QString::fromUtf8(name)));
        panel->setPicture(QPixmap::fromImage(paintCard(design, pixelRatio)));
    }
}

void showPanelView(QWidget* clientArea, PanelView view)
{
    const ViewPanels panels = panelsOf(view);
    // Hidden first, so that the area never shows two pictures at once, even for a moment.
    for (const char* name : panels.hidden)
        control(clientArea, name)->hide();
    control(clientArea, panels.shown)->show();
}

} // namespace molvara
