#include "main_window.h"

#include "mainwindow/client_area.h"
#include "mainwindow/main_window_layout.h"
#include "resources/pictures.h"
#include "ui/control_factory.h"

#include <QCloseEvent>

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

    resize(sizeHint());
    if (auto* first = m_clientArea->findChild<QWidget*>(QStringLiteral("Command1")))
        first->setFocus();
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
