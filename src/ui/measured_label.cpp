#include "measured_label.h"

#include <QHash>

namespace molvara {

namespace {

// The depth of a font's deepest tails below the top of its line, and its line spacing. Each font
// is measured once in the program's life, since measuring loads and shapes glyphs.
std::pair<int, int> depthAndLineSpacing(const QFont& font)
{
    static QHash<QString, std::pair<int, int>> measured;
    const QString key = font.key();
    if (const auto known = measured.constFind(key); known != measured.cend())
        return *known;
    const QFontMetrics metrics(font);
    const std::pair<int, int> depth{metrics.ascent() +
                                        metrics.tightBoundingRect(QStringLiteral("gjpqy")).bottom() + 1,
                                    metrics.lineSpacing()};
    measured.insert(key, depth);
    return depth;
}

} // namespace

void MeasuredLabel::measureAgain()
{
    m_measured = false;
    if (isVisible())
        measure();
}

void MeasuredLabel::showEvent(QShowEvent* event)
{
    QLabel::showEvent(event);
    measure();
}

void MeasuredLabel::paintEvent(QPaintEvent* event)
{
    // Queued: the label is not resized while it paints; it grows for the next frame.
    if (!m_measured && !text().trimmed().isEmpty())
        QMetaObject::invokeMethod(this, &MeasuredLabel::measure, Qt::QueuedConnection);
    QLabel::paintEvent(event);
}

void MeasuredLabel::measure()
{
    // A blank label shows no tails (the splash window's blocks, for one): its font waits.
    if (m_measured || text().trimmed().isEmpty())
        return;
    m_measured = true;
    const auto [depth, lineSpacing] = depthAndLineSpacing(font());
    if (height() >= 2 * lineSpacing)
        return;
    const int overhang = depth - height();
    if (overhang > 0)
        resize(width(), height() + overhang);
}

} // namespace molvara
