#pragma once

#include "catalogue/element_catalogue.h"
#include "mainwindow/information_panel.h"

#include <QMainWindow>
#include <memory>

namespace molvara {

class ChooserDialogs;
class ClientArea;
class CommonDialog;
class MessageBoxes;

// Form2: the periodic table window.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow(MessageBoxes& messageBoxes, ChooserDialogs& choosers, QWidget* parent = nullptr);

    ClientArea* clientArea() const { return m_clientArea; }
    CommonDialog* chooser() const { return m_chooser; }

    // Menu commands.
    void sblock_Click();
    void pblock_Click();
    void dblock_Click();
    void fblock_Click();
    void exit_Click();
    void Bgpic_Click();
    void bgcol_Click();
    void fc_Click();
    void bco_Click();
    void gaya_Click();

    static QString exitQuestion();

signals:
    // The program ends with this window; nothing is asked and nothing is saved.
    void endRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Unload();
    void bindElementButtons();
    void buildMenuBar();

    MessageBoxes& m_messageBoxes;
    ClientArea* m_clientArea;
    CommonDialog* m_chooser;
    ElementCatalogue m_catalogue;
    std::unique_ptr<InformationPanel> m_informationPanel;
};

} // namespace molvara
