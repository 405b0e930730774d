#pragma once

#include "catalogue/element_catalogue.h"
#include "mainwindow/information_panel.h"
#include "mainwindow/main_window_controls.h"

#include <QMainWindow>

namespace molvara {

class BackgroundPicture;
class ChooserDialogs;
class ClientArea;
class CommonDialog;
class FixedWindowSize;
class MessageBoxes;
struct MenuContext;

// Form2: the periodic table window.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // An empty picture reader path: the reader installed with the program.
    MainWindow(MessageBoxes& messageBoxes, ChooserDialogs& choosers, const QString& pictureReader = {},
               QWidget* parent = nullptr);

    ClientArea* clientArea() const { return m_clientArea; }
    // How much smaller than laid out the window is drawn to fit its screen: 1 where it fits.
    qreal zoom() const { return m_zoom; }
    CommonDialog* chooser() const { return m_chooser; }
    const MainWindowControls& controls() const { return m_controls; }

signals:
    // The program ends with this window; nothing is asked and nothing is saved.
    void endRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    qreal buildMenuBarAndFitScreen();
    // The zoom at which the window fits its screen now, and its size at its zoom.
    qreal fittingZoom() const;
    QSize fittedSize() const;
    int menuBarHeight(int width) const;
    // Drawn again for the screen the window is on now: another zoom, or other pixels.
    void refit();
    void bindElementButtons();
    void buildMenuBar();
    ChangeCommandContext changeCommandContext();
    MenuContext menuContext();

    MessageBoxes& m_messageBoxes;
    qreal m_zoom;
    ClientArea* m_clientArea;
    CommonDialog* m_chooser;
    // The client area's controls in the layout table's order, to be drawn at another zoom.
    std::vector<QWidget*> m_laidOut;
    MainWindowControls m_controls;
    ElementCatalogue m_catalogue;
    PanelArea m_panelArea;
    InformationPanel m_informationPanel;
    BackgroundPicture* m_backgroundPicture;
    FixedWindowSize* m_fixedSize;
};

} // namespace molvara
