#include "main_window_fixture.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menu_table.h"
#include "test_support.h"
#include "ui/client_area.h"
#include "ui/fatal_error.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <memory>

using namespace molvara;
using molvara::test::ScriptedMessageBoxes;

namespace {

// What the left-hand area shows: the one visible picture panel, then "+Frame1" if the
// information panel is up over it.
QString shownIn(QWidget* clientArea)
{
    QStringList shown;
    for (const char* name : {"Picture1", "Picture2", "Picture3", "Picture4", "Picture5", "Frame1"})
        if (clientArea->findChild<QWidget*>(name)->isVisible())
            shown << QString::fromUtf8(name);
    return shown.join(QLatin1Char('+'));
}

} // namespace

class TestMenuBar : public QObject, private molvara::test::MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menusAndItems_data();
    void menusAndItems();
    void shortcutsActWhateverHasTheFocus_data();
    void shortcutsActWhateverHasTheFocus();
    void altOpensTheMenuAndTheLetterPicksTheItem();
    void f10OpensTheFirstMenu();
    void anOpenMenuIsDescribedByItsHighlightedItem();
    void anOpenMenuIsReportedWithItsHighlightedItem();
    void theFocusStaysInTheMenusUntilTheyClose_data();
    void theFocusStaysInTheMenusUntilTheyClose();
    void viewCommands_data();
    void viewCommands();
    void exitAnsweredYesEnds();
    void exitAnsweredNoChangesNothing();
    void itemsAloneHaveHandlers();
    void aCommandThatFailsIsNamedByItsEvent_data();
    void aCommandThatFailsIsNamedByItsEvent();

private:
    int m_ends = 0;
};

void TestMenuBar::init()
{
    m_ends = 0;
    QVERIFY(openWindow(Until::Active));
    connect(m_window.get(), &MainWindow::endRequested, this, [this] { ++m_ends; });
}

void TestMenuBar::cleanup()
{
    closeWindow();
}

void TestMenuBar::menusAndItems_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("menuCaption");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("shortcuts");
    QTest::addRow("Periodic Blocks") << "main"
                                     << "&Periodic Blocks"
                                     << QStringList{"sblock", "pblock", "dblock", "fblock", "sa", "exit"}
                                     << QStringList{"&s-block" + QString(14, ' '),
                                                    "&p-block" + QString(12, ' '),
                                                    "&d-block" + QString(18, ' '),
                                                    "&f-block" + QString(17, ' '),
                                                    "",
                                                    "&Exit"}
                                     << QStringList{"Ctrl+S", "Ctrl+P", "Ctrl+D", "Ctrl+F", "", "Ctrl+E"};
    QTest::addRow("Change") << "dgfd"
                            << "&Change" << QStringList{"Bgpic", "bgcol", "fc", "bco"}
                            << QStringList{"&Background picture..", "&Back Colour", "&Font colour ",
                                           "&Line colour"}
                            << QStringList{"", "Ctrl+C", "Ctrl+A", "Ctrl+L"};
    QTest::addRow("About") << "About"
                           << "&About" << QStringList{"gaya"} << QStringList{"&About us.."}
                           << QStringList{""};
}

void TestMenuBar::menusAndItems()
{
    QFETCH(QString, menu);
    QFETCH(QString, menuCaption);
    QFETCH(QStringList, items);
    QFETCH(QStringList, captions);
    QFETCH(QStringList, shortcuts);
    auto* found = m_window->menuBar()->findChild<QMenu*>(menu);
    QVERIFY(found);
    QCOMPARE(found->title(), menuCaption);

    QStringList names;
    for (QAction* entry : found->actions()) {
        names << entry->objectName();
        const qsizetype i = names.size() - 1;
        QVERIFY(i < captions.size());
        if (entry->isSeparator()) {
            QCOMPARE(captions[i], QString());
            continue;
        }
        QCOMPARE(entry->text(), captions[i]);
        QCOMPARE(entry->shortcut().toString(), shortcuts[i]);
        QVERIFY(entry->isEnabled() && entry->isVisible() && !entry->isChecked());
    }
    QCOMPARE(names, items);
    QVERIFY(m_window->menuBar()->actions().contains(found->menuAction()));
}

