#include "catalogue/element_table.h"
#include "mainwindow/grid_navigation.h"
#include "mainwindow/main_window.h"
#include "mainwindow/periodic_grid.h"
#include "scripted_dialogs.h"
#include "test_support.h"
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
    for (std::size_t i = 0; i < ElementCount; ++i)
        if (QString::fromUtf8(elementTable()[i].caption().data(),
                              qsizetype(elementTable()[i].caption().size())) == symbol)
            return i;
    qFatal("no element %s", qPrintable(symbol));
}

QString symbolOf(std::size_t index)
{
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
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_Space, Qt::NoModifier},
          std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Down, Qt::ShiftModifier},
          std::pair{Qt::Key_Left, Qt::AltModifier}, std::pair{Qt::Key_Up, Qt::ControlModifier}})
        QVERIFY(!gridMoveFor(QKeyEvent(QEvent::KeyPress, key, modifiers)));
}

void TestGridNavigation::inTheWindowArrowsMoveTheFocusAndTabKeepsItsOrder()
{
    test::ScriptedMessageBoxes boxes;
    test::ScriptedChoosers choosers;
    MainWindow window(boxes, choosers);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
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
    QTest::addColumn<QString>("typed"); // "~": a short wait (0.9 s), "|": a pause (1.1 s)
    QTest::addColumn<QString>("focused");
    // clang-format off
    QTest::addRow("a symbol")                    << "fe"   << "Fe";
    QTest::addRow("a symbol in capitals")        << "FE"   << "Fe";
    QTest::addRow("a one-letter symbol")         << "U"    << "U";
    QTest::addRow("c: carbon's symbol")          << "c"    << "C";
    QTest::addRow("ca: calcium's symbol")        << "ca"   << "Ca";
    QTest::addRow("cal: calcium before californium") << "cal" << "Ca";
    QTest::addRow("co: the symbol before copper") << "co"  << "Co";
    QTest::addRow("cop: copper's name")          << "cop"  << "Cu";
    QTest::addRow("the start of a name")         << "iro"  << "Fe";
    QTest::addRow("oxy")                         << "oxy"  << "O";
    QTest::addRow("a name in any case")          << "SoD"  << "Na";
    QTest::addRow("an atomic number")            << "26"   << "Fe";
    QTest::addRow("92")                          << "92"   << "U";
    QTest::addRow("the first digit alone")       << "2"    << "He";
    QTest::addRow("three digits")                << "118"  << "Og";
    QTest::addRow("the focus follows each key")  << "cl"   << "Cl";
    QTest::addRow("a short wait goes on")        << "f~e"  << "Fe";
    QTest::addRow("a pause starts anew")         << "fe|u" << "U";
    QTest::addRow("numbers after a pause")       << "26|92" << "U";
    QTest::addRow("a pause, then a name's start") << "c|l" << "Li";
    QTest::addRow("naming nothing: the focus stays") << "fex" << "Fe";
    QTest::addRow("nothing at all")              << "q"    << "H";
    QTest::addRow("no element 0")                << "0"    << "H";
    QTest::addRow("letters and digits name nothing") << "c1" << "C";
    // clang-format on
}

void TestGridNavigation::typingMovesTheFocusToTheElementNamed()
{
    QFETCH(QString, typed);
    QFETCH(QString, focused);
    QWidget window;
    const std::vector<ControlDeclaration> grid = gridButtonDeclarations();
    const BuiltControls built = buildControls(&window, grid);
    std::array<FaceButton*, ElementCount> buttons{};
    for (std::size_t i = 0; i < ElementCount; ++i)
        buttons[i] = built.require<FaceButton>(elementTable()[i].key);
    qint64 now = 5000;
    new GridKeyboard(buttons, &window, [&now] { return now; });
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    buttons.front()->setFocus();

    for (const QChar key : typed) {
        if (key == QLatin1Char('~') || key == QLatin1Char('|')) {
            now += key == QLatin1Char('~') ? 900 : 1100;
            continue;
        }
        QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
        now += 100;
    }
    QCOMPARE(QApplication::focusWidget()->property("text").toString(), focused);
}

void TestGridNavigation::inTheWindowTypingShowsNothingAndOtherKeysKeepTheirMeaning()
{
    test::ScriptedMessageBoxes boxes;
    test::ScriptedChoosers choosers;
    MainWindow window(boxes, choosers);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const auto control = [&](const char* name) { return window.clientArea()->findChild<QWidget*>(name); };

    QTest::keyClicks(QApplication::focusWidget(), "92");
    QCOMPARE(QApplication::focusWidget(), control("Command106")); // uranium
    QVERIFY(!control("Frame1")->isVisible());
    // Space shows the element typed; Ctrl and Alt with a letter still reach the menus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(window.clientArea()->findChild<QLabel*>("Lb12")->text(), QStringLiteral("Uranium"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::ControlModifier);
    QVERIFY(control("Picture3")->isVisible());
    QCOMPARE(QApplication::focusWidget(), control("Command106"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
    auto* changeMenu = window.findChild<QMenu*>("dgfd");
    QTRY_VERIFY(changeMenu->isVisible());
    changeMenu->close();
}

MOLVARA_TEST_MAIN(TestGridNavigation)
#include "tst_grid_navigation.moc"
