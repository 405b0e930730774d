/*
 * Checks what assistive technology gets from the main window through QAccessible: the names and
 * descriptions of element buttons, legend swatches and picture panels, the labels that caption the
 * value fields, and the text of the invisible notification after a selection or a menu command. It
 * also checks that keyboard focus reaches the picture being shown. For each test and each data
 * row, init() opens a window through the fixture and cleanup() closes it, so a selection or a
 * shown picture never carries over. Widgets are found by object name with control(), and the
 * notification is looked up again in every test by its Notification role among the client area's
 * children.
 */
#include "catalogue/element_catalogue.h"
#include "main_window_fixture.h"
#include "mainwindow/main_window.h"
#include "periodic_rules.h"
#include "splash/splash_window.h"
#include "test_support.h"
#include "ui/client_area.h"
#include "ui/face_button.h"
#include "ui/picture_panel.h"

#include <QAccessible>
#include <QLabel>
#include <QMenuBar>
#include <QRegularExpression>
#include <memory>

using namespace molvara;

namespace {

// What assistive technology reads of a widget.
QString accessible(QWidget* widget, QAccessible::Text what)
{
    // A null interface gives an empty string, so the comparison that uses it fails instead of
    // crashing.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(what) : QString();
}

} // namespace

// Inherits the fixture privately for openWindow(), closeWindow(), control(), runMenuCommand() and
// m_window; only the functions under private slots are run by QTest.
class TestAccessibility : public QObject, private molvara::test::MainWindowFixture
{
    Q_OBJECT

private slots:
    // Called by QTest before every test function and before every data row of a data-driven one.
    void init();
    void cleanup();

    void elementButtonsSayNameNumberAndFamily();
    void legendSwatchesNameTheirFamily_data();
    void legendSwatchesNameTheirFamily();
    void picturePanelsCarryTheirText_data();
    void picturePanelsCarryTheirText();
    void splashPictureSaysHowToSkipIt();
    void valuesAreLabelledByTheirCaptions_data();
    void valuesAreLabelledByTheirCaptions();
    void aSelectionIsAnnounced();
    void spokenValuesSayWhatTheyMean_data();
    void spokenValuesSayWhatTheyMean();
    void showingAPictureAnnouncesIt_data();
    void showingAPictureAnnouncesIt();
    void theShownPictureIsReachedByTab();

private:
};

void TestAccessibility::init()
{
    // If this fails, QTest skips the test function that would follow.
    QVERIFY(openWindow());
}

void TestAccessibility::cleanup()
{
    closeWindow();
}

// Checks each button in elementTable() against two independent sources: its name against the
// catalogue's atomic name, and its description against a symbol, number and family worked out from
// the cell by the test's periodic rules. Three literal descriptions at the end catch an error that
// both sides share.
void TestAccessibility::elementButtonsSayNameNumberAndFamily()
{
    const ElementCatalogue catalogue;
    // Indexed by the integer value of familyOfCell(), so this list must follow that enumeration's
    // order.
    const char* const families[] = {"alkali metal", "alkaline earth metal", "transition metal",
                                    "other metal",  "other non-metal",      "halogen",
                                    "noble gas",    "lanthanide",           "actinide"};
    for (const ElementEntry& element : elementTable()) {
        QWidget* button = control(element.key);
        const ElementRecord* record = catalogue.RecordForButton(QString::fromUtf8(element.key));
        QCOMPARE(accessible(button, QAccessible::Name), record->field(ElementField::AtomicName));
        // Hydrogen stands with the alkali metals and shares their colour, but is none of them.
        const bool hydrogen = test::atomicNumberOfCell(element.row, element.column) == 1;
        const QString family =
            hydrogen ? QStringLiteral("non-metal, grouped with the alkali metals")
                     : QString::fromUtf8(families[int(test::familyOfCell(element.row, element.column))]);
        // The symbol is trimmed so that any padding in the catalogue field stays out of the
        // expected text.
        const QString description = QStringLiteral("%1, %2, %3")
                                        .arg(record->field(ElementField::Symbol).trimmed())
                                        .arg(test::atomicNumberOfCell(element.row, element.column))
                                        .arg(family);
        QCOMPARE(accessible(button, QAccessible::Description), description);
    }
    QCOMPARE(accessible(control("Command44"), QAccessible::Description),
             QStringLiteral("Co, 27, transition metal"));
    QCOMPARE(accessible(control("Command1"), QAccessible::Description),
             QStringLiteral("H, 1, non-metal, grouped with the alkali metals"));
    QCOMPARE(accessible(control("Command21"), QAccessible::Description),
             QStringLiteral("Li, 3, alkali metal"));
}

