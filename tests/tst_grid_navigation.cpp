/*
 * Checks keyboard movement over the periodic grid. gridMoveFor turns a key press into a GridMove
 * or nothing. gridNeighbour takes a table index and a move to the index reached; both are tested
 * by symbol through indexOf and symbolOf. GridKeyboard, given the grid's FaceButtons, an
 * Announcement and a clock, moves the focus to the element named by typed text and announces text
 * that names nothing. The window tests check that arrows, Space, Tab, Ctrl and Alt keys keep
 * working in the real main window.
 */
#include "catalogue/element_table.h"
#include "main_window_fixture.h"
#include "mainwindow/grid_navigation.h"
#include "mainwindow/main_window.h"
#include "mainwindow/periodic_grid.h"
#include "test_support.h"
#include "ui/announcement.h"
#include "ui/client_area.h"
#include "ui/control_factory.h"
#include "ui/face_button.h"

#include <QLabel>
#include <QMenu>
#include <memory>

using namespace molvara;

Q_DECLARE_METATYPE(Qt::Key)

namespace {

// The element table's index of the element with this symbol.
std::size_t indexOf(const QString& symbol)
{
    // A linear, case-sensitive scan of the captions; a symbol no entry has ends the run with
    // qFatal instead of returning.
    for (std::size_t i = 0; i < ElementCount; ++i)
        if (QString::fromUtf8(elementTable()[i].caption().data(),
                              qsizetype(elementTable()[i].caption().size())) == symbol)
            return i;
    qFatal("no element %s", qPrintable(symbol));
}

QString symbolOf(std::size_t index)
{
    // The index must be below ElementCount; the view is converted with its length, as it need not
    // end in a zero.
    const std::string_view caption = elementTable()[index].caption();
    return QString::fromUtf8(caption.data(), qsizetype(caption.size()));
}

} // namespace

class TestGridNavigation : public QObject
{
    Q_OBJECT

private slots:
    void keysMoveByTheGrid_data();
    void keysMoveByTheGrid();
    void otherKeysAreNoMoves();
    void inTheWindowArrowsMoveTheFocusAndTabKeepsItsOrder();
    void typingMovesTheFocusToTheElementNamed_data();
    void typingMovesTheFocusToTheElementNamed();
    void inTheWindowTypingShowsNothingAndOtherKeysKeepTheirMeaning();
};

// Rows show the rules: Up and Down leave the element in place when the cell reached is empty (Fe
// up stays Fe). Left and Right skip gaps in a row (Mg right is Al). Home and End reach the row's
// ends, and Ctrl with them the first and last elements. The f-block rows link with row 7 above
// them.
void TestGridNavigation::keysMoveByTheGrid_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("control");
    QTest::addColumn<QString>("to");
    // clang-format off
    QTest::addRow("down the column")                  << "Fe" << Qt::Key_Down  << false << "Ru";
    QTest::addRow("up over the gap: nothing above")   << "Fe" << Qt::Key_Up    << false << "Fe";
    QTest::addRow("up from the first transition row") << "Sc" << Qt::Key_Up    << false << "Sc";
    QTest::addRow("up into row 2")                    << "Mg" << Qt::Key_Up    << false << "Be";
    QTest::addRow("up from row 2 over the gap")       << "B"  << Qt::Key_Up    << false << "B";
    QTest::addRow("right over the gap of row 3")      << "Mg" << Qt::Key_Right << false << "Al";
    QTest::addRow("left over the gap of row 2")       << "B"  << Qt::Key_Left  << false << "Be";
    QTest::addRow("right along row 1")                << "H"  << Qt::Key_Right << false << "He";
    QTest::addRow("left along row 1")                 << "He" << Qt::Key_Left  << false << "H";
    QTest::addRow("left stops at the row's start")    << "H"  << Qt::Key_Left  << false << "H";
    QTest::addRow("right stops at the row's end")     << "Kr" << Qt::Key_Right << false << "Kr";
    QTest::addRow("right over the placeholder")       << "Ba" << Qt::Key_Right << false << "Hf";
    QTest::addRow("left over the placeholder")        << "Rf" << Qt::Key_Left  << false << "Ra";
    QTest::addRow("down from yttrium: placeholders")  << "Y"  << Qt::Key_Down  << false << "Y";
    QTest::addRow("down from row 7 to the lanthanides") << "Rf" << Qt::Key_Down << false << "La";
    QTest::addRow("up from the lanthanides to row 7") << "La" << Qt::Key_Up    << false << "Rf";
    QTest::addRow("down to the actinides")            << "Lu" << Qt::Key_Down  << false << "Lr";
    QTest::addRow("down from the actinides: nothing") << "Ac" << Qt::Key_Down  << false << "Ac";
    QTest::addRow("down from radium: no f-block cell") << "Ra" << Qt::Key_Down << false << "Ra";
    QTest::addRow("oganesson down to lutetium")       << "Og" << Qt::Key_Down  << false << "Lu";
    QTest::addRow("Home to the row's first")          << "Fe" << Qt::Key_Home  << false << "K";
    QTest::addRow("End to the row's last")            << "Fe" << Qt::Key_End   << false << "Kr";
    QTest::addRow("End along row 1")                  << "H"  << Qt::Key_End   << false << "He";
    QTest::addRow("Home in the lanthanide row")       << "Dy" << Qt::Key_Home  << false << "La";
    QTest::addRow("End in the actinide row")          << "Th" << Qt::Key_End   << false << "Lr";
    QTest::addRow("Ctrl+Home to hydrogen")            << "Pu" << Qt::Key_Home  << true  << "H";
    QTest::addRow("Ctrl+End to oganesson")            << "Be" << Qt::Key_End   << true  << "Og";
    // clang-format on
}