void TestMenuBar::shortcutsActWhateverHasTheFocus_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addRow("Ctrl+S s-block") << QKeySequence("Ctrl+S") << "Picture1";
    QTest::addRow("Ctrl+P p-block") << QKeySequence("Ctrl+P") << "Picture2";
    QTest::addRow("Ctrl+D d-block") << QKeySequence("Ctrl+D") << "Picture3";
    QTest::addRow("Ctrl+F f-block") << QKeySequence("Ctrl+F") << "Picture4";
    QTest::addRow("Ctrl+E exit, answered No") << QKeySequence("Ctrl+E") << "question";
    QTest::addRow("Ctrl+C Back Colour") << QKeySequence("Ctrl+C") << "bgcol";
    QTest::addRow("Ctrl+A Font colour") << QKeySequence("Ctrl+A") << "fc";
    QTest::addRow("Ctrl+L Line colour") << QKeySequence("Ctrl+L") << "bco";
}

void TestMenuBar::shortcutsActWhateverHasTheFocus()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, shown);
    QWidget* cobalt = control("Command44");
    cobalt->setFocus();
    QTest::mouseClick(cobalt, Qt::LeftButton); // the information panel up, so a view command shows
    QStringList triggered;
    for (QAction* entry : m_window->menuBar()->findChildren<QAction*>())
        connect(entry, &QAction::triggered, this, [&triggered, entry] { triggered << entry->objectName(); });

    QTest::keySequence(m_window.get(), keys);

    if (shown.startsWith(QLatin1String("Picture"))) {
        QCOMPARE(shownIn(m_window->clientArea()), shown);
    } else if (shown == QLatin1String("question")) {
        QCOMPARE(m_boxes.questions.size(), 1);
        QCOMPARE(m_ends, 0);
    } else {
        QCOMPARE(triggered, QStringList{shown});
    }
    QCOMPARE(QApplication::focusWidget(), cobalt);
}

void TestMenuBar::altOpensTheMenuAndTheLetterPicksTheItem()
{
    control("Command1")->setFocus();
    QTest::keyClick(m_window.get(), Qt::Key_P, Qt::AltModifier);
    auto* menu = m_window->menuBar()->findChild<QMenu*>("main");
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_D);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(shownIn(m_window->clientArea()), QStringLiteral("Picture3"));
}

void TestMenuBar::f10OpensTheFirstMenu()
{
    control("Command44")->setFocus();
    QTest::keyClick(m_window.get(), Qt::Key_F10);
    auto* menu = m_window->menuBar()->findChild<QMenu*>("main");
    QTRY_VERIFY(menu->isVisible());
    // With its first item highlighted, as the access key opens it, and named for screen readers.
    QCOMPARE(menu->activeAction(), menuAction("sblock"));
    QCOMPARE(menu->accessibleName(), QStringLiteral("Periodic Blocks"));
    // The menu works as it does when opened by its access key.
    QTest::keyClick(menu, Qt::Key_F);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(shownIn(m_window->clientArea()), QStringLiteral("Picture4"));
}

void TestMenuBar::anOpenMenuIsDescribedByItsHighlightedItem()
{
    // For screen readers, which are told the open menu is focused: it says which item is lit.
    control("Command44")->setFocus();
    QTest::keyClick(m_window.get(), Qt::Key_F10);
    auto* blocks = m_window->menuBar()->findChild<QMenu*>("main");
    QTRY_COMPARE(blocks->accessibleDescription(), QStringLiteral("s-block"));
    QTest::keyClick(blocks, Qt::Key_Right);
    auto* change = m_window->menuBar()->findChild<QMenu*>("dgfd");
    QTRY_VERIFY(change->isVisible());
    QCOMPARE(change->activeAction(), menuAction("Bgpic"));
    QTRY_COMPARE(change->accessibleDescription(), QStringLiteral("Background picture.."));
    QCOMPARE(change->accessibleName(), QStringLiteral("Change"));
    change->close();
}

