/*
 * Qt Test suite for the main window's periodic-table grid, labels, lines and focus. Before each
 * test, `init` opens the window through the private `MainWindowFixture` and stores a grab of the
 * client area as first painted; `cleanup` closes it again. The pixel checks read that grab or a
 * fresh one and compare it with `expectedColour`, which maps the family that `test::familyOfCell`
 * gives a grid cell to one of nine colours. `captionFreePoints` chooses the face pixels to read,
 * so that caption text and the focus mark cannot change the result.
 */
#include "catalogue/element_catalogue.h"
#include "main_window_fixture.h"
#include "mainwindow/main_window.h"
#include "periodic_rules.h"
#include "test_support.h"
#include "ui/client_area.h"
#include "ui/colour_value.h"
#include "ui/face_button.h"
#include "ui/line_control.h"

#include <QLabel>
#include <QSet>
#include <memory>

using namespace molvara;
using molvara::test::describe;

namespace {

// The nine family colours. `QColor` `==` compares colour spec and components, so a grabbed pixel
// matches only when its RGB values are exactly these. `Yellow` also serves as the expected colour
// of block labels and bracket lines.
const QColor Red(255, 0, 0);
const QColor Green(0, 192, 0);
const QColor Blue(0, 0, 255);
const QColor Teal(0, 128, 128);
const QColor Orange(255, 128, 0);
const QColor Maroon(128, 0, 0);
const QColor BrightGreen(0, 255, 0);
const QColor Yellow(255, 255, 0);
const QColor Pink(255, 192, 255);

// The family colour of a grid cell, from the rules of the periodic table.
QColor expectedColour(int row, int column)
{
    // `expectedColour` works from the cell's row and column, not from any data held by the button.
    // This keeps the expectation independent of the program's own family table.
    switch (test::familyOfCell(row, column)) {
    case Family::AlkaliMetal:
        return Red;
    case Family::AlkalineEarthMetal:
        return Green;
    case Family::TransitionMetal:
        return Blue;
    case Family::OtherMetal:
        return Teal;
    case Family::OtherNonMetal:
        return Orange;
    case Family::Halogen:
        return Maroon;
    case Family::NobleGas:
        return BrightGreen;
    case Family::Lanthanide:
        return Yellow;
    case Family::Actinide:
        return Pink;
    }
    // Only reached for a family with no case above. The default `QColor` is invalid and equals
    // none of the nine colours, so any pixel check against it fails.
    return {};
}

// Shrinks the button's geometry by the bevel on all four sides. The result is read against a grab
// of the client area, so the button geometry is used as client-area coordinates.
QRect facePixelsOf(const QWidget* button)
{
    return button->geometry().adjusted(FaceButton::BevelWidth, FaceButton::BevelWidth,
                                       -FaceButton::BevelWidth, -FaceButton::BevelWidth);
}

// Points inside the face that no caption or focus mark reaches: above and below the caption.
QList<QPoint> captionFreePoints(const QWidget* button)
{
    // The face is shrunk again by the focus mark width. A 33-pixel button with bevel b and mark m
    // leaves an inner square 33 − 2b − 2m pixels wide.
    const int mark = FaceButton::FocusMarkWidth;
    const QRect face = facePixelsOf(button).adjusted(mark, mark, -mark, -mark);
    // `QRect` corners are inclusive, so `bottomRight` is the last pixel inside the square. The
    // middle point lies one row below the top, above where a centred caption would reach.
    return {face.topLeft(), QPoint(face.center().x(), face.top() + 1), face.bottomRight()};
}

} // namespace

// Private inheritance from the fixture provides `m_window`, `control`, `elementTable` and
// `openWindow` to every slot. Qt Test calls `init` before each test slot and `cleanup` after it.
class TestMainWindow : public QObject, private molvara::test::MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAsItOpens();
    // For each `_data` slot, Qt Test runs the slot of the same name once per row added there.
    void buttonRectangles_data();
    void buttonRectangles();
    void everyButtonShowsItsFamilyColour();
    void familiesHaveTheirSizes();
    void faceStaysExactAfterTabbingOntoAButton();
    void captionsAndToolTipsNameTheElementsRight_data();
    void captionsAndToolTipsNameTheElementsRight();
    void captionsAndToolTipsAreUniqueAndInBoldSerif();
    void placeholdersAreInertMarkers();
    void blockLabels_data();
    void blockLabels();
    void bracketLines_data();
    void bracketLines();
    void labelsAndLinesLieBeneathTheButtons();
    void focusStartsOnHydrogen();