void TestAccessibility::legendSwatchesNameTheirFamily_data()
{
    QTest::addColumn<QString>("swatch");
    QTest::addColumn<QString>("family");
    // clang-format off
    QTest::addRow("red")          << "Command83" << "alkali metal";
    // Each row pairs a legend swatch's object name with the family its accessible name must read;
    // the object names do not follow colour order.
    QTest::addRow("maroon")       << "Command94" << "halogen";
    QTest::addRow("blue")         << "Command93" << "transition metal";
    QTest::addRow("teal")         << "Command92" << "other metal";
    QTest::addRow("orange")       << "Command91" << "other non-metal";
    QTest::addRow("green")        << "Command90" << "alkaline earth metal";
    QTest::addRow("bright green") << "Command89" << "noble gas";
    QTest::addRow("yellow")       << "Command87" << "lanthanide";
    QTest::addRow("pink")         << "Command88" << "actinide";
    // clang-format on
}

void TestAccessibility::legendSwatchesNameTheirFamily()
{
    QFETCH(QString, swatch);
    QFETCH(QString, family);
    // qPrintable turns the object name into the char pointer that control() takes.
    QCOMPARE(accessible(control(qPrintable(swatch)), QAccessible::Name), family);
}

void TestAccessibility::picturePanelsCarryTheirText_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("says");
    // clang-format off
    QTest::addRow("s-block") << "Picture1" << "S-BLOCK ELEMENTS" << "1. They are soft metals.";
    QTest::addRow("p-block") << "Picture2" << "P-BLOCK ELEMENTS" << "ns2 np1-6";
    QTest::addRow("d-block") << "Picture3" << "D-BLOCK ELEMENTS" << "5) Most of them are good catalysts.";
    QTest::addRow("f-block") << "Picture4" << "F-BLOCK ELEMENTS" << "(n-2)f1-14";
    QTest::addRow("About")   << "Picture5" << "About Molvara"    << "Designed by";
    // clang-format on
}

// The name must match the heading exactly, but the description only has to contain one sentence.
// The full description is printed when the check fails.
void TestAccessibility::picturePanelsCarryTheirText()
{
    QFETCH(QString, panel);
    QFETCH(QString, name);
    QFETCH(QString, says);
    QWidget* picture = control(qPrintable(panel));
    QCOMPARE(accessible(picture, QAccessible::Name), name);
    QVERIFY2(accessible(picture, QAccessible::Description).contains(says),
             qPrintable(accessible(picture, QAccessible::Description)));
}

void TestAccessibility::splashPictureSaysHowToSkipIt()
{
    // Built directly rather than through the fixture; the skip hint must name both Enter and
    // Escape.
    SplashWindow splash;
    QWidget* picture = splash.picturePanel();
    QCOMPARE(accessible(picture, QAccessible::Name), QStringLiteral("Molvara is starting"));
    QVERIFY(accessible(picture, QAccessible::Description).contains(QStringLiteral("Press Enter to skip")));
    QVERIFY(accessible(picture, QAccessible::Description).contains(QStringLiteral("Escape")));
}

void TestAccessibility::valuesAreLabelledByTheirCaptions_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("caption");
    // clang-format off
    QTest::addRow("atomic number")  << "Lb1"  << "Atomic Number";
    QTest::addRow("melting point")  << "Lb3"  << "Melting point";
    QTest::addRow("density")        << "Lb6"  << QString::fromUtf8("Density, 20\u00B0C");
    QTest::addRow("configuration")  << "Lb10" << "Electron configuration";
    QTest::addRow("inventor")       << "Lb13" << "Inventor";
    // clang-format on
}

void TestAccessibility::valuesAreLabelledByTheirCaptions()
{
    QFETCH(QString, value);
    QFETCH(QString, caption);
    // Gathers the name of every object that relations() reports as a Label for the value field.
    // The caption only has to be among them, and the list is printed, joined by " | ", on failure.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control(qPrintable(value)));
    QStringList labelledBy;
    for (const auto& [other, relation] : face->relations(QAccessible::Label))
        labelledBy << other->text(QAccessible::Name);
    QVERIFY2(labelledBy.contains(caption), qPrintable(labelledBy.join(QLatin1String(" | "))));
}

