#pragma once

#include <QWidget>

namespace molvara {

// A hidden notification for screen readers: announce() makes it report itself shown with the
// text as its name, which Orca speaks whatever has the focus. (Qt 6.4 has no announcement event,
// and a change of the focused control's name or description is not spoken.)
class Announcement : public QWidget
{
    Q_OBJECT

public:
    explicit Announcement(QWidget* parent);

    QString text() const { return m_text; }
    void announce(const QString& text);

private:
    QString m_text;
};

} // namespace molvara
