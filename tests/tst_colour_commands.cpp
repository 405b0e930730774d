#include "main_window_fixture.h"
#include "mainwindow/main_window.h"
#include "test_support.h"
#include "ui/client_area.h"
#include "ui/face_button.h"
#include "ui/frame_control.h"
#include "ui/line_control.h"
#include "views/common_dialog.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <memory>

using namespace molvara;
using Answer = MessageBoxes::Answer;
using Choice = std::optional<QColor>;

namespace {

const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Black(0, 0, 0);
const QColor Orange(255, 128, 0);
const QColor Purple(128, 0, 128);
const QColor Teal(0, 128, 128);
const QColor Yellow(255, 255, 0);
const QColor Green(0, 255, 0);

// One use of a colour command: what the user confirms in each chooser (nothing: cancelled) and
// how they answer its question.
struct Step
{
    QString command;
    QList<Choice> choices;
    QList<Answer> answers;
};

Step backColour(QList<Choice> choices, QList<Answer> answers = {Answer::No})
{
    return {QStringLiteral("bgcol"), std::move(choices), std::move(answers)};
}

Step fontColour(QList<Choice> choices, QList<Answer> answers = {Answer::No})
{
    return {QStringLiteral("fc"), std::move(choices), std::move(answers)};
}

Step lineColour(QList<Choice> choices)
{
    return {QStringLiteral("bco"), std::move(choices), {}};
}

// The controls of each group that the Change commands recolour, named here rather than taken
// from the window's own lists, so that a control the window leaves out of a group is missed.
// Back Colour recolours the window and the frames, then, after its question, the texts; Font
// colour the texts, then, after its question, the captions; Line colour the bracket lines.
const QStringList Frames{"Frame1", "Frame2"};
const QStringList ValueTexts{"Lb1", "Lb2", "Lb3",  "Lb4",  "Lb5",  "Lb6", "Lb7",
                             "Lb8", "Lb9", "Lb10", "Lb11", "Lb12", "Lb13"};
const QStringList FamilyTexts{"Ls1", "Ls2", "Ls3", "Ls4", "Ls5", "Ls6", "Ls7", "Ls8", "Ls9"};
const QStringList BlockTexts{"Label12", "Label13", "Label14", "Label15"};
const QStringList Texts = ValueTexts + FamilyTexts + BlockTexts;
const QStringList Captions{"Label1", "Label2", "Label3", "Label4",  "Label5", "Label6",
                           "Label7", "Label8", "Label9", "Label10", "Label11"};
const QStringList BracketLines{"Line1", "Line2", "Line3", "Line4",  "Line5",  "Line6",
                               "Line7", "Line8", "Line9", "Line10", "Line11", "Line12"};

// What a group of controls should show after the steps; an invalid colour: the group's own
// colours from when the window opened.
struct Expected
{
    QColor backgrounds;
    QColor texts;
    QColor captions;
    QColor lines;
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)
Q_DECLARE_METATYPE(Expected)

class TestColourCommands : public QObject, private molvara::test::MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commandSequences_data();
    void commandSequences();
    void questionsAsked_data();
    void questionsAsked();
    void colourCarriesOverBetweenCommands();
    void theChooserOffersTheCurrentColourAndKeepsItOnCancel();
    void hiddenInformationPanelShowsItsNewColourWhenItOpens();

private:
    // The window's controls of those names, or false, with the name warned of, where one is not
    // there or not of the kind expected.
    template <typename Control> bool find(const QStringList& names, QList<Control*>& found) const
    {
        found.clear();
        for (const QString& name : names) {
            auto* control = m_window->clientArea()->findChild<Control*>(name);
            if (!control) {
                qWarning("the window has no %s of the kind expected", qPrintable(name));
                return false;
            }
            found.append(control);
        }
        return true;
    }
    void run(const Step& step)
    {
        m_choosers.colours = step.choices;
        m_boxes.answers = step.answers;
        m_window->menuBar()->findChild<QAction*>(step.command)->trigger();
        QVERIFY2(m_choosers.colours.isEmpty() && m_boxes.answers.isEmpty(),
                 qPrintable(step.command + QLatin1String(" did not ask everything the step answers")));
    }
    // The window as painted, with the information panel up over the About card.
    QImage painted() const
    {
        m_window->grab();
        return m_window->clientArea()->grab().toImage();
    }
    static QColor textColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }
    // Where a label's own pixels show in the client area: inside its frame, and not under the
    // buttons that lie over it (the legend's swatches over Ls3).
    QRegion paintedRegion(const QLabel* label) const
    {
        const QWidget* container = label->parentWidget();
        QRegion region = QRegion(label->geometry()).intersected(container->rect());
        for (const QWidget* button : container->findChildren<FaceButton*>(Qt::FindDirectChildrenOnly))
            region -= button->geometry();
        return region.translated(container->mapTo(m_window->clientArea(), QPoint()));
    }
};

