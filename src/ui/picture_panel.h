#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace molvara {

// Shows a picture at its own size from the top-left corner, cut off at the panel's edges;
// the panel's colour shows where the picture does not reach. A picture kept without margins of
// the panel's colour carries where it belongs as its offset. Reached from the keyboard, it
// shows a focus mark along its edges.
class PicturePanel : public QWidget
{
    Q_OBJECT

public:
    explicit PicturePanel(const QColor& background, QWidget* parent = nullptr);

    // The picture is made the first time it is needed, so a panel that is never shown costs
    // nothing at start-up. It is kept as it comes: a stored picture stays in the program's own
    // memory, and an opaque one is drawn without converting.
    void setPictureSource(std::function<QImage()> source);
    QImage picture() const;

    // Pictures drawn over the picture, each at its offset, until they are cleared: what a control
    // on the panel will show, before it can show it itself.
    void setStandIns(QList<QImage> standIns);
    bool hasStandIns() const { return !m_standIns.isEmpty(); }
    QPoint pictureOffset() const;

signals:
    // A character key typed while the panel has the focus, Enter and Escape included; keys that
    // type nothing, such as Tab or the arrows, go on to the window as usual.
    void keyTyped(Qt::Key key);
    // After every paint: what a window's first frame showed is then on its way to the screen.
    void painted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QColor m_background;
    mutable QImage m_picture;
    mutable QPoint m_offset;
    mutable std::function<QImage()> m_source;
    QList<QImage> m_standIns;
};

} // namespace molvara