private:
    // The client area as painted right after the window became active. Tests that move the focus
    // take a new grab and compare it with this one.
    QImage m_grab;
};

void TestMainWindow::init()
{
    // If `init` fails, Qt Test skips the test function that follows, so no slot runs against a
    // window that did not open.
    QVERIFY(openWindow(Until::Active));
    m_grab = m_window->clientArea()->grab().toImage();
}

void TestMainWindow::cleanup()
{
    closeWindow();
}

void TestMainWindow::windowAsItOpens()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Molvara"));
    const QList<QSize> iconSizes = m_window->windowIcon().availableSizes();
    // Every one of the seven square sizes must be in the icon; extra sizes are allowed.
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        QVERIFY2(iconSizes.contains(QSize(side, side)),
                 qPrintable(QStringLiteral("no %1 px icon").arg(side)));
    // The grab has these dimensions, 692 rows high, which clips the separator line checked in
    // `bracketLines`.
    QCOMPARE(m_window->clientArea()->size(), QSize(1016, 692));
    QCOMPARE(m_window->clientArea()->backgroundColour(), QApplication::palette().color(QPalette::WindowText));
    // The left-hand panel area opens with the About card alone.
    QVERIFY(control("Picture5")->isVisible());
    for (const char* name : {"Picture1", "Picture2", "Picture3", "Picture4", "Frame1"})
        QVERIFY(!control(name)->isVisible());
}

void TestMainWindow::buttonRectangles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("pixels");
    // clang-format off
    QTest::addRow("H, row 1 column 1") << "Command1" << QRect(424, 96, 33, 33);
    QTest::addRow("He, row 1 column 18") << "Command23" << QRect(968, 96, 33, 33);
    QTest::addRow("Sc, row 4 column 3") << "Command7" << QRect(488, 192, 33, 33);
    QTest::addRow("Pt, row 6 column 10") << "Command61" << QRect(712, 256, 33, 33);
    QTest::addRow("Og, row 7 column 18") << "Command124" << QRect(968, 288, 33, 33);
    // The lanthanide and actinide rows sit apart from the main grid at y 360 and 392. La is at
    // column 4, x = 424 + 3·32 = 520.
    QTest::addRow("La, lanthanide row first") << "Command123" << QRect(520, 360, 33, 33);
    QTest::addRow("Lr, actinide row last") << "Command8" << QRect(968, 392, 33, 33);
    // The placeholders take column 3 of rows 6 and 7, the same x of 488 as Sc.
    QTest::addRow("placeholder row 6") << "Command68" << QRect(488, 256, 33, 33);
    QTest::addRow("placeholder row 7") << "Command52" << QRect(488, 288, 33, 33);
    // clang-format on
}

void TestMainWindow::buttonRectangles()
{
    QFETCH(QString, name);
    QFETCH(QRect, pixels);
    // `findChild` searches recursively. The `QVERIFY` on the next line stops the test before a
    // null pointer is dereferenced.
    auto* button = m_window->clientArea()->findChild<QPushButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->geometry(), pixels);
    QVERIFY(button->isVisible());
}

void TestMainWindow::everyButtonShowsItsFamilyColour()
{
    int checked = 0;
    // Reads three face points for each element button. A failure message names the key, the
    // tooltip and both colours.
    for (const ElementEntry& element : elementTable()) {
        QWidget* button = control(element.key);
        QVERIFY2(button, element.key);
        const QColor expected = expectedColour(element.row, element.column);
        for (const QPoint& point : captionFreePoints(button)) {
            const QColor seen = m_grab.pixelColor(point);
            QVERIFY2(seen == expected,
                     qPrintable(QStringLiteral("%1 (%2) shows %3 at %4,%5, not %6")
                                    .arg(QString::fromUtf8(element.key), button->toolTip(), describe(seen))
                                    .arg(point.x())
                                    .arg(point.y())
                                    .arg(describe(expected))));
        }
        ++checked;
    }
    // Counting guards against an element table that silently shrinks or grows; the grid holds 118
    // elements.
    QCOMPARE(checked, 118);
}