void TestAccessibility::aSelectionIsAnnounced()
{
    // The offscreen platform passes no accessibility events on (the real-window test hears them
    // over AT-SPI): here, what the notification says after each selection.
    QAccessibleInterface* notification = nullptr;
    // Keeps the last child whose interface has the Notification role; if no child has it, the
    // QVERIFY that follows fails.
    for (QObject* child : m_window->clientArea()->children())
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
            face && face->role() == QAccessible::Notification)
            notification = face;
    QVERIFY(notification);
    // The notification is read aloud but never shown.
    QVERIFY(notification->state().invisible);

    // Clicking cobalt's button, Command44, makes the notification read every panel field as
    // "caption: value.", one after another, in panel order.
    QTest::mouseClick(qobject_cast<QPushButton*>(control("Command44")), Qt::LeftButton);
    QCOMPARE(notification->text(QAccessible::Name),
             QString::fromUtf8(
                 "Cobalt, Co. Atomic Number: 27. Relative Atomic mass: 58.933. Melting point: 1495. "
                 "Boiling point: 2870. Electronegativity (Allred, Rochow): 1.7. Density, 20\u00B0C: "
                 "8.87. Crystal Ionic Radius,A (Principal valential -state: 0.74. Ionisation "
                 "Potential eV (I-Spectra): 7.86. Oxidation states: 1,2. Electron configuration: 3 d7 "
                 "4 s2. Inventor: Anonymous."));
    // A blank value is said, as "-" is, rather than left out: actinium's configuration.
    QTest::mouseClick(qobject_cast<QPushButton*>(control("Command109")), Qt::LeftButton);
    const QString actinium = notification->text(QAccessible::Name);
    QVERIFY2(actinium.startsWith(QStringLiteral("Actinium, Ac. Atomic Number: 89.")), qPrintable(actinium));
    QVERIFY2(actinium.contains(QStringLiteral(". Electron configuration: not known. Inventor: ")),
             qPrintable(actinium));
}

void TestAccessibility::spokenValuesSayWhatTheyMean_data()
{
    // Each row names a button to click, a phrase the announcement must contain, a value label and
    // that label's exact text after the click.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shows"); // in the panel, as it was
    // clang-format off
    QTest::addRow("a value not known") << "Command47" << "Melting point: not known." << "Lb3" << ":  -";
    QTest::addRow("a blank value")     << "Command107" << "Boiling point: not known." << "Lb4" << ":  ";
    QTest::addRow("a blank configuration") << "Command108" << "Electron configuration: not known." << "Lb10" << ":  ";
    // For example, hydrogen's label shows ": 01 " while the announcement says "Atomic Number: 1.",
    // and the label's text must stay unchanged.
    QTest::addRow("hydrogen's number") << "Command1"  << "Hydrogen, H. Atomic Number: 1." << "Lb1" << ": 01 ";
    QTest::addRow("lithium's number")  << "Command21" << "Lithium, Li. Atomic Number: 3." << "Lb1" << ": 03";
    QTest::addRow("lithium's state")   << "Command21" << "Oxidation states: 1." << "Lb9" << ": 01";
    QTest::addRow("a zero kept")       << "Command1"  << "Density, 20\u00B0C: 0.084." << "Lb6" << ": 0.084 ";
    // clang-format on
}

void TestAccessibility::spokenValuesSayWhatTheyMean()
{
    QFETCH(QString, button);
    QFETCH(QString, says);
    QFETCH(QString, label);
    QFETCH(QString, shows);
    // The click selects the element before the notification is looked up, so the text read next
    // belongs to this row's button.
    QTest::mouseClick(qobject_cast<QPushButton*>(control(qPrintable(button))), Qt::LeftButton);
    QAccessibleInterface* notification = nullptr;
    for (QObject* child : m_window->clientArea()->children())
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
            face && face->role() == QAccessible::Notification)
            notification = face;
    QVERIFY(notification);
    const QString announced = notification->text(QAccessible::Name);
    QVERIFY2(announced.contains(says), qPrintable(announced));
    // No value is read as a dash or with a leading zero.
    QVERIFY2(!announced.contains(QRegularExpression(QStringLiteral(": -\\."))), qPrintable(announced));
    // The lookbehind lets a 0 follow a digit or a point, as in 0.084 or 10, but catches a 0 that
    // starts a number, as in 01.
    QVERIFY2(!announced.contains(QRegularExpression(QStringLiteral("(?<![\\d.])0\\d"))),
             qPrintable(announced));
    // What the panel shows is left as it is.
    QCOMPARE(m_window->clientArea()->findChild<QLabel*>(label)->text(), shows);
}

