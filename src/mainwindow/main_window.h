#pragma once

#include "catalogue/element_catalogue.h"
#include "mainwindow/information_panel.h"

#include <QMainWindow>

#include <memory>

namespace molvara {

class ClientArea;

// Form2: the periodic table window.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    ClientArea* clientArea() const { return m_clientArea; }

signals:
    // The program ends with this window; nothing is asked and nothing is saved.
    void endRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Unload();
    void bindElementButtons();

    ClientArea* m_clientArea;
    ElementCatalogue m_catalogue;
    std::unique_ptr<InformationPanel> m_informationPanel;
};

} // namespace molvara
