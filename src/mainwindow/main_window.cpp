#include "main_window.h"

#include "catalogue/element_table.h"
#include "mainwindow/client_area.h"
#include "mainwindow/main_window_layout.h"
#include "mainwindow/menu_table.h"
#include "artwork/pictures.h"
#include "ui/control_factory.h"
#include "ui/fatal_error.h"
#include "ui/message_boxes.h"
#include "views/background_picture.h"
#include "views/colour_commands.h"
#include "views/common_dialog.h"
#include "views/panel_views.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QPushButton>

namespace molvara {

MainWindow::MainWindow(MessageBoxes& messageBoxes, ChooserDialogs& choosers, QWidget* parent)
    : QMainWindow(parent), m_messageBoxes(messageBoxes),
      m_clientArea(
          new ClientArea(resolveColour(SystemColour::MenuText), twipsToPixels(MainClientArea).size())),
      m_chooser(new CommonDialog(choosers, this))
{
    setWindowTitle(QStringLiteral("Molvara"));
    setWindowIcon(trafficConeIcon());
    setCentralWidget(m_clientArea);

    const std::vector<ControlDeclaration> layout = mainWindowLayout();
    buildControls(m_clientArea, layout);
    m_informationPanel = std::make_unique<InformationPanel>(m_clientArea);
    bindElementButtons();
    paintPanelPictures(m_clientArea);
    buildMenuBar();

    resize(sizeHint());
    if (auto* first = m_clientArea->findChild<QWidget*>(QStringLiteral("Command1")))
        first->setFocus();
}

// Each element button shows its own record; the record is looked up when clicked, so the
// button's name is all the handler needs.
void MainWindow::bindElementButtons()
{
    for (const ElementEntry& element : elementTable()) {
        const QString name = QString::fromUtf8(element.key);
        auto* button = m_clientArea->findChild<QPushButton*>(name);
        if (!button || !m_catalogue.RecordForButton(name))
            throw FatalError(QStringLiteral("element button %1 has no button or no record").arg(name));
        // Enter activates the focused button as Space does.
        button->setAutoDefault(true);
        connect(button, &QPushButton::clicked, this,
                [this, name] { m_informationPanel->ShowElement(*m_catalogue.RecordForButton(name)); });
    }
}

void MainWindow::buildMenuBar()
{
    QMenu* menu = nullptr;
    for (const MenuDeclaration& entry : menuTable()) {
        const QString caption = QString::fromUtf8(entry.caption);
        if (entry.level == MenuLevel::Menu) {
            menu = menuBar()->addMenu(caption);
            menu->setObjectName(QString::fromUtf8(entry.name));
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
            connect(action, &QAction::triggered, this, entry.handler);
    }
}

void MainWindow::sblock_Click()
{
    showPanelView(m_clientArea, PanelView::SBlockChart);
}

void MainWindow::pblock_Click()
{
    showPanelView(m_clientArea, PanelView::PBlockChart);
}

void MainWindow::dblock_Click()
{
    showPanelView(m_clientArea, PanelView::DBlockChart);
}

void MainWindow::fblock_Click()
{
    showPanelView(m_clientArea, PanelView::FBlockChart);
}

void MainWindow::gaya_Click()
{
    showPanelView(m_clientArea, PanelView::AboutCard);
}

QString MainWindow::exitQuestion()
{
    return QString(28, QLatin1Char(' ')) + QStringLiteral("Do you want to exit Molvara programme?") +
           QString(32, QLatin1Char(' '));
}

void MainWindow::exit_Click()
{
    if (m_messageBoxes.askYesNo(this, QStringLiteral("Molvara Exit"), exitQuestion()) ==
        MessageBoxes::Answer::Yes)
        emit endRequested();
}

void MainWindow::Bgpic_Click()
{
    backgroundPicture({m_clientArea, *m_chooser, m_messageBoxes});
}

void MainWindow::bgcol_Click()
{
    backColour({m_clientArea, *m_chooser, m_messageBoxes});
}

void MainWindow::fc_Click()
{
    fontColour({m_clientArea, *m_chooser, m_messageBoxes});
}

void MainWindow::bco_Click()
{
    lineColour({m_clientArea, *m_chooser, m_messageBoxes});
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    Form_Unload();
}

void MainWindow::Form_Unload()
{
    emit endRequested();
}

} // namespace molvara