void TestAccessibility::showingAPictureAnnouncesIt_data()
{
    // "begins" is the start of the announcement, made of the heading, ". " and the start of the
    // text; "says" is a phrase found later in that text.
    QTest::addColumn<QString>("command"); // the menu item
    QTest::addColumn<QString>("begins");
    QTest::addColumn<QString>("says");
    // clang-format off
    QTest::addRow("s-block") << "sblock" << "S-BLOCK ELEMENTS. The s-block elements are" << "6. They are good reducing agents.";
    QTest::addRow("p-block") << "pblock" << "P-BLOCK ELEMENTS. The p-block elements are" << "ns2 np1-6";
    QTest::addRow("d-block") << "dblock" << "D-BLOCK ELEMENTS. The d-block elements are" << "1) They form ionic";
    QTest::addRow("f-block") << "fblock" << "F-BLOCK ELEMENTS. The f-block elements are" << "(n-2)f1-14";
    QTest::addRow("About")   << "gaya"   << "About Molvara. "                            << "Designed by";
    // clang-format on
}

void TestAccessibility::showingAPictureAnnouncesIt()
{
    QFETCH(QString, command);
    QFETCH(QString, begins);
    QFETCH(QString, says);
    QAccessibleInterface* notification = nullptr;
    for (QObject* child : m_window->clientArea()->children())
        if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(child);
            face && face->role() == QAccessible::Notification)
            notification = face;
    QVERIFY(notification);
    // Found by object name among the menu bar's descendants; trigger() runs it as a menu click
    // would.
    auto* item = m_window->menuBar()->findChild<QAction*>(command);
    QVERIFY(item);
    item->trigger();
    // Read straight after trigger(), so the command must set the notification text before it
    // returns.
    const QString announced = notification->text(QAccessible::Name);
    QVERIFY2(announced.startsWith(begins), qPrintable(announced));
    QVERIFY2(announced.contains(says), qPrintable(announced));
}

void TestAccessibility::theShownPictureIsReachedByTab()
{
    m_window->activateWindow();
    // Focus and tab keys only act in an active window, so the test stops here if activation fails.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Shows the d-block chart, which is Picture3.
    runMenuCommand("dblock");
    auto* chart = control("Picture3");
    // Grabbed before the chart has focus, as the baseline for the inner ring.
    const QImage unfocused = chart->grab().toImage();
    // Back from hydrogen, the first in the tab order, to the chart that is shown.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), chart);
    QCOMPARE(accessible(chart, QAccessible::Name), QStringLiteral("D-BLOCK ELEMENTS"));
    QVERIFY(accessible(chart, QAccessible::Description)
                .contains(QStringLiteral("5) Most of them are good catalysts.")));
    QVERIFY(QAccessible::queryAccessibleInterface(chart)->state().focused);
    // It shows that it has the focus, all round its edge: a white line outside (on the dark window
    // ground) and a black one inside (on the light picture), where it showed the picture before.
    const QImage focused = chart->grab().toImage();
    const int w = focused.width();
    const int h = focused.height();
    // Each pair holds the middle of one edge and a step of one pixel inwards, in the order top,
    // left, bottom, right. For a 400×300 grab, the top pair checks 200,0 for white and 200,1 for
    // black.
    const std::pair<QPoint, QPoint> sides[] = {{QPoint(w / 2, 0), QPoint(0, 1)},
                                               {QPoint(0, h / 2), QPoint(1, 0)},
                                               {QPoint(w / 2, h - 1), QPoint(0, -1)},
                                               {QPoint(w - 1, h / 2), QPoint(-1, 0)}};
    for (const auto& [edge, inwards] : sides) {
        const QString where = QStringLiteral("%1,%2").arg(edge.x()).arg(edge.y());
        QVERIFY2(focused.pixelColor(edge) == QColor(Qt::white), qPrintable(where));
        QVERIFY2(focused.pixelColor(edge + inwards) == QColor(Qt::black), qPrintable(where));
        // The inner pixel must not have been black before focus, so the black line comes from the
        // focus marker and not from the picture.
        QVERIFY2(unfocused.pixelColor(edge + inwards) != QColor(Qt::black), qPrintable(where));
    }
    // A click does not take the focus, and panels not shown are not reached.
    QTest::keyClick(chart, Qt::Key_Tab);
    // Tab from the chart moves forward to hydrogen, Command1, and the click that follows leaves
    // focus there.
    QCOMPARE(QApplication::focusWidget(), control("Command1"));
    QTest::mouseClick(chart, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), control("Command1"));
}

// Expands to main(), which builds the QApplication with the program's look, switches to the dark
// palette if the environment asks for it, and runs this class's tests.
MOLVARA_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