void TestMainWindow::familiesHaveTheirSizes()
{
    // Colours are keyed by `rgb()` because `QColor` has no ordering for `QMap`.
    QMap<QRgb, int> counts;
    for (const ElementEntry& element : elementTable())
        ++counts[expectedColour(element.row, element.column).rgb()];
    // The family sizes add up to 7 + 6 + 38 + 14 + 10 + 6 + 7 + 15 + 15 = 118, matching the
    // element count.
    const QList<std::pair<QColor, int>> expected = {{Red, 7},         {Green, 6},   {Blue, 38},
                                                    {Teal, 14},       {Orange, 10}, {Maroon, 6},
                                                    {BrightGreen, 7}, {Yellow, 15}, {Pink, 15}};
    for (const auto& [colour, count] : expected)
        QCOMPARE(counts.value(colour.rgb()), count);

    // The program's own families agree with the rules cell by cell.
    for (const ElementEntry& element : elementTable()) {
        auto* button = qobject_cast<FaceButton*>(control(element.key));
        QCOMPARE(button->faceColour(), expectedColour(element.row, element.column));
    }
}

void TestMainWindow::faceStaysExactAfterTabbingOntoAButton()
{
    // Focus starts on H (`Command1`). Two Tab presses go through He (`Command23`) to Li
    // (`Command21`).
    QCOMPARE(QApplication::focusWidget(), control("Command1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* focused = QApplication::focusWidget();
    // Tab follows the grid row by row: H, He, then Li.
    QCOMPARE(focused->objectName(), QStringLiteral("Command21"));

    // A new grab, since `m_grab` still shows the window before the focus moved.
    const QImage grab = m_window->clientArea()->grab().toImage();
    for (const char* name : {"Command1", "Command23", "Command21", "Command20"}) {
        QWidget* button = control(name);
        // Linear search of the element table by object name. `entry` stays null only if the name
        // is missing, and the last match wins.
        const ElementEntry* entry = nullptr;
        for (const ElementEntry& e : elementTable())
            if (qstrcmp(e.key, name) == 0)
                entry = &e;
        for (const QPoint& point : captionFreePoints(button))
            QCOMPARE(describe(grab.pixelColor(point)), describe(expectedColour(entry->row, entry->column)));
    }
    // The focused button marks its focus around its caption, so it looks different from before.
    QVERIFY(grab.copy(focused->geometry()) != m_grab.copy(focused->geometry()));
}

void TestMainWindow::captionsAndToolTipsNameTheElementsRight_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    // clang-format off
    QTest::addRow("hydrogen") << "Command1" << "H" << "Hydrogen";
    QTest::addRow("gallium keeps no blank on its caption") << "Command41" << "Ga" << "Gallium";
    QTest::addRow("platinum") << "Command61" << "Pt" << "Platinum";
    QTest::addRow("praseodymium") << "Command121" << "Pr" << "Praseodymium";
    QTest::addRow("gadolinium") << "Command116" << "Gd" << "Gadolinium";
    QTest::addRow("ruthenium") << "Command79" << "Ru" << "Ruthenium";
    QTest::addRow("rhenium") << "Command64" << "Re" << "Rhenium";
    QTest::addRow("dubnium") << "Command50" << "Db" << "Dubnium";
    QTest::addRow("tungsten") << "Command65" << "W" << "Tungsten";
    QTest::addRow("aluminium") << "Command40" << "Al" << "Aluminium";
    QTest::addRow("sulphur, a regional spelling") << "Command32" << "S" << "Sulphur";
    QTest::addRow("cesium, a regional spelling") << "Command16" << "Cs" << "Cesium";
    QTest::addRow("darmstadtium") << "Command132" << "Ds" << "Darmstadtium";
    QTest::addRow("copernicium") << "Command130" << "Cn" << "Copernicium";
    QTest::addRow("nihonium") << "Command129" << "Nh" << "Nihonium";
    QTest::addRow("tennessine") << "Command125" << "Ts" << "Tennessine";
    QTest::addRow("oganesson") << "Command124" << "Og" << "Oganesson";
    QTest::addRow("lawrencium") << "Command8" << "Lr" << "Lawrencium";
    // clang-format on
}

void TestMainWindow::captionsAndToolTipsNameTheElementsRight()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    auto* button = m_window->clientArea()->findChild<QPushButton*>(name);
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->toolTip(), toolTip);
}