void TestColourCommands::init()
{
    QVERIFY(openWindow());
    // Cobalt's texts, so that every value label has text to colour.
    QTest::mouseClick(m_window->clientArea()->findChild<QPushButton*>("Command44"), Qt::LeftButton);
}

void TestColourCommands::cleanup()
{
    closeWindow();
}

void TestColourCommands::commandSequences_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<Expected>("expected");
    const QColor opening;

    QTest::addRow("Back Colour, Yes, two colours")
        << QList<Step>{backColour({Red, Blue}, {Answer::Yes})} << Expected{Red, Blue, opening, opening};
    QTest::addRow("Back Colour, Yes, second chooser cancelled: texts take the background's colour")
        << QList<Step>{backColour({Red, std::nullopt}, {Answer::Yes})}
        << Expected{Red, Red, opening, opening};
    QTest::addRow("Back Colour, No") << QList<Step>{backColour({Red})}
                                     << Expected{Red, opening, opening, opening};
    QTest::addRow("Back Colour cancelled before any colour: black")
        << QList<Step>{backColour({std::nullopt})} << Expected{Black, opening, opening, opening};
    QTest::addRow("Font colour, Yes, two colours")
        << QList<Step>{fontColour({Red, Blue}, {Answer::Yes})} << Expected{opening, Red, Blue, opening};
    QTest::addRow("Font colour, No") << QList<Step>{fontColour({Blue})}
                                     << Expected{opening, Blue, opening, opening};
    QTest::addRow("Font colour, Yes, then cancelled")
        << QList<Step>{fontColour({Blue, std::nullopt}, {Answer::Yes})}
        << Expected{opening, Blue, Blue, opening};
    QTest::addRow("Line colour") << QList<Step>{lineColour({Red})}
                                 << Expected{opening, opening, opening, Red};
    QTest::addRow("Line colour cancelled before any colour: black")
        << QList<Step>{lineColour({std::nullopt})} << Expected{opening, opening, opening, Black};

    // Each command changes its own properties and no other, whatever came before.
    QTest::addRow("Font colour, No, then Back Colour, No")
        << QList<Step>{fontColour({Orange}), backColour({Black})}
        << Expected{Black, Orange, opening, opening};
    QTest::addRow("Font colour, Yes, then Back Colour, Yes, second chooser cancelled")
        << QList<Step>{fontColour({Orange, Purple}, {Answer::Yes}),
                       backColour({Blue, std::nullopt}, {Answer::Yes})}
        << Expected{Blue, Blue, Purple, opening};
    QTest::addRow("Font colour, Line colour, Back Colour")
        << QList<Step>{fontColour({Orange}), lineColour({Red}), backColour({Black})}
        << Expected{Black, Orange, opening, Red};
    QTest::addRow("Back Colour, Yes, then Font colour, No")
        << QList<Step>{backColour({Blue, Yellow}, {Answer::Yes}), fontColour({Orange})}
        << Expected{Blue, Orange, opening, opening};
    QTest::addRow("each command twice")
        << QList<Step>{backColour({Red}),  backColour({Blue}), fontColour({Orange, Purple}, {Answer::Yes}),
                       fontColour({Teal}), lineColour({Red}),  lineColour({std::nullopt})}
        << Expected{Blue, Teal, Purple, Red};
}

