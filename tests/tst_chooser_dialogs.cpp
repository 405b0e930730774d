#include "test_support.h"
#include "ui/chooser_dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace molvara;

class TestChooserDialogs : public QObject
{
    Q_OBJECT

private slots:
    void fileChooserOffersTheFiltersAndGivesTheChosenFile();
    void colourChooserGivesTheConfirmedColourOrNothing();
};

void TestChooserDialogs::fileChooserOffersTheFiltersAndGivesTheChosenFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("chosen.bmp");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QWidget owner;
    owner.show();
    QtChooserDialogs real;
    QStringList offered;
    const test::ModalDialogAnswer<QFileDialog> choose([&](QFileDialog* dialog) {
        offered = dialog->nameFilters();
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const QString filters = "Pictures (*.jpg *.bmp);;Everything (*)";
    QCOMPARE(real.chooseFile(&owner, filters), std::optional<QString>(path));
    QVERIFY(choose.answered());
    QCOMPARE(offered, (QStringList{"Pictures (*.jpg *.bmp)", "Everything (*)"}));

    const test::ModalDialogAnswer<QFileDialog> cancel([](QFileDialog* dialog) { dialog->reject(); });
    QCOMPARE(real.chooseFile(&owner, filters), std::nullopt);
    QVERIFY(cancel.answered());
}

void TestChooserDialogs::colourChooserGivesTheConfirmedColourOrNothing()
{
    QWidget owner;
    owner.show();
    QtChooserDialogs real;
    QColor offered;
    const test::ModalDialogAnswer<QColorDialog> confirm([&](QColorDialog* dialog) {
        offered = dialog->currentColor();
        dialog->setCurrentColor(Qt::blue);
        dialog->accept();
    });
    QCOMPARE(real.chooseColour(&owner, Qt::red), std::optional<QColor>(Qt::blue));
    QVERIFY(confirm.answered());
    QCOMPARE(offered, QColor(Qt::red));

    const test::ModalDialogAnswer<QColorDialog> cancel([](QColorDialog* dialog) { dialog->reject(); });
    QCOMPARE(real.chooseColour(&owner, Qt::red), std::nullopt);
    QVERIFY(cancel.answered());
}

MOLVARA_TEST_MAIN(TestChooserDialogs)
#include "tst_chooser_dialogs.moc"
