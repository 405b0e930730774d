#pragma once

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

    QList<Answer> answers;
    QList<Question> questions;
    QList<Question> failures;
};

} // namespace molvara::test