void TestColourCommands::commandSequences()
{
    QFETCH(QList<Step>, steps);
    QFETCH(Expected, expected);

    QList<FrameControl*> frames;
    QList<QLabel*> texts;
    QList<QLabel*> captions;
    QList<LineControl*> bracketLines;
    QVERIFY(find(Frames, frames) && find(Texts, texts) && find(Captions, captions) &&
            find(BracketLines, bracketLines));

    // How each control looked when the window opened, and the parts no colour command touches.
    const QImage before = painted();
    QMap<const QLabel*, QColor> openingText;
    for (const QLabel* label : texts + captions)
        openingText[label] = textColour(label);
    ClientArea* client = m_window->clientArea();
    const QColor openingGround = client->backgroundColour();
    QMap<const FrameControl*, QColor> openingFrame;
    for (const FrameControl* frame : frames)
        openingFrame[frame] = frame->backgroundColour();

    for (const Step& step : steps)
        run(step);

    const QImage after = painted();
    const auto pixelIn = [&](const QWidget* widget, QPoint point) {
        return after.pixelColor(widget->mapTo(client, point));
    };

    // Grounds, by their property and as painted where nothing lies over them.
    const auto expectGround = [&](const QColor& seen, const QColor& opening, const QColor& painted) {
        const QColor wanted = expected.backgrounds.isValid() ? expected.backgrounds : opening;
        QCOMPARE(test::describe(seen), test::describe(wanted));
        QCOMPARE(test::describe(painted), test::describe(wanted));
    };
    expectGround(client->backgroundColour(), openingGround, after.pixelColor(300, 20));
    // A point of each frame with no label or swatch over it.
    const QMap<QString, QPoint> bareGround{{"Frame1", QPoint(385, 300)}, {"Frame2", QPoint(500, 150)}};
    for (const FrameControl* frame : frames)
        expectGround(frame->backgroundColour(), openingFrame[frame],
                     pixelIn(frame, bareGround.value(frame->objectName())));

    // Texts, by their palette and as painted: the wanted colour is drawn in each label's visible
    // box, and its colour from before is gone.
    const auto expectText = [&](const QLabel* label, const QColor& group) {
        const QColor wanted = group.isValid() ? group : openingText[label];
        QVERIFY2(textColour(label) == wanted,
                 qPrintable(QStringLiteral("%1 has the text colour %2, not %3")
                                .arg(label->objectName(), test::describe(textColour(label)),
                                     test::describe(wanted))));
        int wantedPixels = 0;
        int openingPixels = 0;
        for (const QRect& box : paintedRegion(label))
            for (int y = box.top(); y <= box.bottom(); ++y)
                for (int x = box.left(); x <= box.right(); ++x) {
                    wantedPixels += after.pixelColor(x, y) == wanted;
                    openingPixels += after.pixelColor(x, y) == openingText[label];
                }
        QVERIFY2(wantedPixels > 0, qPrintable(label->objectName() + QLatin1String(" shows no text in ") +
                                              test::describe(wanted)));
        if (wanted != openingText[label])
            QVERIFY2(openingPixels == 0, qPrintable(label->objectName() + QLatin1String(" still shows ") +
                                                    test::describe(openingText[label])));
    };
    for (const QLabel* label : texts)
        expectText(label, expected.texts);
    for (const QLabel* label : captions)
        expectText(label, expected.captions);

    // Bracket lines, by their colour and as painted at their middle.
    const QColor lines = expected.lines.isValid() ? expected.lines : Yellow;
    for (const LineControl* line : bracketLines) {
        QCOMPARE(test::describe(line->lineColour()), test::describe(lines));
        QCOMPARE(test::describe(after.pixelColor((line->from() + line->to()) / 2)), test::describe(lines));
    }

    // Never touched: the separator, the frames' captions, the buttons' and swatches' faces.
    auto* separator = client->findChild<LineControl*>("Line13");
    QCOMPARE(after.pixelColor(separator->from() + QPoint(0, 300)),
             before.pixelColor(separator->from() + QPoint(0, 300)));
    for (const FrameControl* frame : frames)
        QCOMPARE(frame->captionColour(), Green);
    for (const char* name : {"Command1", "Command44", "Command68", "Command52", "Command83", "Command88"}) {
        const QWidget* button = client->findChild<QWidget*>(name);
        const QPoint face = button->mapTo(client, QPoint(FaceButton::BevelWidth, FaceButton::BevelWidth));
        QCOMPARE(test::describe(after.pixelColor(face)), test::describe(before.pixelColor(face)));
    }
}