// Qt's report of the item a menu highlights as it opens is held back, and the program reports
// the menu, described by that item, in its place, before the event loop turns again: nothing
// else is then focused for a screen reader in between. The report can only be heard in a real
// session (the accessibility test); here, the description it sets shows when it was made. A
// menu opened by the mouse, with nothing highlighted, is reported once it has opened.
void TestMenuBar::anOpenMenuIsReportedWithItsHighlightedItem()
{
    control("Command44")->setFocus();
    auto* blocks = m_window->menuBar()->findChild<QMenu*>("main");
    auto* change = m_window->menuBar()->findChild<QMenu*>("dgfd");
    QTest::keyClick(m_window.get(), Qt::Key_F10);
    QVERIFY(blocks->isVisible());
    QCOMPARE(blocks->accessibleDescription(), QStringLiteral("s-block"));
    QTest::keyClick(blocks, Qt::Key_Right);
    QVERIFY(change->isVisible());
    QCOMPARE(change->accessibleDescription(), QStringLiteral("Background picture.."));
    QTest::keyClick(change, Qt::Key_Escape);
    QTest::keyClick(m_window->menuBar(), Qt::Key_Escape);
    QTRY_VERIFY(!change->isVisible());

    blocks->setAccessibleDescription(QStringLiteral("not reported"));
    QTest::mouseClick(m_window->menuBar(), Qt::LeftButton, {},
                      m_window->menuBar()->actionGeometry(blocks->menuAction()).center());
    QTRY_VERIFY(blocks->isVisible());
    QCOMPARE(blocks->activeAction(), nullptr);
    QTRY_COMPARE(blocks->accessibleDescription(), QString());
    blocks->close();
}

// A screen reader speaks every focus change: while the menus are open and switch, the menu bar
// holds the focus, and closing them, however they close, gives it back to the button that had
// it. (On the offscreen platform Qt hands no focus back between two menus whatever the program
// does: the real-window accessibility test hears that.)
void TestMenuBar::theFocusStaysInTheMenusUntilTheyClose_data()
{
    QTest::addColumn<QList<QKeySequence>>("keys");
    const QKeySequence f10(Qt::Key_F10), right(Qt::Key_Right), left(Qt::Key_Left), escape(Qt::Key_Escape);
    QTest::addRow("F10, Right, Left, Escape twice") << QList{f10, right, left, escape, escape};
    QTest::addRow("Alt+C, Left, Right, Escape twice")
        << QList{QKeySequence(Qt::ALT | Qt::Key_C), left, right, escape, escape};
    QTest::addRow("F10 opens, F10 closes") << QList{f10, f10};
    QTest::addRow("F10, Right, F10") << QList{f10, right, f10};
    QTest::addRow("Alt+C, F10") << QList{QKeySequence(Qt::ALT | Qt::Key_C), f10};
}

void TestMenuBar::theFocusStaysInTheMenusUntilTheyClose()
{
    QFETCH(QList<QKeySequence>, keys);
    QWidget* cobalt = control("Command44");
    cobalt->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), cobalt);
    QList<QWidget*> focused;
    QObject listening;
    connect(qApp, &QApplication::focusChanged, &listening,
            [&focused](QWidget*, QWidget* now) { focused << now; });

    for (const QKeySequence& key : keys) {
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        if (!target)
            target = m_window.get();
        QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
        QCoreApplication::processEvents(); // what Qt and the program queue for after the key
    }

    QTRY_COMPARE(QApplication::focusWidget(), cobalt);
    for (QMenu* menu : m_window->menuBar()->findChildren<QMenu*>())
        QVERIFY2(!menu->isVisible(), qPrintable(menu->objectName()));
    QCOMPARE(m_window->menuBar()->activeAction(), nullptr);
    // A button only at the end, once the menus have closed.
    QVERIFY(!focused.isEmpty());
    QCOMPARE(focused.constLast(), cobalt);
    focused.removeLast();
    for (QWidget* widget : std::as_const(focused))
        QVERIFY2(!qobject_cast<QPushButton*>(widget), qPrintable(widget ? widget->objectName() : QString()));
}

void TestMenuBar::viewCommands_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("after");
    const QStringList starts{"opening", "sblock", "pblock", "dblock", "fblock", "gaya", "element"};
    const std::pair<const char*, const char*> commands[] = {{"sblock", "Picture1"},
                                                            {"pblock", "Picture2"},
                                                            {"dblock", "Picture3"},
                                                            {"fblock", "Picture4"},
                                                            {"gaya", "Picture5"}};
    for (const QString& start : starts)
        for (const auto& [command, panel] : commands)
            QTest::addRow("%s then %s", qPrintable(start), command) << start << command << panel;
}

