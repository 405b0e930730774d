#pragma once

#include <QMainWindow>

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

    ClientArea* m_clientArea;
};

} // namespace molvara