// The press must give a move, and gridNeighbour from the from-symbol's index must land on the
// to-symbol.
void TestGridNavigation::keysMoveByTheGrid()
{
    QFETCH(QString, from);
    QFETCH(Qt::Key, key);
    QFETCH(bool, control);
    QFETCH(QString, to);
    const QKeyEvent press(QEvent::KeyPress, key, control ? Qt::ControlModifier : Qt::NoModifier);
    const std::optional<GridMove> move = gridMoveFor(press);
    QVERIFY(move);
    QCOMPARE(symbolOf(gridNeighbour(indexOf(from), *move)), to);
}

void TestGridNavigation::otherKeysAreNoMoves()
{
    // Non-moving keys, and arrows with Shift, Alt or Ctrl, give no move, while Ctrl+Home and
    // Ctrl+End above do.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_Space, Qt::NoModifier},
          std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Down, Qt::ShiftModifier},
          std::pair{Qt::Key_Left, Qt::AltModifier}, std::pair{Qt::Key_Up, Qt::ControlModifier}})
        QVERIFY(!gridMoveFor(QKeyEvent(QEvent::KeyPress, key, modifiers)));
}

void TestGridNavigation::inTheWindowArrowsMoveTheFocusAndTabKeepsItsOrder()
{
    test::MainWindowFixture opened;
    QVERIFY(opened.openWindow(test::MainWindowFixture::Until::Active));
    MainWindow& window = opened.window();
    const auto button = [&](const char* name) { return window.clientArea()->findChild<FaceButton*>(name); };

    button("Command45")->setFocus(); // iron
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), button("Command79")); // ruthenium
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), button("Command78")); // rhodium
    // Space still shows the focused element, and Tab still follows the tab order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(window.clientArea()->findChild<QLabel*>("Lb12")->text(), QStringLiteral("Rhodium"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button("Command77")); // palladium
}

