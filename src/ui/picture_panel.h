#pragma once

#include <QPixmap>
#include <QWidget>

namespace molvara {

// Shows a picture at its own size from the top-left corner, cut off at the panel's edges;
// the panel's colour shows where the picture does not reach.
class PicturePanel : public QWidget
{
    Q_OBJECT

public:
    explicit PicturePanel(const QColor& background, QWidget* parent = nullptr);

    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return m_picture; }

signals:
    // A typed character with its character code: 13 for Enter, 27 for Escape.
    void characterTyped(int characterCode);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor m_background;
    QPixmap m_picture;
};

} // namespace molvara
