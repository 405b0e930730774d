#include "main_window.h"

#include "artwork/pictures.h"
#include "mainwindow/grid_navigation.h"
#include "mainwindow/main_window_layout.h"
#include "mainwindow/menu_table.h"
#include "mainwindow/periodic_grid.h"
#include "ui/announcement.h"
#include "ui/client_area.h"
#include "ui/control_factory.h"
#include "ui/face_button.h"
#include "ui/fatal_error.h"
#include "ui/menu_focus.h"
#include "ui/message_boxes.h"
#include "ui/window_fit.h"
#include "views/background_picture.h"
#include "views/common_dialog.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <algorithm>

namespace molvara {

namespace {

ClientArea* makeClientArea(qreal zoom)
{
    return new ClientArea(resolveColour(SystemColour::MenuText), twipsToPixels(MainClientArea, zoom).size(),
                          zoom);
}

BuiltControls keepingOrder(BuiltControls built, std::vector<QWidget*>& order)
{
    order = built.inOrder();
    return built;
}

} // namespace

MainWindow::MainWindow(MessageBoxes& messageBoxes, ChooserDialogs& choosers, const QString& pictureReader,
                       QWidget* parent)
    : QMainWindow(parent), m_messageBoxes(messageBoxes), m_zoom(buildMenuBarAndFitScreen()),
      m_clientArea(makeClientArea(m_zoom)), m_chooser(new CommonDialog(choosers, this)),
      m_controls(resolveMainWindowControls(
          keepingOrder(buildControls(m_clientArea, mainWindowLayout(), m_zoom), m_laidOut), m_clientArea,
          new Announcement(m_clientArea))),
      m_panelArea(m_controls.panels), m_informationPanel(m_controls.information, m_panelArea),
      m_backgroundPicture(new BackgroundPicture(changeCommandContext(), pictureReader, this)),
      m_fixedSize(new FixedWindowSize(*this, [this] { refit(); }))
{
    setWindowTitle(QStringLiteral("Molvara"));
    setWindowIcon(trafficConeIcon());
    setCentralWidget(m_clientArea);
    bindElementButtons();
    new GridKeyboard(m_controls.elementButtons, m_controls.information.announcement, this);
    givePanelsTheirPictures(m_controls.panels, m_zoom);

    // Placed from the size it keeps, whatever its menu bar's font makes of the menu bar.
    m_fixedSize->fix(fittedSize());
    m_fixedSize->placeInTheMiddle();
    m_controls.elementButtons.front()->setFocus();
}

// The menu bar comes first: its height, which does not zoom, is part of what has to fit.
qreal MainWindow::buildMenuBarAndFitScreen()
{
    buildMenuBar();
    return fittingZoom();
}

qreal MainWindow::fittingZoom() const
{
    const QSize laidOut = twipsToPixels(MainClientArea).size();
    return zoomToFit(laidOut, QSize(0, menuBarHeight(laidOut.width())), availableArea(*this));
}

// The client area at its zoom below a menu bar of its own height; a menu bar wider than the
// client area at a small zoom folds its last menus away rather than widen the window.
QSize MainWindow::fittedSize() const
{
    const QSize client = twipsToPixels(MainClientArea, m_zoom).size();
    return QSize(client.width(), menuBarHeight(client.width()) + client.height());
}

// As high as the window's layout makes it at that width (QLayout::menuBarHeightForWidth): under
// some styles (Windows) a pixel higher than its size hint says, which would otherwise come off the
// client area; never below its smallest height.
int MainWindow::menuBarHeight(int width) const
{
    const QMenuBar* bar = menuBar();
    int height = bar->heightForWidth(std::max(width, bar->minimumWidth()));
    if (height < 0)
        height = bar->sizeHint().height();
    return std::clamp(height, bar->minimumSizeHint().height(), bar->maximumHeight());
}

void MainWindow::refit()
{
    if (const qreal zoom = fittingZoom(); zoom != m_zoom) {
        m_zoom = zoom;
        m_clientArea->setZoom(twipsToPixels(MainClientArea, zoom).size(), zoom);
        rezoomControls(m_laidOut, mainWindowLayout(), zoom);
    }
    // Painted again for this screen's pixels, at the zoom.
    givePanelsTheirPictures(m_controls.panels, m_zoom);
    m_fixedSize->fix(fittedSize());
}

void MainWindow::bindElementButtons()
{
    for (std::size_t i = 0; i < ElementCount; ++i) {
        const ElementEntry& element = elementTable()[i];
        const ElementRecord* record = m_catalogue.RecordForButton(QString::fromUtf8(element.key));
        if (!record)
            throw FatalError(
                QStringLiteral("element button %1 has no record").arg(QString::fromUtf8(element.key)));
        FaceButton* button = m_controls.elementButtons[i];
        // Enter activates the focused button as Space does.
        button->setAutoDefault(true);
        // A screen reader says the name, and what the face's colour shows.
        button->setAccessibleName(record->field(ElementField::AtomicName));
        button->setAccessibleDescription(QStringLiteral("%1, %2, %3")
                                             .arg(spokenValue(record->field(ElementField::Symbol)),
                                                  spokenValue(record->field(ElementField::AtomicNumber)),
                                                  spokenFamily(element)));
        connect(button, &QPushButton::clicked, this,
                [this, record] { m_informationPanel.ShowElement(*record); });
    }
}

void MainWindow::buildMenuBar()
{
    auto* menuFocus = new MenuFocus(menuBar());
    QMenu* menu = nullptr;
    for (const MenuDeclaration& entry : menuTable()) {
        const QString caption = QString::fromUtf8(entry.caption);
        if (entry.level == MenuLevel::Menu) {
            menu = menuBar()->addMenu(caption);
            menu->setObjectName(QString::fromUtf8(entry.name));
            // The open menu is named as its title, so that a screen reader says which menu an item is in.
            menu->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
            menuFocus->watch(menu);
            continue;
        }
        if (!menu)
            throw FatalError(
                QStringLiteral("menu entry %1 comes before any menu").arg(QString::fromUtf8(entry.name)));
        QAction* action =
            entry.level == MenuLevel::Separator ? menu->addSeparator() : menu->addAction(caption);
        action->setObjectName(QString::fromUtf8(entry.name));
        if (entry.shortcut) {
            action->setShortcut(QKeySequence(QString::fromUtf8(entry.shortcut)));
            // Shortcuts act whichever control has the focus, also while the menu is closed.
            action->setShortcutContext(Qt::WindowShortcut);
        }
        if (entry.handler)
            connect(action, &QAction::triggered, this, [this, &entry] { entry.run(menuContext()); });
    }
    // F10 opens the first menu with its first item highlighted, as on other Linux desktops and as
    // the menu's access key does; in an open menu it closes it (MenuFocus).
    auto* openMenus = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(openMenus, &QShortcut::activated, this, [this] {
        QAction* first = menuBar()->actions().constFirst();
        menuBar()->setActiveAction(first);
        first->menu()->setActiveAction(first->menu()->actions().constFirst());
    });
}

ChangeCommandContext MainWindow::changeCommandContext()
{
    return {m_controls.change, *m_chooser, m_messageBoxes, this};
}

MenuContext MainWindow::menuContext()
{
    return {m_panelArea, changeCommandContext(), *m_backgroundPicture, [this] { emit endRequested(); }};
}

// Closing the window ends the program at once, asking nothing.
void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit endRequested();
}

} // namespace molvara
