/*
 * Checks what QtMessageBoxes shows by letting a real QMessageBox open and answering it from inside
 * its modal loop. Each test gives test::ModalDialogAnswer a callback that copies what the open box
 * showed into a SeenBox and then presses a key to close it. The assertions run only after the call
 * returns, on that copy. The last test checks the spaces paddedQuestion adds around a question.
 */
#include "test_support.h"
#include "ui/message_boxes.h"

#include <QMessageBox>
#include <QPushButton>

using namespace molvara;

namespace {

// What a real box showed while it was open.
struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool modal = false;
};

// The default button is turned into its StandardButton value, or into NoButton when the box has no
// default, so it compares against enum values.
SeenBox seen(const QMessageBox* box)
{
    return {box->windowTitle(),
            box->text(),
            box->icon(),
            box->standardButtons(),
            box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton,
            box->isModal()};
}

} // namespace

// Needed so that Qt::Key can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Qt::Key)

class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void questionsAreWarningsWithYesTheDefault_data();
    void questionsAreWarningsWithYesTheDefault();
    void warningAndFailureReport_data();
    void warningAndFailureReport();
    void questionsArePadded();
};

void TestMessageBoxes::questionsAreWarningsWithYesTheDefault_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<MessageBoxes::Answer>("answer");
    QTest::addRow("Enter takes the default, Yes") << Qt::Key_Return << MessageBoxes::Answer::Yes;
    QTest::addRow("Escape answers No") << Qt::Key_Escape << MessageBoxes::Answer::No;
    QTest::addRow("N answers No") << Qt::Key_N << MessageBoxes::Answer::No;
}

void TestMessageBoxes::questionsAreWarningsWithYesTheDefault()
{
    QFETCH(Qt::Key, key);
    QFETCH(MessageBoxes::Answer, answer);
    QWidget owner;
    // The question is given a shown owner widget; the warning below is given a null parent, and
    // reportFailure is given none.
    owner.show();
    QtMessageBoxes boxes;
    SeenBox box;
    // Runs while the box is open. The copy is made before the key closes it, because the checks
    // can only run after askYesNo returns.
    const test::ModalDialogAnswer<QMessageBox> answerer([&](QMessageBox* open) {
        box = seen(open);
        // Only N is sent with Alt held; Return and Escape are sent with no modifier.
        QTest::keyClick(open, key, key == Qt::Key_N ? Qt::AltModifier : Qt::NoModifier);
    });

    QCOMPARE(boxes.askYesNo(&owner, "Molvara Exit", "Leave?"), answer);
    // Fails if the callback never ran, which would otherwise leave box at its default values.
    QVERIFY(answerer.answered());
    QCOMPARE(box.title, QStringLiteral("Molvara Exit"));
    QCOMPARE(box.text, QStringLiteral("Leave?"));
    QCOMPARE(box.icon, QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(box.defaultButton, QMessageBox::Yes);
    QVERIFY(box.modal);
}

void TestMessageBoxes::warningAndFailureReport_data()
{
    QTest::addColumn<bool>("failure");
    QTest::addRow("warning") << false;
    QTest::addRow("failure report") << true;
}

void TestMessageBoxes::warningAndFailureReport()
{
    QFETCH(bool, failure);
    QtMessageBoxes boxes;
    SeenBox box;
    const test::ModalDialogAnswer<QMessageBox> answerer([&](QMessageBox* open) {
        box = seen(open);
        QTest::keyClick(open, Qt::Key_Return);
    });
    // Both calls use the same title; only the text and the icon checked below tell the two rows
    // apart.
    if (failure)
        boxes.reportFailure("Molvara", "cannot go on");
    else
        boxes.warn(nullptr, "Molvara", "cannot show that");

    QVERIFY(answerer.answered());
    QCOMPARE(box.title, QStringLiteral("Molvara"));
    QCOMPARE(box.text, failure ? QStringLiteral("cannot go on") : QStringLiteral("cannot show that"));
    QCOMPARE(box.icon, failure ? QMessageBox::Critical : QMessageBox::Warning);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void TestMessageBoxes::questionsArePadded()
{
    // Worked example: "Quit?" becomes 28 spaces, its five characters, then 32 spaces, 65
    // characters in all.
    QCOMPARE(paddedQuestion("Quit?"), QString(28, ' ') + "Quit?" + QString(32, ' '));
}

MOLVARA_TEST_MAIN(TestMessageBoxes)
#include "tst_message_boxes.moc"
