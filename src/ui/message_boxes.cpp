/*
 * Shows the program's questions, failure reports and warnings as Qt message boxes; each runs
 * modally through exec() and returns only once the user has closed it.
 */
#include "message_boxes.h"

#include <QMessageBox>

namespace molvara {

QString paddedQuestion(const QString& question)
{
    // Adds 28 spaces before the question and 32 after, so a five-character question becomes 65
    // characters.
    return QString(28, QLatin1Char(' ')) + question + QString(32, QLatin1Char(' '));
}

MessageBoxes::Answer QtMessageBoxes::askYesNo(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Any result other than Yes, including a box closed without choosing, counts as No.
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtMessageBoxes::reportFailure(const QString& title, const QString& text)
{
    // Has no parent, so it opens as a window of its own.
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.exec();
}

void QtMessageBoxes::warn(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace molvara