void TestColourCommands::questionsAsked_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("question");
    QTest::addRow("Back Colour") << "bgcol"
                                 << "Molvara Colour Box"
                                 << "                            Do you want to chenge fore colour?"
                                    "                                ";
    QTest::addRow("Font colour") << "fc"
                                 << "Molvara Exit"
                                 << "                            Do you want to Change Programme Font colour?"
                                    "                                ";
    QTest::addRow("Line colour asks nothing") << "bco" << QString() << QString();
}

void TestColourCommands::questionsAsked()
{
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(QString, question);
    run({command, {Red}, title.isEmpty() ? QList<Answer>{} : QList<Answer>{Answer::No}});
    if (title.isEmpty()) {
        QVERIFY(m_boxes.questions.isEmpty());
        return;
    }
    QCOMPARE(m_boxes.questions.size(), 1);
    QCOMPARE(m_boxes.questions[0].title, title);
    QCOMPARE(m_boxes.questions[0].text, question);
}

void TestColourCommands::colourCarriesOverBetweenCommands()
{
    run(backColour({Red}));
    run(lineColour({std::nullopt}));
    QList<LineControl*> bracketLines;
    QVERIFY(find(BracketLines, bracketLines));
    for (const LineControl* line : bracketLines)
        QCOMPARE(line->lineColour(), Red);
    QCOMPARE(m_choosers.offeredColours, (QList<QColor>{Black, Red}));
}

void TestColourCommands::theChooserOffersTheCurrentColourAndKeepsItOnCancel()
{
    CommonDialog* chooser = m_window->chooser();
    QCOMPARE(chooser->objectName(), QStringLiteral("CommonDialog1"));
    QCOMPARE(chooser->Color(), Black);
    m_choosers.colours = {QColor(10, 20, 30, 40), std::nullopt};
    chooser->ShowColor();
    QCOMPARE(chooser->Color(), QColor(10, 20, 30)); // a literal colour, never see-through
    chooser->ShowColor();
    QCOMPARE(chooser->Color(), QColor(10, 20, 30));
    QCOMPARE(m_choosers.offeredColours.last(), QColor(10, 20, 30));
}

void TestColourCommands::hiddenInformationPanelShowsItsNewColourWhenItOpens()
{
    auto* frame = m_window->clientArea()->findChild<FrameControl*>("Frame1");
    QVERIFY(frame);
    runMenuCommand("sblock");
    QVERIFY(!frame->isVisible());
    run(backColour({Blue, Red}, {Answer::Yes}));
    QTest::mouseClick(m_window->clientArea()->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    const QImage grab = frame->grab().toImage();
    QCOMPARE(grab.pixelColor(frame->width() / 2, frame->height() - 8), Blue);
    // Its value labels show the element in the new text colour.
    const QImage symbol = m_window->clientArea()->findChild<QLabel*>("Lb11")->grab().toImage();
    bool redSeen = false;
    for (int y = 0; y < symbol.height() && !redSeen; ++y)
        for (int x = 0; x < symbol.width() && !redSeen; ++x)
            redSeen = symbol.pixelColor(x, y) == Red;
    QVERIFY(redSeen);
}

MOLVARA_TEST_MAIN(TestColourCommands)
#include "tst_colour_commands.moc"