void TestMainWindow::captionsAndToolTipsAreUniqueAndInBoldSerif()
{
    QSet<QString> captions;
    QSet<QString> toolTips;
    const ElementCatalogue catalogue;
    for (const ElementEntry& element : elementTable()) {
        auto* button = qobject_cast<QPushButton*>(control(element.key));
        // The caption must be non-empty and carry no leading or trailing blanks, which rules out
        // spaces added for alignment.
        QVERIFY(!button->text().isEmpty() && button->text() == button->text().trimmed());
        // The button and the record it selects name the same element.
        const ElementRecord* record = catalogue.RecordForButton(button->objectName());
        // The record's symbol is trimmed before comparing, so a padded symbol in the catalogue
        // still matches the bare caption.
        QCOMPARE(button->text(), record->field(ElementField::Symbol).trimmed());
        QCOMPARE(button->toolTip(), record->field(ElementField::AtomicName));
        QVERIFY2(!captions.contains(button->text()), qPrintable(button->text()));
        QVERIFY2(!toolTips.contains(button->toolTip()), qPrintable(button->toolTip()));
        captions.insert(button->text());
        toolTips.insert(button->toolTip());

        // `QFontInfo` reports the font actually resolved, so the family check fails if Liberation
        // Serif is not installed and a fallback is used. The point size is read from the requested
        // font instead.
        const QFontInfo font(button->font());
        QCOMPARE(font.family(), QStringLiteral("Liberation Serif"));
        QVERIFY(font.bold());
        QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
        QCOMPARE(button->font().pointSizeF(), 9.75);
        QVERIFY(button->isEnabled());
        QVERIFY(button->focusPolicy() & Qt::TabFocus);
    }
    // Since every caption was checked against the set before insertion, 118 entries means 118
    // distinct symbols.
    QCOMPARE(captions.size(), 118);
}

void TestMainWindow::placeholdersAreInertMarkers()
{
    // Placeholder colours: `Command68` is a pale yellow that is not `Yellow`, and `Command52`
    // shares the actinide `Pink`.
    const std::pair<const char*, QColor> placeholders[] = {{"Command68", QColor(255, 255, 128)},
                                                           {"Command52", Pink}};
    for (const auto& [name, colour] : placeholders) {
        auto* button = qobject_cast<QPushButton*>(control(name));
        QVERIFY(button);
        QVERIFY(!button->isEnabled());
        QVERIFY(button->toolTip().isEmpty());
        // The caption is one space, not empty, which keeps it apart from the element captions
        // checked earlier.
        QCOMPARE(button->text(), QStringLiteral(" "));
        for (const QPoint& point : captionFreePoints(button))
            QCOMPARE(describe(m_grab.pixelColor(point)), describe(colour));

        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&] { ++clicks; });
        // A disabled `QPushButton` emits no `clicked` and takes no focus, so the count stays 0 and
        // focus stays on H.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 0);
        QCOMPARE(QApplication::focusWidget(), control("Command1"));
    }
}

void TestMainWindow::blockLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("pixels");
    // clang-format off
    QTest::addRow("s-block") << "Label12" << "s-block" << QRect(424, 48, 65, 17);
    QTest::addRow("p-block") << "Label13" << "p-block" << QRect(872, 40, 65, 17);
    QTest::addRow("d-block") << "Label14" << "d-block" << QRect(608, 136, 65, 17);
    QTest::addRow("f-block") << "Label15" << "f-block" << QRect(416, 384, 65, 17);
    // clang-format on
}

void TestMainWindow::blockLabels()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, pixels);
    auto* label = m_window->clientArea()->findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->text(), caption);
    QCOMPARE(label->geometry(), pixels);
    QCOMPARE(label->palette().color(QPalette::WindowText), Yellow);
    QVERIFY(label->alignment() & Qt::AlignHCenter);
    QVERIFY(!label->autoFillBackground());
    const QFontInfo font(label->font());
    QCOMPARE(font.family(), QStringLiteral("Liberation Sans"));
    QVERIFY(font.bold());
    QCOMPARE(label->font().pointSizeF(), 8.25);

    // Yellow text is drawn somewhere in the label's box.
    bool yellowSeen = false;
    // Bounds are inclusive because `QRect::bottom` and `right` are the last pixels inside. The
    // scan stops at the first yellow pixel.
    for (int y = pixels.top(); y <= pixels.bottom() && !yellowSeen; ++y)
        for (int x = pixels.left(); x <= pixels.right() && !yellowSeen; ++x)
            yellowSeen = m_grab.pixelColor(x, y) == Yellow;
    QVERIFY(yellowSeen);
}

