#include "picture_panel.h"

#include <QKeyEvent>
#include <QPainter>

namespace molvara {

namespace {

int characterCodeOf(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    default:
        return event->text().isEmpty() ? -1 : event->text().at(0).unicode();
    }
}

} // namespace

PicturePanel::PicturePanel(const QColor& background, QWidget* parent)
    : QWidget(parent), m_background(background)
{
}

void PicturePanel::setPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void PicturePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_background.isValid())
        painter.fillRect(rect(), m_background);
    painter.drawPixmap(0, 0, m_picture);
}

void PicturePanel::keyPressEvent(QKeyEvent* event)
{
    const int code = characterCodeOf(event);
    if (code < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit characterTyped(code);
}

} // namespace molvara
