#include "mainwindow/client_area.h"
#include "mainwindow/main_window.h"
#include "scripted_dialogs.h"
#include "test_support.h"
#include "ui/face_button.h"
#include "ui/frame_control.h"
#include "ui/line_control.h"
#include "ui/picture_panel.h"
#include "views/colour_commands.h"
#include "views/common_dialog.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <memory>

using namespace molvara;
using Answer = MessageBoxes::Answer;
using Choice = std::optional<QColor>;

Q_DECLARE_METATYPE(Choice)

namespace {

const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Black(0, 0, 0);

QStringList names(const char* prefix, int from, int to)
{
    QStringList list;
    for (int i = from; i <= to; ++i)
        list << QStringLiteral("%1%2").arg(QString::fromUtf8(prefix)).arg(i);
    return list;
}

// The 26 texts both colour commands change, and the panel's caption labels that only Font
// colour reaches after its question.
const QStringList ValueAndFamilyTexts = names("Lb", 1, 13) + names("Ls", 1, 9) + names("Label", 12, 15);
const QStringList CaptionLabels = names("Label", 1, 11);
const QStringList BracketLines = names("Line", 1, 12);
const QStringList Backgrounds{"Form2", "Frame1", "Frame2"};

} // namespace

class TestColourCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void commands_data();
    void commands();
    void colourCarriesOverBetweenCommands();
    void theChooserOffersTheCurrentColourAndKeepsItOnCancel();
    void hiddenInformationPanelShowsItsNewColourWhenItOpens();

private:
    QWidget* control(const QString& name) const
    {
        return name == QLatin1String("Form2") ? m_window->clientArea()
                                              : m_window->clientArea()->findChild<QWidget*>(name);
    }
    QColor colourOf(const QString& name) const
    {
        QWidget* widget = control(name);
        if (auto* label = qobject_cast<QLabel*>(widget))
            return label->palette().color(QPalette::WindowText);
        if (auto* line = qobject_cast<LineControl*>(widget))
            return line->lineColour();
        return widget->property("backgroundColour").value<QColor>();
    }
    QMap<QString, QColor> snapshot() const
    {
        QMap<QString, QColor> colours;
        for (const QString& name :
             Backgrounds + ValueAndFamilyTexts + CaptionLabels + BracketLines + QStringList{"Line13"})
            colours[name] = colourOf(name);
        return colours;
    }
    void run(const QString& command) { m_window->menuBar()->findChild<QAction*>(command)->trigger(); }

    test::ScriptedMessageBoxes m_boxes;
    test::ScriptedChoosers m_choosers;
    std::unique_ptr<MainWindow> m_window;
};

void TestColourCommands::init()
{
    m_boxes = {};
    m_choosers = {};
    m_window = std::make_unique<MainWindow>(m_boxes, m_choosers);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestColourCommands::cleanup()
{
    m_window.reset();
}

void TestColourCommands::commands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QList<Choice>>("choices");
    QTest::addColumn<QList<Answer>>("answers");
    // The groups each expected colour applies to; an empty colour: left as it was.
    QTest::addColumn<QColor>("backgrounds");
    QTest::addColumn<QColor>("texts");
    QTest::addColumn<QColor>("captions");
    QTest::addColumn<QColor>("lines");
    QTest::addColumn<QString>("question");

    const QColor unchanged;
    QTest::addRow("Back Colour, Yes, two colours")
        << "bgcol" << QList<Choice>{Red, Blue} << QList<Answer>{Answer::Yes} << Red << Blue << unchanged
        << unchanged << "bgcol";
    QTest::addRow("Back Colour, Yes, second chooser cancelled")
        << "bgcol" << QList<Choice>{Red, std::nullopt} << QList<Answer>{Answer::Yes} << Red << Red
        << unchanged << unchanged << "bgcol";
    QTest::addRow("Back Colour, No") << "bgcol" << QList<Choice>{Red} << QList<Answer>{Answer::No} << Red
                                     << unchanged << unchanged << unchanged << "bgcol";
    QTest::addRow("Back Colour cancelled before any colour: black")
        << "bgcol" << QList<Choice>{std::nullopt} << QList<Answer>{Answer::No} << Black << unchanged
        << unchanged << unchanged << "bgcol";
    QTest::addRow("Font colour, Yes, two colours")
        << "fc" << QList<Choice>{Red, Blue} << QList<Answer>{Answer::Yes} << unchanged << Red << Blue
        << unchanged << "fc";
    QTest::addRow("Font colour, No") << "fc" << QList<Choice>{Blue} << QList<Answer>{Answer::No} << unchanged
                                     << Blue << unchanged << unchanged << "fc";
    QTest::addRow("Font colour, Yes, then cancelled")
        << "fc" << QList<Choice>{Blue, std::nullopt} << QList<Answer>{Answer::Yes} << unchanged << Blue
        << Blue << unchanged << "fc";
    QTest::addRow("Line colour") << "bco" << QList<Choice>{Red} << QList<Answer>{} << unchanged << unchanged
                                 << unchanged << Red << "";
    QTest::addRow("Line colour cancelled before any colour: black")
        << "bco" << QList<Choice>{std::nullopt} << QList<Answer>{} << unchanged << unchanged << unchanged
        << Black << "";
}