void TestMainWindow::bracketLines_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("separator");
    // clang-format off
    QTest::addRow("Line3 s bar") << "Line3" << QPoint(424, 72) << QPoint(488, 72) << false;
    QTest::addRow("Line1 s left leg") << "Line1" << QPoint(424, 88) << QPoint(424, 72) << false;
    QTest::addRow("Line2 s right leg") << "Line2" << QPoint(488, 88) << QPoint(488, 72) << false;
    QTest::addRow("Line12 p bar") << "Line12" << QPoint(808, 64) << QPoint(1000, 64) << false;
    QTest::addRow("Line10 p left leg") << "Line10" << QPoint(808, 80) << QPoint(808, 64) << false;
    QTest::addRow("Line11 p right leg") << "Line11" << QPoint(1000, 80) << QPoint(1000, 64) << false;
    QTest::addRow("Line6 d bar") << "Line6" << QPoint(496, 160) << QPoint(800, 160) << false;
    QTest::addRow("Line4 d left leg") << "Line4" << QPoint(496, 176) << QPoint(496, 160) << false;
    QTest::addRow("Line5 d right leg") << "Line5" << QPoint(800, 176) << QPoint(800, 160) << false;
    QTest::addRow("Line9 f upright") << "Line9" << QPoint(488, 416) << QPoint(488, 352) << false;
    QTest::addRow("Line7 f upper arm") << "Line7" << QPoint(488, 352) << QPoint(504, 352) << false;
    QTest::addRow("Line8 f lower arm") << "Line8" << QPoint(488, 416) << QPoint(504, 416) << false;
    // The separator runs to y 704, below the 692-row grab, so only rows 0 to 691 can be checked.
    QTest::addRow("Line13 separator") << "Line13" << QPoint(416, 0) << QPoint(416, 704) << true;
    // clang-format on
}

void TestMainWindow::bracketLines()
{
    QFETCH(QString, name);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(bool, separator);
    auto* line = m_window->clientArea()->findChild<LineControl*>(name);
    QVERIFY(line);
    QCOMPARE(line->from(), from);
    QCOMPARE(line->to(), to);
    // The separator uses the palette's `Window` colour, so against the `WindowText` background it
    // shows as a divider. All other lines are `Yellow`.
    const QColor colour = separator ? QApplication::palette().color(QPalette::Window) : Yellow;
    QCOMPARE(line->lineColour(), colour);

    // Every visible pixel between the ends has the line's colour, and one pixel beside it does not.
    // Both end points included (Qt 6's normalized() would leave them out of a line drawn upwards).
    const QRect span = QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                             QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y())))
                           .intersected(m_grab.rect());
    for (int y = span.top(); y <= span.bottom(); ++y)
        for (int x = span.left(); x <= span.right(); ++x)
            QCOMPARE(describe(m_grab.pixelColor(x, y)), describe(colour));
    // A horizontal span checks one pixel below it, and a vertical one checks one pixel to its
    // right. For `Line3` (424..488, 72) that gives (456, 73); for `Line1` (424, 72..88) it gives
    // (425, 80).
    const QPoint beside = span.width() > 1 ? QPoint(span.center().x(), span.top() + 1)
                                           : QPoint(span.left() + 1, span.center().y());
    QVERIFY(m_grab.pixelColor(beside) != colour);
}

void TestMainWindow::labelsAndLinesLieBeneathTheButtons()
{
    // For widget children, `QObject::children` order follows stacking order, with later ones on
    // top. Every label and line must therefore come before every button.
    const QObjectList children = m_window->clientArea()->children();
    qsizetype highestPainted = -1;
    qsizetype lowestButton = children.size();
    for (qsizetype i = 0; i < children.size(); ++i) {
        if (qobject_cast<QLabel*>(children[i]) || qobject_cast<LineControl*>(children[i]))
            highestPainted = std::max(highestPainted, i);
        else if (qobject_cast<QPushButton*>(children[i]))
            lowestButton = std::min(lowestButton, i);
    }
    // Starting at −1 and `size()`, the first check proves at least one label or line exists. The
    // second proves the stacking order.
    QVERIFY(highestPainted >= 0);
    QVERIFY(highestPainted < lowestButton);
    // None of them reaches under a button, so nothing of theirs is hidden.
    for (QObject* child : children) {
        auto* painted = qobject_cast<QWidget*>(child);
        if (!qobject_cast<QLabel*>(child) && !qobject_cast<LineControl*>(child))
            continue;
        // Stacking alone would allow a label drawn under a button to be hidden. The geometry check
        // proves no label or line overlaps any element button.
        for (const ElementEntry& element : elementTable())
            QVERIFY2(!painted->geometry().intersects(control(element.key)->geometry()),
                     qPrintable(painted->objectName() + QLatin1String(" under ") +
                                QString::fromUtf8(element.key)));
    }
}

void TestMainWindow::focusStartsOnHydrogen()
{
    // Same check as the start of `faceStaysExactAfterTabbingOntoAButton`, kept as a test of its
    // own.
    QCOMPARE(QApplication::focusWidget(), control("Command1"));
}

MOLVARA_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
