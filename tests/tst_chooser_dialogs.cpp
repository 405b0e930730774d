/*
 * Exercises the Qt chooser dialogs with real modal QFileDialog and QColorDialog instances. Each
 * test sets up a ModalDialogAnswer that acts on the dialog once it shows, reaching its widgets by
 * object name. It then calls the chooser, compares the optional it returns and checks that the
 * answer ran. A rejected dialog comes back as std::nullopt. The picture-type test goes through
 * CommonDialog with the background picture filter, to check the type box and the folder listing
 * the user sees.
 */
#include "test_support.h"
#include "ui/chooser_dialogs.h"
#include "views/background_picture.h"
#include "views/common_dialog.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>

using namespace molvara;

class TestChooserDialogs : public QObject
{
    Q_OBJECT

private slots:
    void fileChooserOffersTheFiltersAndGivesTheChosenFile();
    void typedNameOfNoFileReachesTheCaller_data();
    void typedNameOfNoFileReachesTheCaller();
    void pictureTypeIsShownByItsDescriptionAndFiltersByItsPatterns();
    void colourChooserGivesTheConfirmedColourOrNothing();
};

void TestChooserDialogs::fileChooserOffersTheFiltersAndGivesTheChosenFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("chosen.bmp");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // A shown owner for the modal dialogs to belong to.
    QWidget owner;
    owner.show();
    QtChooserDialogs real;
    QStringList offered;
    // Runs when the dialog appears; filling the name box and invoking accept chooses path as a
    // user typing it would.
    const test::ModalDialogAnswer<QFileDialog> choose([&](QFileDialog* dialog) {
        offered = dialog->nameFilters();
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // Two filters joined by ";;" reach the dialog as two separate entries.
    const QString filters = "Pictures (*.jpg *.bmp);;Everything (*)";
    QCOMPARE(real.chooseFile(&owner, filters), std::optional<QString>(path));
    QVERIFY(choose.answered());
    // The extra parentheses keep the braced list's comma from splitting the macro's arguments.
    QCOMPARE(offered, (QStringList{"Pictures (*.jpg *.bmp)", "Everything (*)"}));

    // A second answer for the next dialog: rejecting it gives std::nullopt.
    const test::ModalDialogAnswer<QFileDialog> cancel([](QFileDialog* dialog) { dialog->reject(); });
    QCOMPARE(real.chooseFile(&owner, filters), std::nullopt);
    QVERIFY(cancel.answered());
}

// Typed as the user types it, confirmed with the Open button.
void TestChooserDialogs::typedNameOfNoFileReachesTheCaller_data()
{
    QTest::addColumn<bool>("fullPath");
    QTest::addRow("full path") << true;
    QTest::addRow("name in the folder shown") << false;
}

void TestChooserDialogs::typedNameOfNoFileReachesTheCaller()
{
    QFETCH(bool, fullPath);
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing.jpg");
    QWidget owner;
    owner.show();
    QtChooserDialogs real;
    // Recorded inside the answer: a disabled Open button would mean a name of no file could not be
    // confirmed.
    bool openEnabled = false;
    const test::ModalDialogAnswer<QFileDialog> type([&](QFileDialog* dialog) {
        dialog->setDirectory(dir.path());
        // The second row types only the bare name; the dialog joins it to the folder shown, so
        // both rows expect the full missing path.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(fullPath ? missing : "missing.jpg");
        QPushButton* open = dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Open);
        openEnabled = open->isEnabled();
        open->click();
    });
    const std::optional<QString> chosen = real.chooseFile(&owner, "Pictures (*.jpg *.bmp)");
    QVERIFY(type.answered());
    QVERIFY(openEnabled);
    QCOMPARE(chosen, std::optional<QString>(missing));
}

// The background picture's chooser, through the chooser component, as the program shows it.
void TestChooserDialogs::pictureTypeIsShownByItsDescriptionAndFiltersByItsPatterns()
{
    QTemporaryDir dir;
    // "fbmp": the description's "(*bmp)" is no pattern.
    for (const char* name : {"a.jpg", "b.bmp", "c.emf", "d.png", "e.txt", "fbmp", "G.JPG"}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // Sorted, "G.JPG" comes first because QString compares upper-case letters before lower-case
    // ones.
    const QStringList matching{"G.JPG", "a.jpg", "b.bmp", "c.emf"}; // sorted; case does not matter
    QWidget owner;
    owner.show();
    QtChooserDialogs real;
    // CommonDialog wraps the real choosers, taking the same route as the window.
    CommonDialog chooser(real, &owner);
    chooser.setFilter(backgroundPictureFilter());
    QStringList types;
    QStringList listed;
    const test::ModalDialogAnswer<QFileDialog> look([&](QFileDialog* dialog) {
        const auto* box = dialog->findChild<QComboBox*>("fileTypeCombo");
        for (int i = 0; i < box->count(); ++i)
            types << box->itemText(i);
        dialog->setDirectory(dir.path());
        const auto* view = dialog->findChild<QListView*>("listView");
        // Reads the names the list view shows under its root, which is the folder set just above.
        const auto shown = [&] {
            QStringList names;
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
                names << view->model()->index(row, 0, view->rootIndex()).data().toString();
            names.sort();
            return names;
        };
        // The folder is read in the background; a wrong listing shows in the comparison below.
        (void)QTest::qWaitFor([&] { return shown() == matching; });
        listed = shown();
        dialog->reject();
    });
    // Blocks in the modal dialog until the answer rejects it.
    chooser.ShowOpen();
    QVERIFY(look.answered());
    QCOMPARE(types, QStringList{"Picture Files (*.jpg) (*bmp) (*.emf)"});
    QCOMPARE(listed, matching);
}

void TestChooserDialogs::colourChooserGivesTheConfirmedColourOrNothing()
{
    QWidget owner;
    owner.show();
    QtChooserDialogs real;
    QColor offered;
    const test::ModalDialogAnswer<QColorDialog> confirm([&](QColorDialog* dialog) {
        // The dialog opens showing the colour passed to chooseColour, red here.
        offered = dialog->currentColor();
        dialog->setCurrentColor(Qt::blue);
        dialog->accept();
    });
    // Confirming after setting blue returns blue, not the starting red.
    QCOMPARE(real.chooseColour(&owner, Qt::red), std::optional<QColor>(Qt::blue));
    QVERIFY(confirm.answered());
    QCOMPARE(offered, QColor(Qt::red));

    const test::ModalDialogAnswer<QColorDialog> cancel([](QColorDialog* dialog) { dialog->reject(); });
    QCOMPARE(real.chooseColour(&owner, Qt::red), std::nullopt);
    QVERIFY(cancel.answered());
}

MOLVARA_TEST_MAIN(TestChooserDialogs)
#include "tst_chooser_dialogs.moc"
