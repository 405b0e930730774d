/*
 * Tests the element information panel "Frame1": it starts hidden with placeholder texts, and each
 * of its labels has a set geometry, colour, font and wrapping. Activating an element button by
 * mouse, Space or Enter must show the panel filled from that button's catalogue record. init opens
 * a fresh, active window for every test and cleanup closes it, so no panel state carries from one
 * test to the next. valueTexts reads the value labels in field order, and the tests compare that
 * list with literal texts or with fields that ElementCatalogue returns for a button key. Other
 * tests check that the texts are set before the panel's Show event, that showing stacks the panel
 * above its siblings without moving focus, and that every record's texts fit their labels.
 */
#include "catalogue/element_catalogue.h"
#include "catalogue/element_table.h"
#include "main_window_fixture.h"
#include "mainwindow/main_window.h"
#include "test_support.h"
#include "ui/client_area.h"
#include "ui/frame_control.h"

#include <QLabel>
#include <QPushButton>
#include <memory>

using namespace molvara;

Q_DECLARE_METATYPE(Qt::Key)

namespace {

// Ways of triggering the cobalt button in the data-driven activation test, one data row per value.
enum class Activation
{
    MouseClick,
    SpaceKey,
    EnterKey
};

// Expected label colours: green for captions, white for value labels, yellow for the symbol and
// name labels.
const QColor Green(0, 255, 0);
const QColor White(255, 255, 255);
const QColor Yellow(255, 255, 0);

} // namespace

// Registered so Activation can be a QTest data column read back with QFETCH.
Q_DECLARE_METATYPE(Activation)

class TestInformationPanel : public QObject, private molvara::test::MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void panelIsHiddenWithItsInitialTexts();
    void panelLabels_data();
    void panelLabels();
    void activatingAButtonShowsItsElement_data();
    void activatingAButtonShowsItsElement();
    void anotherElementReplacesEveryText();
    void initialTextsAreNeverSeen();
    void panelShowsOverWhateverIsBeneathAndTouchesNothingElse();
    void everyTextFitsItsLabel();

private:
    // Label Lbk holds field k-1, so the list comes out in ElementField order. Its length is
    // ElementFieldCount. Each label is looked up by name anywhere under the client area and is
    // assumed to exist.
    QStringList valueTexts() const
    {
        QStringList texts;
        for (int k = 1; k <= int(ElementFieldCount); ++k)
            texts << m_window->clientArea()->findChild<QLabel*>(QStringLiteral("Lb%1").arg(k))->text();
        return texts;
    }

    // Queried by button key to build the expected texts for each element.
    ElementCatalogue m_catalogue;
};

void TestInformationPanel::init()
{
    // The window must be active because several tests drive buttons by keyboard focus.
    QVERIFY(openWindow(Until::Active));
}

void TestInformationPanel::cleanup()
{
    // Closing after every test means the next test starts with the panel hidden and its
    // placeholder texts again.
    closeWindow();
}

void TestInformationPanel::panelIsHiddenWithItsInitialTexts()
{
    auto* frame = control<FrameControl>("Frame1");
    QVERIFY(frame);
    QVERIFY(!frame->isVisible());
    QCOMPARE(frame->title(), QStringLiteral("Informations"));
    QCOMPARE(frame->geometry(), QRect(16, 40, 393, 633));
    QCOMPARE(frame->captionColour(), Green);
    // The panel's ground is the palette's WindowText colour, the same colour the stacking test
    // later samples from a grab.
    QCOMPARE(frame->backgroundColour(), QApplication::palette().color(QPalette::WindowText));
    QCOMPARE(QFontInfo(frame->font()).family(), QStringLiteral("Liberation Sans"));
    // Placeholders in field order: most value labels start as a bare colon, and the symbol and
    // name labels start as generic words.
    QCOMPARE(valueTexts(),
             (QStringList{":", " :", ":", ":", ":", " :", ":", ":", ":", ":", "Atom", "Atomic name", ":"}));
}

