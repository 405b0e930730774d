#pragma once

#include "ui/chooser_dialogs.h"
#include "ui/message_boxes.h"

#include <QList>
#include <QString>

namespace molvara::test {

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
        return answers.isEmpty() ? Answer::No : answers.takeFirst();
    }
    void reportFailure(const QString& title, const QString& text) override { failures.append({title, text}); }
    void warn(QWidget*, const QString& title, const QString& text) override
    {
        warnings.append({title, text});
    }

    QList<Answer> answers;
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
        return colours.isEmpty() ? std::nullopt : colours.takeFirst();
    }
    std::optional<QString> chooseFile(QWidget*, const QString& filters) override
    {
        offeredFilters.append(filters);
        return files.isEmpty() ? std::nullopt : files.takeFirst();
    }

    QList<std::optional<QColor>> colours;
    QList<std::optional<QString>> files;
    QList<QColor> offeredColours;
    QStringList offeredFilters;
};

} // namespace molvara::test