void TestMenuBar::viewCommands()
{
    QFETCH(QString, before);
    QFETCH(QString, command);
    QFETCH(QString, after);
    QCOMPARE(shownIn(m_window->clientArea()), QStringLiteral("Picture5"));
    if (before == QLatin1String("element")) {
        QTest::mouseClick(qobject_cast<QPushButton*>(control("Command2")), Qt::LeftButton);
        QCOMPARE(shownIn(m_window->clientArea()), QStringLiteral("Picture5+Frame1"));
    } else if (before != QLatin1String("opening")) {
        menuAction(qPrintable(before))->trigger();
    }
    menuAction(qPrintable(command))->trigger();
    QCOMPARE(shownIn(m_window->clientArea()), after);

    // An element click brings the information panel up over the view, leaving it beneath.
    QTest::mouseClick(qobject_cast<QPushButton*>(control("Command44")), Qt::LeftButton);
    QCOMPARE(shownIn(m_window->clientArea()), after + QStringLiteral("+Frame1"));
}

void TestMenuBar::exitAnsweredYesEnds()
{
    m_boxes.answers = {MessageBoxes::Answer::Yes};
    menuAction("exit")->trigger();
    QCOMPARE(m_boxes.questions.size(), 1);
    QCOMPARE(m_boxes.questions[0].title, QStringLiteral("Molvara Exit"));
    QCOMPARE(m_boxes.questions[0].text,
             QStringLiteral("                            Do you want to exit Molvara programme?"
                            "                                "));
    QCOMPARE(m_ends, 1);
}

void TestMenuBar::exitAnsweredNoChangesNothing()
{
    menuAction("dblock")->trigger();
    QTest::mouseClick(qobject_cast<QPushButton*>(control("Command44")), Qt::LeftButton);
    m_window->grab(); // the first paint of the 120-point symbol differs from later ones by a few pixels
    const QImage before = m_window->grab().toImage();
    const QString shownBefore = shownIn(m_window->clientArea());

    m_boxes.answers = {MessageBoxes::Answer::No};
    menuAction("exit")->trigger();

    QCOMPARE(m_boxes.questions.size(), 1);
    QCOMPARE(m_ends, 0);
    QVERIFY(m_window->isVisible());
    QCOMPARE(shownIn(m_window->clientArea()), shownBefore);
    const QImage after = m_window->grab().toImage();
    QRect changed;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    QVERIFY2(changed.isNull(), qPrintable(QStringLiteral("pixels changed in %1,%2 %3x%4")
                                              .arg(changed.x())
                                              .arg(changed.y())
                                              .arg(changed.width())
                                              .arg(changed.height())));
}

// A menu or separator with a handler would never run it; an item without one would crash.
void TestMenuBar::itemsAloneHaveHandlers()
{
    for (const MenuDeclaration& entry : menuTable())
        QVERIFY2((entry.handler != nullptr) == (entry.level == MenuLevel::Item), entry.name);
}

void TestMenuBar::aCommandThatFailsIsNamedByItsEvent_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("event");
    for (const char* item : {"exit", "Bgpic", "bgcol", "fc", "bco"})
        QTest::addRow("%s", item) << item << QString::fromUtf8(item) + QStringLiteral("_Click");
}

// Every dialog fails: what reaches the error report names the event whose handler failed.
void TestMenuBar::aCommandThatFailsIsNamedByItsEvent()
{
    QFETCH(QString, item);
    QFETCH(QString, event);
    m_boxes.failure = QStringLiteral("no box can be shown");
    m_choosers.failure = QStringLiteral("no box can be shown");
    QString failure;
    // The signal itself rather than trigger(): the failure leaves through Qt's event handling in
    // the program, and Qt Gui, built without exceptions, would leave behind what it holds on the
    // way out (its guard of the action), which the leak checker reports.
    try {
        emit menuAction(qPrintable(item))->triggered();
    } catch (const FatalError& error) {
        failure = error.failure();
    }
    QCOMPARE(failure, event + QStringLiteral(": no box can be shown"));
    QCOMPARE(m_ends, 0);
}

MOLVARA_TEST_MAIN(TestMenuBar)
#include "tst_menu_bar.moc"
