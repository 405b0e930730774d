#include "picture_panel.h"

#include "ui/device_painter.h"

#include <QKeyEvent>
#include <QPainter>

namespace molvara {

namespace {

// Return, Enter and Escape count as typed even without text; any other key counts only when it
// produces text.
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
    // Clearing the cache makes the next picture() call run the new source instead of returning the
    // old image.
    m_picture = QImage();
    m_offset = QPoint();
    update();
}

QImage PicturePanel::picture() const
{
    if (m_source) {
        m_picture = m_source();
        m_offset = m_picture.offset();
        m_source = nullptr;
    }
    return m_picture;
}

void PicturePanel::setStandIns(QList<QImage> standIns)
{
    m_standIns = std::move(standIns);
    update();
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
    painter.drawImage(m_offset, picture());
    for (const QImage& standIn : std::as_const(m_standIns))
        painter.drawImage(standIn.offset(), standIn);
    // A panel reached with Tab shows that it has the focus; the splash window's panel, which
    // holds the focus all along, does not.
    if (hasFocus() && focusPolicy() == Qt::TabFocus) {
        // White against the dark window ground, black against the light pictures.
        DevicePainter device(painter, *this);
        device.ring(0, Qt::white, Qt::white);
        device.ring(1, Qt::black, Qt::black);
        device.ring(2, Qt::black, Qt::black);
    }
    emit painted();
}

void PicturePanel::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Repaints so that the focus ring appears or disappears.
    update();
}

void PicturePanel::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void PicturePanel::keyPressEvent(QKeyEvent* event)
{
    if (!typesACharacter(event)) {
        // Keys that type nothing go to QWidget's handler, which passes them on to the parent;
        // typing keys stop here.
        QWidget::keyPressEvent(event);
        return;
    }
    emit keyTyped(Qt::Key(event->key()));
}

} // namespace molvara