void TestGridNavigation::typingMovesTheFocusToTheElementNamed_data()
{
    // In "typed": "<" is Backspace, ">" the Right arrow, "~" a wait just short of the pause and
    // "|" one just past it.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<QStringList>("announced"); // each announcement, in order
    // none expects no announcement; noMatch expects exactly the one noElementMatches gives for the
    // text.
    const auto none = QStringList{};
    const auto noMatch = [](const char* typed) {
        return QStringList{noElementMatches(QLatin1String(typed))};
    };
    // clang-format off
    QTest::addRow("a symbol")                    << "fe"   << "Fe" << none;
    QTest::addRow("a symbol in capitals")        << "FE"   << "Fe" << none;
    QTest::addRow("a one-letter symbol")         << "U"    << "U"  << none;
    QTest::addRow("c: carbon's symbol")          << "c"    << "C"  << none;
    QTest::addRow("ca: calcium's symbol")        << "ca"   << "Ca" << none;
    // Symbols win while one matches ('c', 'ca', 'co'); text no symbol matches goes by name, where
    // calcium comes before californium and copper is reached by 'cop'.
    QTest::addRow("cal: calcium before californium") << "cal" << "Ca" << none;
    QTest::addRow("co: the symbol before copper") << "co"  << "Co" << none;
    QTest::addRow("cop: copper's name")          << "cop"  << "Cu" << none;
    QTest::addRow("the start of a name")         << "iro"  << "Fe" << none;
    QTest::addRow("oxy")                         << "oxy"  << "O"  << none;
    QTest::addRow("a name in any case")          << "SoD"  << "Na" << none;
    QTest::addRow("an atomic number")            << "26"   << "Fe" << none;
    QTest::addRow("92")                          << "92"   << "U"  << none;
    // '2' alone focuses helium, and '26' goes on to iron because each key extends the text while
    // the pause has not passed.
    QTest::addRow("the first digit alone")       << "2"    << "He" << none;
    QTest::addRow("three digits")                << "118"  << "Og" << none;
    QTest::addRow("the focus follows each key")  << "cl"   << "Cl" << none;
    QTest::addRow("a wait short of the pause goes on") << "2~6" << "Fe" << none;
    QTest::addRow("a pause starts anew")         << "fe|u" << "U"  << none;
    // After a pause the text restarts: '26|92' ends on uranium, and 'c|l' names lithium from 'l'
    // alone.
    QTest::addRow("numbers after a pause")       << "26|92" << "U" << none;
    QTest::addRow("a pause, then a name's start") << "c|l" << "Li" << none;
    QTest::addRow("Backspace, then on: copper")  << "cob<p" << "Cu" << none;
    QTest::addRow("Backspace back to a symbol")  << "cop<" << "Co" << none;
    // Backspace shortens the text and moves to what the rest names without a new announcement:
    // 'fex<' goes back to 'fe', '119<' to '11', sodium.
    QTest::addRow("Backspace after naming nothing") << "fex<" << "Fe" << noMatch("fex");
    QTest::addRow("Backspace back to a number")  << "119<" << "Na" << noMatch("119");
    QTest::addRow("Backspace to nothing, then anew") << "fe<<u" << "U" << none;
    QTest::addRow("Backspace with nothing typed") << "<"   << "H"  << none;
    // Backspace after a pause or after a move does nothing, as the text has ended: '11|<' stays on
    // sodium, 'fe><' on cobalt.
    QTest::addRow("Backspace after a pause: the text has ended") << "11|<" << "Na" << none;
    QTest::addRow("a move ends the text")        << "fe>u" << "U"  << none;
    QTest::addRow("the move itself")             << "fe>"  << "Co" << none;
    QTest::addRow("Backspace after a move: nothing") << "fe><" << "Co" << none;
    QTest::addRow("naming nothing: the focus stays") << "fex" << "Fe" << noMatch("fex");
    QTest::addRow("a number past the last")      << "119"  << "Na" << noMatch("119");
    // 'z' reaches zinc, then 'zz' and 'zz1' each name nothing and each is announced.
    QTest::addRow("each key that names nothing is said") << "zz1" << "Zn"
        << QStringList{noElementMatches("zz"), noElementMatches("zz1")};
    QTest::addRow("nothing at all")              << "q"    << "H"  << noMatch("q");
    QTest::addRow("no element 0")                << "0"    << "H"  << noMatch("0");
    // Mixing letters and digits names nothing, so the focus stays on carbon from 'c'.
    QTest::addRow("letters and digits name nothing") << "c1" << "C" << noMatch("c1");
    // clang-format on
}