void TestColourCommands::commands()
{
    QFETCH(QString, command);
    QFETCH(QList<Choice>, choices);
    QFETCH(QList<Answer>, answers);
    QFETCH(QColor, backgrounds);
    QFETCH(QColor, texts);
    QFETCH(QColor, captions);
    QFETCH(QColor, lines);
    QFETCH(QString, question);

    // The parts that no colour command may touch, as painted.
    QTest::mouseClick(qobject_cast<QPushButton*>(control("Command44")), Qt::LeftButton);
    m_window->grab();
    const QImage untouchedBefore = m_window->clientArea()->grab().toImage();
    const QImage legendBefore = control("Frame2")->grab().toImage();
    const QMap<QString, QColor> before = snapshot();
    const QColor frameCaption = qobject_cast<FrameControl*>(control("Frame1"))->captionColour();
    const QColor legendCaption = qobject_cast<FrameControl*>(control("Frame2"))->captionColour();

    m_choosers.colours = choices;
    m_boxes.answers = answers;
    run(command);

    const auto expect = [&](const QStringList& group, const QColor& colour) {
        for (const QString& name : group) {
            const QColor expected = colour.isValid() ? colour : before[name];
            QVERIFY2(
                colourOf(name) == expected,
                qPrintable(
                    QStringLiteral("%1 is %2, not %3").arg(name, colourOf(name).name(), expected.name())));
        }
    };
    expect(Backgrounds, backgrounds);
    expect(ValueAndFamilyTexts, texts);
    expect(CaptionLabels, captions);
    expect(BracketLines, lines);
    expect({"Line13"}, QColor());
    QCOMPARE(qobject_cast<FrameControl*>(control("Frame1"))->captionColour(), frameCaption);
    QCOMPARE(qobject_cast<FrameControl*>(control("Frame2"))->captionColour(), legendCaption);

    if (question.isEmpty()) {
        QVERIFY(m_boxes.questions.isEmpty());
    } else {
        QCOMPARE(m_boxes.questions.size(), 1);
        const bool back = question == QLatin1String("bgcol");
        QCOMPARE(m_boxes.questions[0].title,
                 back ? QStringLiteral("Molvara Colour Box") : QStringLiteral("Molvara Exit"));
        QCOMPARE(m_boxes.questions[0].text, back ? backColourQuestion() : fontColourQuestion());
        QCOMPARE(m_boxes.questions[0].text.size(), back ? 94 : 104);
    }

    // Buttons, placeholders and swatches keep their faces.
    const QImage after = m_window->clientArea()->grab().toImage();
    for (const char* name : {"Command1", "Command44", "Command68", "Command52"}) {
        const QRect face = control(name)->geometry().adjusted(3, 3, -3, -3);
        QCOMPARE(after.pixelColor(face.topLeft()), untouchedBefore.pixelColor(face.topLeft()));
    }
    const QImage legendAfter = control("Frame2")->grab().toImage();
    const QList<FaceButton*> swatches = control("Frame2")->findChildren<FaceButton*>();
    QCOMPARE(swatches.size(), 9);
    for (FaceButton* swatch : swatches) {
        const QPoint inside = swatch->geometry().center();
        QCOMPARE(legendAfter.pixelColor(inside), legendBefore.pixelColor(inside));
    }
}

void TestColourCommands::colourCarriesOverBetweenCommands()
{
    m_choosers.colours = {Red};
    m_boxes.answers = {Answer::No};
    run("bgcol");
    m_choosers.colours = {std::nullopt};
    run("bco");
    for (const QString& name : BracketLines)
        QCOMPARE(colourOf(name), Red);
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
    QVERIFY(!control("Frame1")->isVisible());
    m_choosers.colours = {Blue, Red};
    m_boxes.answers = {Answer::Yes};
    run("bgcol");
    QTest::mouseClick(qobject_cast<QPushButton*>(control("Command1")), Qt::LeftButton);
    QWidget* frame = control("Frame1");
    const QImage grab = frame->grab().toImage();
    QCOMPARE(grab.pixelColor(frame->width() / 2, frame->height() - 8), Blue);
    // Its value labels show the element in the new text colour.
    const QImage symbol = control("Lb11")->grab().toImage();
    bool redSeen = false;
    for (int y = 0; y < symbol.height() && !redSeen; ++y)
        for (int x = 0; x < symbol.width() && !redSeen; ++x)
            redSeen = symbol.pixelColor(x, y) == Red;
    QVERIFY(redSeen);
}

MOLVARA_TEST_MAIN(TestColourCommands)
#include "tst_colour_commands.moc"
