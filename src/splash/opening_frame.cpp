#include "opening_frame.h"

#include "ui/picture_panel.h"

#include <QWidget>
#include <algorithm>

namespace molvara {

OpeningFrame::OpeningFrame(PicturePanel& panel, std::span<const OpeningText> texts, QObject* parent)
    : QObject(parent), m_panel(panel)
{
    QList<QImage> pictures;
    for (const OpeningText& text : texts) {
        m_labels.push_back(text.label);
        pictures.append(text.picture);
    }
    if (!pictures.isEmpty() && std::none_of(pictures.begin(), pictures.end(), std::mem_fn(&QImage::isNull))) {
        for (QWidget* label : m_labels)
            label->hide();
        m_panel.setStandIns(pictures);
    }
    // Queued, so that the labels come once the painted frame has gone to the screen.
    m_firstPaint = connect(&m_panel, &PicturePanel::painted, this, &OpeningFrame::finish,
                           Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

bool OpeningFrame::textsArePictured() const
{
    return m_panel.hasStandIns();
}

void OpeningFrame::finish()
{
    // After the first call m_open is false, so any later call, including the queued signal
    // arriving after a direct call, returns at once.
    if (!m_open)
        return;
    m_open = false;
    disconnect(m_firstPaint);
    if (textsArePictured()) {
        m_panel.setStandIns({});
        for (QWidget* label : m_labels)
            label->show();
    }
    emit finished();
}

} // namespace molvara
