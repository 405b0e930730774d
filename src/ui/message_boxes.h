#pragma once

#include <QString>

class QWidget;

namespace molvara {

// The program's questions and reports go through here, so that tests can answer them.
class MessageBoxes
{
public:
    enum class Answer
    {
        Yes,
        No
    };

    virtual ~MessageBoxes() = default;

    // A modal question with the warning icon and the buttons Yes and No, Yes the default.
    virtual Answer askYesNo(QWidget* parent, const QString& title, const QString& text) = 0;

    // A modal report of a failure, with the critical icon and an OK button.
    virtual void reportFailure(const QString& title, const QString& text) = 0;

    // A modal warning that the program goes on after, with an OK button.
    virtual void warn(QWidget* parent, const QString& title, const QString& text) = 0;
};

// The program's questions are padded with blanks on both sides, which widen their boxes.
QString paddedQuestion(const QString& question);

class QtMessageBoxes final : public MessageBoxes
{
public:
    Answer askYesNo(QWidget* parent, const QString& title, const QString& text) override;
    void reportFailure(const QString& title, const QString& text) override;
    void warn(QWidget* parent, const QString& title, const QString& text) override;
};

} // namespace molvara