void TestInformationPanel::panelLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    // 177 pixels high as laid out, and two more for the deepest tails of the substituted font.
    QTest::addRow("Lb11 symbol") << "Lb11" << QRect(8, 24, 377, 179) << "Atom" << Yellow << "Liberation Serif"
                                 << 120.0;
    // clang-format off
    QTest::addRow("Lb12 name") << "Lb12" << QRect(0, 192, 385, 57) << "Atomic name" << Yellow << "Liberation Serif" << 36.0;
    QTest::addRow("Label9") << "Label9" << QRect(8, 280, 153, 17) << "Atomic Number" << Green << "Liberation Sans" << 8.25;
    QTest::addRow("Lb1") << "Lb1" << QRect(160, 280, 153, 17) << ":" << White << "Liberation Sans" << 8.25;
    QTest::addRow("Label4 two lines") << "Label4" << QRect(8, 376, 129, 33) << "Electronegativity (Allred, Rochow)" << Green << "Liberation Sans" << 8.25;
    QTest::addRow("Lb5 level with its second line") << "Lb5" << QRect(160, 384, 153, 17) << ":" << White << "Liberation Sans" << 8.25;
    QTest::addRow("Label5 degree sign") << "Label5" << QRect(8, 416, 153, 17) << QString::fromUtf8("Density, 20\u00B0C") << Green << "Liberation Sans" << 8.25;
    QTest::addRow("Label6") << "Label6" << QRect(8, 440, 145, 33) << " Crystal Ionic Radius,A (Principal valential -state" << Green << "Liberation Sans" << 8.25;
    QTest::addRow("Lb9 wider") << "Lb9" << QRect(160, 520, 201, 17) << ":" << White << "Liberation Sans" << 8.25;
    QTest::addRow("Label10") << "Label10" << QRect(16, 592, 153, 17) << "Inventor" << Green << "Liberation Sans" << 8.25;
    QTest::addRow("Lb13 inside the frame") << "Lb13" << QRect(160, 592, 225, 40) << ":" << White << "Liberation Sans" << 8.25;
    // clang-format on
}

// Every row shows Frame1 first because label geometry is fixed when the label is first shown, as
// the comment below notes.
void TestInformationPanel::panelLabels()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(QString, family);
    QFETCH(qreal, points);
    // Labels are measured for their descenders when first shown.
    control("Frame1")->show();
    // The label is found anywhere under the client area and then required to be a direct child of
    // Frame1, so a misplaced label fails the parent check instead of going unnoticed.
    auto* label = m_window->clientArea()->findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->parentWidget()->objectName(), QStringLiteral("Frame1"));
    QCOMPARE(label->geometry(), pixels);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    QCOMPARE(QFontInfo(label->font()).family(), family);
    QVERIFY(label->font().bold());
    QCOMPARE(label->font().pointSizeF(), points);
    // No filled background, so the frame's ground shows around the text.
    QVERIFY(!label->autoFillBackground());
    QVERIFY(label->wordWrap());
    // Only the symbol and name labels are centred; every other label must not be centred.
    QCOMPARE(bool(label->alignment() & Qt::AlignHCenter), name == "Lb11" || name == "Lb12");
}

void TestInformationPanel::activatingAButtonShowsItsElement_data()
{
    QTest::addColumn<Activation>("activation");
    QTest::addRow("mouse click") << Activation::MouseClick;
    QTest::addRow("Space on the focused button") << Activation::SpaceKey;
    QTest::addRow("Enter on the focused button") << Activation::EnterKey;
}

// For the key rows, focus is set on the button first, so the key goes to the focused button as the
// row names say.
void TestInformationPanel::activatingAButtonShowsItsElement()
{
    QFETCH(Activation, activation);
    auto* cobalt = control<QPushButton>("Command44");
    switch (activation) {
    case Activation::MouseClick:
        QTest::mouseClick(cobalt, Qt::LeftButton);
        break;
    case Activation::SpaceKey:
        cobalt->setFocus();
        QTest::keyClick(cobalt, Qt::Key_Space);
        break;
    case Activation::EnterKey:
        cobalt->setFocus();
        QTest::keyClick(cobalt, Qt::Key_Return);
        break;
    }
    QVERIFY(control("Frame1")->isVisible());
    // Texts are compared exactly, including the leading colons and the trailing spaces some fields
    // carry.
    QCOMPARE(valueTexts(),
             (QStringList{": 27 ", ": 58.933 ", ": 1495", ": 2870", ": 1.7 ", ": 8.87", ": 0.74 ", ": 7.86 ",
                          ": 1,2", ": 3 d7 4 s2 ", "Co", "Cobalt", " Anonymous"}));
}

void TestInformationPanel::anotherElementReplacesEveryText()
{
    // Every element in turn, so each button is bound to its own record and none leaves a text behind.
    QStringList previous;
    for (const ElementEntry& element : elementTable()) {
        QTest::mouseClick(control<QPushButton>(element.key), Qt::LeftButton);
        // The record is looked up by the same key string used as the button's object name, and it
        // is assumed to be found.
        const ElementRecord* record = m_catalogue.RecordForButton(QString::fromUtf8(element.key));
        QStringList expected;
        for (int k = 1; k <= int(ElementFieldCount); ++k)
            expected << record->field(ElementField(k - 1));
        QCOMPARE(valueTexts(), expected);
        QVERIFY(control("Frame1")->isVisible());
        // Keeps the last element's texts so the repeated click after the loop has something to
        // compare against.
        previous = expected;
    }
    // The same element twice changes nothing.
    QTest::mouseClick(control<QPushButton>(elementTable().back().key), Qt::LeftButton);
    QCOMPARE(valueTexts(), previous);
}

