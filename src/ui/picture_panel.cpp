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

void PicturePanel::setPictureSource(std::function<QImage()> source)
{
    m_source = std::move(source);
    m_picture = QPixmap();
    m_offset = QPoint();
    update();
}

QPixmap PicturePanel::picture() const
{
    if (m_source) {
        QImage image = m_source();
        m_offset = image.offset();
        m_picture = QPixmap::fromImage(std::move(image));
        m_source = nullptr;
    }
    return m_picture;
}

QPoint PicturePanel::pictureOffset() const
{
    picture();
    return m_offset;
}

void PicturePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_background.isValid())
        painter.fillRect(rect(), m_background);
    const QPixmap shown = picture();
    painter.drawPixmap(m_offset, shown);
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
