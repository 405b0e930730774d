#include "colour_commands.h"

#include "ui/control_lookup.h"
#include "ui/message_boxes.h"
#include "views/common_dialog.h"

#include <QLabel>
#include <QWidget>

namespace molvara {

namespace {

// The 26 labels whose text both colour commands change, in the order each sets them.
constexpr const char* BackColourTexts[] = {"Ls1",  "Ls2",     "Ls3",     "Ls4",     "Ls5",    "Ls6",  "Ls7",
                                           "Ls8",  "Ls9",     "Lb13",    "Lb1",     "Lb2",    "Lb3",  "Lb4",
                                           "Lb5",  "Lb6",     "Lb7",     "Lb8",     "Lb9",    "Lb10", "Lb11",
                                           "Lb12", "Label13", "Label14", "Label15", "Label12"};
constexpr const char* FontColourTexts[] = {"Lb1",     "Lb2",     "Lb3",     "Lb4",  "Lb5",  "Lb6",  "Lb7",
                                           "Lb8",     "Lb9",     "Lb10",    "Lb11", "Lb12", "Lb13", "Label13",
                                           "Label15", "Label12", "Label14", "Ls1",  "Ls2",  "Ls3",  "Ls4",
                                           "Ls5",     "Ls6",     "Ls7",     "Ls8",  "Ls9"};
constexpr const char* CaptionLabels[] = {"Label1", "Label2", "Label3", "Label4",  "Label5", "Label6",
                                         "Label7", "Label8", "Label9", "Label10", "Label11"};
constexpr const char* BracketLines[] = {"Line1", "Line2", "Line3", "Line4",  "Line5",  "Line6",
                                        "Line7", "Line8", "Line9", "Line10", "Line11", "Line12"};

// Form2 itself is the client area, whose ground is the window's.
QWidget* control(QWidget* clientArea, const char* name)
{
    return qstrcmp(name, "Form2") == 0 ? clientArea : requireControl(clientArea, name);
}

// Window, frames and lines carry their colour as a property of that name.
void setColourProperty(QWidget* clientArea, const char* name, const char* property, const QColor& colour)
{
    if (!control(clientArea, name)->setProperty(property, colour))
        throw FatalError(
            QStringLiteral("%1 has no colour %2").arg(QString::fromUtf8(name), QString::fromUtf8(property)));
}

template <std::size_t N>
void setTextColour(QWidget* clientArea, const char* const (&names)[N], const QColor& colour)
{
    for (const char* name : names) {
        auto* label = requireControl<QLabel>(clientArea, name);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
}

bool confirmed(const ChangeCommandContext& context, const QString& title, const QString& question)
{
    return context.boxes.askYesNo(context.clientArea->window(), title, question) == MessageBoxes::Answer::Yes;
}

} // namespace

QString backColourQuestion()
{
    return QString(28, QLatin1Char(' ')) + QStringLiteral("Do you want to chenge fore colour?") +
           QString(32, QLatin1Char(' '));
}

QString fontColourQuestion()
{
    return QString(28, QLatin1Char(' ')) + QStringLiteral("Do you want to Change Programme Font colour?") +
           QString(32, QLatin1Char(' '));
}

void backColour(const ChangeCommandContext& context)
{
    context.chooser.ShowColor();
    for (const char* name : {"Form2", "Frame1", "Frame2"})
        setColourProperty(context.clientArea, name, "backgroundColour", context.chooser.Color());
    if (!confirmed(context, QStringLiteral("Molvara Colour Box"), backColourQuestion()))
        return;
    context.chooser.ShowColor();
    setTextColour(context.clientArea, BackColourTexts, context.chooser.Color());
}

void fontColour(const ChangeCommandContext& context)
{
    context.chooser.ShowColor();
    setTextColour(context.clientArea, FontColourTexts, context.chooser.Color());
    if (!confirmed(context, QStringLiteral("Molvara Exit"), fontColourQuestion()))
        return;
    context.chooser.ShowColor();
    setTextColour(context.clientArea, CaptionLabels, context.chooser.Color());
}

void lineColour(const ChangeCommandContext& context)
{
    context.chooser.ShowColor();
    for (const char* name : BracketLines)
        setColourProperty(context.clientArea, name, "lineColour", context.chooser.Color());
}

} // namespace molvara