// If the panel were shown before its labels were filled, the snapshot taken at the Show event
// would hold placeholders, not the actinium texts.
void TestInformationPanel::initialTextsAreNeverSeen()
{
    QStringList textsWhenShown;
    // A local event filter that calls onShow whenever the watched widget receives a Show event.
    class ShowWitness : public QObject
    {
    public:
        std::function<void()> onShow;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                onShow();
            // Returning false lets the Show event still reach the frame.
            return false;
        }
    } witness;
    witness.onShow = [&] { textsWhenShown = valueTexts(); };
    // Installed before the click. The panel starts hidden, so exactly the first showing triggers
    // the snapshot; if no Show arrives, textsWhenShown stays empty and the comparison fails.
    control("Frame1")->installEventFilter(&witness);

    QTest::mouseClick(control<QPushButton>("Command109"), Qt::LeftButton);
    QCOMPARE(textsWhenShown,
             (QStringList{": 89 ", ": 227.03", ": 1050", ": 3200", ": 1.0 ", ": 10.07", ": 1.11", ": 5.17",
                          ": 3 ", ":  ", "Ac ", "Actinium", " Andre Debierne in 1899"}));
}

void TestInformationPanel::panelShowsOverWhateverIsBeneathAndTouchesNothingElse()
{
    QWidget* frame = control("Frame1");
    // Beneath the panel: one of the panel area's own controls, to show the selection leaves it alone.
    auto* beneath = new QWidget(m_window->clientArea());
    beneath->setObjectName("Beneath");
    // Inset by 20 pixels on every side, so it lies wholly under the frame.
    beneath->setGeometry(frame->geometry().adjusted(20, 20, -20, -20));
    beneath->setAutoFillBackground(true);
    // Lowered to the bottom, so it starts beneath everything else in the client area.
    beneath->lower();
    beneath->show();
    // Chosen by keyboard, so that nothing but the selection could move the focus.
    auto* cobalt = control<QPushButton>("Command44");
    cobalt->setFocus();

    QTest::keyClick(cobalt, Qt::Key_Space);
    QVERIFY(beneath->isVisible());
    QVERIFY(frame->isVisible());
    // children() lists siblings from bottom to top of the stacking order, so the higher index is
    // the widget drawn on top.
    const QObjectList order = m_window->clientArea()->children();
    QVERIFY(order.indexOf(frame) > order.indexOf(beneath));
    // The panel's own ground covers what lies beneath it.
    const QImage grab = m_window->clientArea()->grab().toImage();
    // Frame-relative row 260 falls between the name label, which ends at 252, and the Atomic
    // Number caption at 280, so only the frame's ground can be sampled there.
    QCOMPARE(grab.pixelColor(frame->geometry().center().x(), frame->geometry().top() + 260),
             QApplication::palette().color(QPalette::WindowText));
    // Selecting an element must leave keyboard focus on the button that was pressed.
    QCOMPARE(QApplication::focusWidget(), cobalt);
}

void TestInformationPanel::everyTextFitsItsLabel()
{
    QWidget* frame = control("Frame1");
    // Shown first so the labels take their shown geometry before their sizes are read.
    frame->show();
    const int frameInside = frame->width() - 1; // the frame's right border line
    for (const ElementEntry& element : elementTable()) {
        const ElementRecord* record = m_catalogue.RecordForButton(QString::fromUtf8(element.key));
        for (int k = 1; k <= int(ElementFieldCount); ++k) {
            auto* label = m_window->clientArea()->findChild<QLabel*>(QStringLiteral("Lb%1").arg(k));
            // Wrapped as the label wraps it, at its own width, the text keeps inside the frame.
            const int visibleWidth = std::min(label->width(), frameInside - label->x());
            // The tall 10000-pixel box leaves the label width as the only limit, so the text wraps
            // exactly as the label wraps it.
            const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000),
                                                                   int(label->alignment()) | Qt::TextWordWrap,
                                                                   record->field(ElementField(k - 1)));
            // A one-line text needs only the height its glyphs reach, not its full line spacing.
            const QFontMetrics& metrics = label->fontMetrics();
            // Fits on one line when the wrapped height is no more than one line of the label's
            // font.
            const bool oneLine = needed.height() <= metrics.height();
            const int neededHeight =
                oneLine ? metrics.ascent() +
                              metrics.tightBoundingRect(record->field(ElementField(k - 1))).bottom() + 1
                        : needed.height();
            // On failure the message names the element, the label number, the text, the space it
            // needs and the space it has.
            QVERIFY2(needed.width() <= visibleWidth && neededHeight <= label->height(),
                     qPrintable(QStringLiteral("%1 Lb%2 '%3' needs %4x%5 of %6x%7")
                                    .arg(record->field(ElementField::AtomicName))
                                    .arg(k)
                                    .arg(record->field(ElementField(k - 1)))
                                    .arg(needed.width())
                                    .arg(neededHeight)
                                    .arg(visibleWidth)
                                    .arg(label->height())));
        }
    }
}

MOLVARA_TEST_MAIN(TestInformationPanel)
#include "tst_information_panel.moc"