void TestGridNavigation::typingMovesTheFocusToTheElementNamed()
{
    QFETCH(QString, typed);
    QFETCH(QString, focused);
    QFETCH(QStringList, announced);
    QWidget window;
    // Only the grid's buttons are built, on a bare widget, with no main window around them.
    const std::vector<ControlDeclaration> grid = gridButtonDeclarations();
    const BuiltControls built = buildControls(&window, grid);
    auto* announcement = new Announcement(&window);
    // now is the keyboard's only clock: each key adds 100, so after '~' the clock has moved
    // exactly Pause since the last key, and after '|' Pause + 200.
    qint64 now = 5000;
    {
        // The keyboard keeps its own copy of the buttons: the caller's array may go.
        auto buttons = std::make_unique<std::array<FaceButton*, ElementCount>>();
        for (std::size_t i = 0; i < ElementCount; ++i)
            (*buttons)[i] = built.require<FaceButton>(elementTable()[i].key);
        new GridKeyboard(*buttons, announcement, &window, [&now] { return now; });
        // Nulling every slot here would leave the keyboard with null buttons had it kept this
        // array rather than a copy.
        buttons->fill(nullptr);
    }
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus starts on the table's first entry, which the 'H' rows show is hydrogen, so keys
    // that name nothing leave H focused.
    built.require<FaceButton>(elementTable().front().key)->setFocus();

    QStringList heard;
    for (const QChar key : typed) {
        if (key == QLatin1Char('~') || key == QLatin1Char('|')) {
            now += key == QLatin1Char('~') ? TypedSearch::Pause - 100 : TypedSearch::Pause + 100;
            continue;
        }
        // Blanked before each key, so that a repeated text counts again.
        announcement->announce(QString());
        if (key == QLatin1Char('<'))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        else if (key == QLatin1Char('>'))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        else
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
        // Keys that announce nothing add nothing to heard.
        if (!announcement->text().isEmpty())
            heard << announcement->text();
        now += 100;
    }
    // The focused button's text property is compared with the expected symbol.
    QCOMPARE(QApplication::focusWidget()->property("text").toString(), focused);
    QCOMPARE(heard, announced);
}

void TestGridNavigation::inTheWindowTypingShowsNothingAndOtherKeysKeepTheirMeaning()
{
    test::MainWindowFixture opened;
    QVERIFY(opened.openWindow(test::MainWindowFixture::Until::Active));
    MainWindow& window = opened.window();
    const auto control = [&](const char* name) { return window.clientArea()->findChild<QWidget*>(name); };

    // Typing '92' in the window moves the focus to uranium's button, and the control named Frame1
    // must stay hidden.
    QTest::keyClicks(QApplication::focusWidget(), "92");
    QCOMPARE(QApplication::focusWidget(), control("Command106")); // uranium
    QVERIFY(!control("Frame1")->isVisible());
    // Space shows the element typed; Ctrl and Alt with a letter still reach the menus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(window.clientArea()->findChild<QLabel*>("Lb12")->text(), QStringLiteral("Uranium"));
    // Ctrl+D must still act, showing Picture3 without moving the focus from uranium.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    QVERIFY(control("Picture3")->isVisible());
    QCOMPARE(QApplication::focusWidget(), control("Command106"));
    // Alt+C must open the menu named dgfd; closing it again lets later keys reach the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    auto* changeMenu = window.findChild<QMenu*>("dgfd");
    QTRY_VERIFY(changeMenu->isVisible());
    changeMenu->close();
    QTRY_VERIFY(!changeMenu->isVisible());

    // Text that names nothing leaves the focus and is said through the window's announcement.
    control("Command106")->setFocus();
    QTest::keyClick(control("Command106"), Qt::Key_Right);        // ends "92": the pause may not be over
    QCOMPARE(QApplication::focusWidget(), control("Command105")); // neptunium
    // The window's announcement ends with the whole 'qq', so the second q extended the text rather
    // than starting anew.
    QTest::keyClicks(QApplication::focusWidget(), "qq");
    QCOMPARE(QApplication::focusWidget(), control("Command105"));
    QCOMPARE(window.clientArea()->findChild<Announcement*>()->text(), noElementMatches("qq"));
}

MOLVARA_TEST_MAIN(TestGridNavigation)
#include "tst_grid_navigation.moc"
