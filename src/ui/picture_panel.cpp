#include "picture_panel.h"

#include <QKeyEvent>
#include <QPainter>

namespace molvara {

namespace {

bool typesACharacter(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return !event->text().isEmpty();
    }
}

} // namespace

PicturePanel::PicturePanel(const QColor& background, QWidget* parent)
    : QWidget(parent), m_background(background)
{
}

void PicturePanel::setPicture(const QPixmap& picture)
{
    m_source = nullptr;
    m_picture = picture;
    update();
}

void PicturePanel::setPictureSource(std::function<QImage()> source)
{
    m_source = std::move(source);
    m_picture = QPixmap();
    update();
}

QPixmap PicturePanel::picture() const
{
    if (m_source) {
        m_picture = QPixmap::fromImage(m_source());
        m_source = nullptr;
    }
    return m_picture;
}

void PicturePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_background.isValid())
        painter.fillRect(rect(), m_background);
    painter.drawPixmap(0, 0, picture());
}

void PicturePanel::keyPressEvent(QKeyEvent* event)
{
    if (!typesACharacter(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    emit keyTyped(Qt::Key(event->key()));
}

} // namespace molvara
