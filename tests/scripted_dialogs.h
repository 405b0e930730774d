#pragma once

#include "ui/chooser_dialogs.h"
#include "ui/message_boxes.h"

#include <QList>
#include <QString>
#include <stdexcept>

namespace molvara::test {

// The next entry of a script, or the given answer once it has run out. Not takeFirst(): in debug
// builds Qt 6.8 asserts when a list that takeFirst() has emptied is then assigned a new script
// from an initializer list, as the tests do.
template <typename T> T takeNext(QList<T>& script, T whenDone)
{
    if (script.isEmpty())
        return whenDone;
    T next = script.constFirst();
    script = script.sliced(1);
    return next;
}

// Answers the program's questions from a script and remembers what was asked.
class ScriptedMessageBoxes final : public MessageBoxes
{
public:
    struct Question
    {
        QString title;
        QString text;
    };

    Answer askYesNo(QWidget*, const QString& title, const QString& text) override
    {
        questions.append({title, text});
        if (!failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
        return takeNext(answers, Answer::No);
    }
    void reportFailure(const QString& title, const QString& text) override { failures.append({title, text}); }
    void warn(QWidget*, const QString& title, const QString& text) override
    {
        warnings.append({title, text});
    }

    QList<Answer> answers;
    // Not empty: a question fails with it, as a box that cannot be shown would.
    QString failure;
    QList<Question> questions;
    QList<Question> failures;
    QList<Question> warnings;
};

// Confirms the scripted colours and files in turn; a missing entry (or an end of the script)
// is a cancel.
class ScriptedChoosers final : public ChooserDialogs
{
public:
    std::optional<QColor> chooseColour(QWidget*, const QColor& initial) override
    {
        offeredColours.append(initial);
        if (!failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
        return takeNext(colours, std::optional<QColor>());
    }
    std::optional<QString> chooseFile(QWidget*, const QString& filters) override
    {
        offeredFilters.append(filters);
        if (!failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
        return takeNext(files, std::optional<QString>());
    }

    QList<std::optional<QColor>> colours;
    QList<std::optional<QString>> files;
    // Not empty: a chooser fails with it, as one that cannot be shown would.
    QString failure;
    QList<QColor> offeredColours;
    QStringList offeredFilters;
};

} // namespace molvara::test
