/*
 * These are the Change menu's colour commands: each one runs the shared colour chooser and applies
 * its colour to a group of targets, and two of them ask a question before a second run. The
 * chooser keeps its last confirmed colour, so a cancelled run still applies that colour, which is
 * black before any choice.
 */
#include "colour_commands.h"

#include "ui/client_area.h"
#include "ui/frame_control.h"
#include "ui/line_control.h"
#include "ui/message_boxes.h"
#include "views/common_dialog.h"

#include <QLabel>

namespace molvara {

namespace {

void setTextColour(const std::vector<QLabel*>& labels, const QColor& colour)
{
    for (QLabel* label : labels) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
}

bool confirmed(const ChangeCommandContext& context, const QString& title, const QString& question)
{
    // Only a Yes answer counts; the question is padded before it is shown.
    return context.boxes.askYesNo(context.window, title, paddedQuestion(question)) ==
           MessageBoxes::Answer::Yes;
}

} // namespace

void changeBackColour(const ChangeCommandContext& context)
{
    const ChangeTargets& targets = context.targets;
    context.chooser.ShowColor();
    targets.window->setBackgroundColour(context.chooser.Color());
    // The window and every frame take the same colour, so their grounds match.
    for (FrameControl* frame : targets.frames)
        frame->setBackgroundColour(context.chooser.Color());
    if (!confirmed(context, QStringLiteral("Molvara Colour Box"),
                   QStringLiteral("Do you want to chenge fore colour?")))
        return;
    context.chooser.ShowColor();
    setTextColour(targets.texts, context.chooser.Color());
}

void changeFontColour(const ChangeCommandContext& context)
{
    context.chooser.ShowColor();
    setTextColour(context.targets.texts, context.chooser.Color());
    // Answering No leaves the captions in their old colour, while the other texts already have the
    // new one.
    if (!confirmed(context, QStringLiteral("Molvara Exit"),
                   QStringLiteral("Do you want to Change Programme Font colour?")))
        return;
    context.chooser.ShowColor();
    setTextColour(context.targets.captions, context.chooser.Color());
}

void changeLineColour(const ChangeCommandContext& context)
{
    context.chooser.ShowColor();
    for (LineControl* line : context.targets.bracketLines)
        line->setLineColour(context.chooser.Color());
}

} // namespace molvara
