#pragma once

#include <QColor>
#include <QObject>
#include <QString>

class QWidget;

namespace molvara {

class ChooserDialogs;

// CommonDialog1: the main window's colour and file chooser. It holds the last colour and the
// last file name the user confirmed; cancelling changes neither and is no error.
class CommonDialog : public QObject
{
    Q_OBJECT

public:
    CommonDialog(ChooserDialogs& dialogs, QWidget* owner);

    void ShowColor();
    QColor Color() const { return m_colour; }

    // The filter as pairs of description and patterns: "Text (*.txt)|*.txt;*.text|".
    void setFilter(const QString& filter) { m_filter = filter; }
    void ShowOpen();
    QString FileName() const { return m_fileName; }

    // The same filter in Qt's form: one entry a type, its patterns in the last parentheses, which
    // the chooser does not show.
    static QString qtFilters(const QString& filter);

private:
    ChooserDialogs& m_dialogs;
    QWidget* m_owner;
    QColor m_colour{Qt::black};
    QString m_filter;
    QString m_fileName;
};

} // namespace molvara
