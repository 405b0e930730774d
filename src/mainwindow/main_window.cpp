#include "main_window.h"

#include "mainwindow/client_area.h"
#include "mainwindow/main_window_layout.h"
#include "resources/pictures.h"
#include "catalogue/element_table.h"
#include "ui/control_factory.h"
#include "ui/fatal_error.h"

#include <QCloseEvent>
#include <QPushButton>

namespace molvara {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), m_clientArea(new ClientArea(resolveColour(SystemColour::MenuText),
                                                       twipsToPixels(MainClientArea).size()))
{
    setWindowTitle(QStringLiteral("Molvara"));
    setWindowIcon(trafficConeIcon());
    setCentralWidget(m_clientArea);

    const std::vector<ControlDeclaration> layout = mainWindowLayout();
    buildControls(m_clientArea, layout);
    m_informationPanel = std::make_unique<InformationPanel>(m_clientArea);
    bindElementButtons();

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
