/*
 * Drives the main window's background-picture command from start to end. Each test opens the
 * window through the fixture with a picture reader, which is either the built one or a shell
 * script written by the fake-reader helper. It then queues answers for the file and colour
 * choosers and the message boxes, triggers a menu action, and checks the client area's grabbed
 * pixels and the recorded warnings. choosePicture waits until the busy override cursor is gone, so
 * checks made after it see the reader's finished answer. Fixture pictures are BMP files in a
 * temporary folder that lives as long as the test object.
 */
#include "fake_reader.h"
#include "main_window_fixture.h"
#include "mainwindow/main_window.h"
#include "test_support.h"
#include "ui/client_area.h"
#include "views/common_dialog.h"

#include <QAction>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <memory>

using namespace molvara;

namespace {

const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Green(0, 200, 0);

} // namespace

// Inheriting the fixture privately gives every slot direct use of m_window, m_choosers, m_boxes,
// openWindow, closeWindow and menuAction.
class TestBackgroundPicture : public QObject, private molvara::test::MainWindowFixture
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cancelBeforeAnyFileLeavesNoPictureAndNoReport();
    void pictureSitsAtTheTopLeftAtItsOwnSize();
    void backColourChangesOnlyTheUncoveredGround();
    void largerPictureIsCutOffAtTheEdges();
    void cancelReadsTheLastFileAgain();
    void pictureThatCannotBeShownIsNamedAndChangesNothing_data();
    void pictureThatCannotBeShownIsNamedAndChangesNothing();
    void theWindowGoesOnUnderABusyCursorWhileAPictureLoads();
    void aReaderThatCrashesIsAWarning();
    void aReaderThatCannotRunIsAWarning_data();
    void aReaderThatCannotRunIsAWarning();
    void closingTheWindowDuringALoadEndsTheReader();

private:
    // Writing a name that already exists replaces that file, which cancelReadsTheLastFileAgain
    // relies on. qFatal ends the whole run, because no test can go on without its picture.
    QString writePicture(const QString& name, QSize size, const QColor& colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = m_dir.filePath(name);
        if (!image.save(path, "BMP"))
            qFatal("cannot write a fixture");
        return path;
    }
    // Chooses a file (nothing: cancels the chooser) and waits until the reader has answered,
    // which the end of the busy cursor shows; past the window's own deadline for the reader, so
    // that the window speaks first.
    void choosePicture(const std::optional<QString>& file)
    {
        // The chooser answers with this one queued entry; std::nullopt makes it answer as
        // cancelled.
        m_choosers.files = {file};
        menuAction("Bgpic")->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::overrideCursor(), 20000);
    }
    QString fakeReader(const QString& name, const QByteArray& script)
    {
        // Returns the path of a script the helper writes into the temporary folder, for openWindow
        // to use as the reader.
        return test::writeFakeReader(QDir(m_dir.path()), name, script);
    }
    // grab renders the client area together with its child widgets, so pixel coordinates are the
    // client area's own.
    QImage clientPixels() const { return m_window->clientArea()->grab().toImage(); }

    // Made once with the test object, so files stay across tests and data rows, and a fixture
    // written under an existing name overwrites it.
    QTemporaryDir m_dir;
};

void TestBackgroundPicture::init()
{
    // Runs before every test function and every data row, opening the window with the built reader
    // and waiting until it is exposed.
    QVERIFY(openWindow(Until::Exposed, MOLVARA_PICTURE_READER));
}

void TestBackgroundPicture::cleanup()
{
    // Runs after every test and row, including tests that opened the window again with a reader of
    // their own.
    closeWindow();
}

void TestBackgroundPicture::cancelBeforeAnyFileLeavesNoPictureAndNoReport()
{
    // Grabbed before the chooser opens, so the last comparison proves that cancelling repainted
    // nothing.
    const QImage before = clientPixels();
    choosePicture(std::nullopt);
    QCOMPARE(m_choosers.offeredFilters,
             QStringList{"Picture Files (*.jpg) (*bmp) (*.emf) (*.jpg *.bmp *.emf)"});
    QVERIFY(m_window->clientArea()->backgroundPicture().isNull());
    QVERIFY(m_boxes.warnings.isEmpty());
    // With nothing chosen yet, the common dialog holds an empty name, so a cancel has no earlier
    // file to read again.
    QCOMPARE(m_window->chooser()->FileName(), QString());
    QCOMPARE(clientPixels(), before);
}

void TestBackgroundPicture::pictureSitsAtTheTopLeftAtItsOwnSize()
{
    // The edge of the picture is found where this ground colour begins.
    const QColor ground = m_window->clientArea()->backgroundColour();
    choosePicture(writePicture("red.bmp", QSize(100, 50), Red));
    QVERIFY(m_boxes.warnings.isEmpty());
    const QImage pixels = clientPixels();
    // A 100x50 picture covers x 0 to 99 and y 0 to 49. (99,49) is its last pixel; one step right
    // to x 100 or down to y 50 lands on ground.
    QCOMPARE(pixels.pixelColor(0, 0), Red);
    QCOMPARE(pixels.pixelColor(99, 49), Red);
    QCOMPARE(pixels.pixelColor(100, 49), ground);
    QCOMPARE(pixels.pixelColor(99, 50), ground);
    // Labels and lines are painted over the picture, the controls over all.
    choosePicture(writePicture("wide.bmp", QSize(1016, 120), Green));
    const QImage over = clientPixels();
    QCOMPARE(over.pixelColor(440, 72), QColor(255, 255, 0)); // the s-block bracket
    QCOMPARE(over.pixelColor(416, 10), QApplication::palette().color(QPalette::Window)); // the separator
    QCOMPARE(over.pixelColor(428, 100), Red);                                            // hydrogen's face
    QCOMPARE(over.pixelColor(600, 10), Green);
}

void TestBackgroundPicture::backColourChangesOnlyTheUncoveredGround()
{
    choosePicture(writePicture("red.bmp", QSize(100, 50), Red));
    // Blue goes to the colour chooser, and No answers any question the colour command asks.
    m_choosers.colours = {Blue};
    m_boxes.answers = {MessageBoxes::Answer::No};
    m_window->menuBar()->findChild<QAction*>("bgcol")->trigger();
    const QImage pixels = clientPixels();
    // Red stays inside the 100x50 picture. (50,60) lies below the picture and (300,20) to its
    // right, both on ground that takes the new colour.
    QCOMPARE(pixels.pixelColor(50, 25), Red);
    QCOMPARE(pixels.pixelColor(50, 60), Blue);
    QCOMPARE(pixels.pixelColor(300, 20), Blue);
    QVERIFY(!m_window->clientArea()->backgroundPicture().isNull());
}

void TestBackgroundPicture::largerPictureIsCutOffAtTheEdges()
{
    // The grab always has the widget's size; a green bottom-right pixel shows the picture covers
    // the whole area with the excess cut off.
    choosePicture(writePicture("big.bmp", QSize(1600, 1000), Green));
    const QImage pixels = clientPixels();
    QCOMPARE(pixels.size(), m_window->clientArea()->size());
    QCOMPARE(pixels.pixelColor(pixels.width() - 1, pixels.height() - 1), Green);

    // Wider than any screen: the window keeps only what a screen can show of it.
    const QSize largest = m_window->clientArea()->largestShownPicture();
    QVERIFY(largest.width() >= m_window->clientArea()->width());
    // 100 columns wider than the largest kept picture: the kept picture drops those columns but
    // keeps all 100 rows.
    choosePicture(writePicture("wider.bmp", QSize(largest.width() + 100, 100), Blue));
    QCOMPARE(m_window->clientArea()->backgroundPicture().size(), QSize(largest.width(), 100));
    // The client area's rightmost column is still blue, since the kept width is at least the
    // area's width, as checked above.
    QCOMPARE(clientPixels().pixelColor(pixels.width() - 1, 99), Blue);
}

void TestBackgroundPicture::cancelReadsTheLastFileAgain()
{
    // The same path is written twice with different colours, so blue can only come from reading
    // the file again.
    const QString path = writePicture("changing.bmp", QSize(60, 40), Red);
    choosePicture(path);
    QCOMPARE(clientPixels().pixelColor(10, 10), Red);

    writePicture("changing.bmp", QSize(60, 40), Blue);
    // A cancel after a file was chosen: the common dialog still holds path, and the window reads
    // that file anew.
    choosePicture(std::nullopt);
    QCOMPARE(m_window->chooser()->FileName(), path);
    QCOMPARE(clientPixels().pixelColor(10, 10), Blue);

    // Gone meanwhile: the warning names it, and the picture shown stays.
    QVERIFY(QFile::remove(path));
    choosePicture(std::nullopt);
    // Exactly one warning, since the earlier steps in this test produced none.
    QCOMPARE(m_boxes.warnings.size(), 1);
    QVERIFY(m_boxes.warnings[0].text.contains(path));
    QVERIFY(m_boxes.warnings[0].text.contains(QStringLiteral("no such file")));
    QCOMPARE(clientPixels().pixelColor(10, 10), Blue);
    QVERIFY(m_window->isVisible());
}

void TestBackgroundPicture::pictureThatCannotBeShownIsNamedAndChangesNothing_data()
{
    // Absolute names are used as written; a relative name becomes a text file that the test writes
    // into the temporary folder.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    // clang-format off
    QTest::addRow("typed name of no file") << "/nonexistent/picture.jpg" << "no such file";
    QTest::addRow("a folder") << "/tmp" << "not a regular file";
    QTest::addRow("not a picture") << "text.jpg" << "not a picture this program reads";
    // clang-format on
}

void TestBackgroundPicture::pictureThatCannotBeShownIsNamedAndChangesNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    // A relative row turns into a real file whose full path replaces file, so the warning must
    // name that path.
    if (!file.startsWith(QLatin1Char('/'))) {
        QFile text(m_dir.filePath(file));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("no picture here\n");
        file = text.fileName();
    }
    // A shown picture and a changed colour come first, so "changes nothing" covers both the
    // picture and the ground.
    choosePicture(writePicture("shown.bmp", QSize(30, 30), Red));
    m_choosers.colours = {Blue};
    m_window->menuBar()->findChild<QAction*>("bco")->trigger();
    const QImage before = clientPixels();

    choosePicture(file);

    QCOMPARE(m_boxes.warnings.size(), 1);
    QCOMPARE(m_boxes.warnings[0].title, QStringLiteral("Molvara"));
    // When either part is missing, the whole warning text is printed.
    QVERIFY2(m_boxes.warnings[0].text.contains(file) && m_boxes.warnings[0].text.contains(reason),
             qPrintable(m_boxes.warnings[0].text));
    QCOMPARE(clientPixels(), before);
    QVERIFY(m_window->isVisible());
}

void TestBackgroundPicture::theWindowGoesOnUnderABusyCursorWhileAPictureLoads()
{
    const QString picture = writePicture("slow.bmp", QSize(20, 20), Red);
    // A reader that waits until the test lets it go (or ten seconds), then answers as the real
    // one does.
    const QString go = m_dir.filePath("go");
    // Opened again with a script that checks for the go file every 0.01 s, up to 1000 times, and
    // then execs the built reader with the same arguments.
    QVERIFY(openWindow(Until::Exposed,
                       fakeReader("slow-reader", "i=0; while [ ! -e '" + QFile::encodeName(go) +
                                                     "' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i + 1)); "
                                                     "done; exec " MOLVARA_PICTURE_READER " \"$@\"")));
    MainWindow& window = *m_window;
    // ticks grows only while the event loop keeps running during the load.
    int ticks = 0;
    QTimer ticking;
    connect(&ticking, &QTimer::timeout, this, [&] { ++ticks; });
    ticking.start(20);

    m_choosers.files = {picture};
    // Triggered directly rather than through choosePicture, which would block until the cursor
    // clears.
    window.menuBar()->findChild<QAction*>("Bgpic")->trigger();
    // The cursor is busy and no picture is shown yet as soon as the trigger returns, so the
    // trigger does not wait for the reader.
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QVERIFY(window.clientArea()->backgroundPicture().isNull());

    // Events go on while the reader has not answered, and the cursor stays busy meanwhile.
    QTRY_VERIFY_WITH_TIMEOUT(ticks >= 5, 10000);
    QVERIFY(QGuiApplication::overrideCursor());
    QVERIFY(window.clientArea()->backgroundPicture().isNull());
    // Creating the go file ends the script's loop, so the real reader runs and answers.
    QFile goFile(go);
    QVERIFY(goFile.open(QIODevice::WriteOnly));
    goFile.close();

    QTRY_VERIFY_WITH_TIMEOUT(!QGuiApplication::overrideCursor(), 20000);
    QCOMPARE(window.clientArea()->backgroundPicture().pixelColor(5, 5), Red);
    QVERIFY(m_boxes.warnings.isEmpty());
}

void TestBackgroundPicture::aReaderThatCrashesIsAWarning()
{
    // kill -SEGV $$ ends the script's own shell by a signal, and the window reports this as a
    // picture it could not decode.
    QVERIFY(openWindow(Until::Exposed, fakeReader("crashing-reader", "kill -SEGV $$")));
    MainWindow& window = *m_window;
    const QImage before = window.clientArea()->grab().toImage();
    const QString picture = writePicture("any.bmp", QSize(20, 20), Red);

    choosePicture(picture);

    QCOMPARE(m_boxes.warnings.size(), 1);
    // The expected text is compared whole, with the file's path in quotes.
    QCOMPARE(m_boxes.warnings[0].text,
             QStringLiteral("Molvara cannot show the picture \"%1\": the picture could not be decoded.")
                 .arg(picture));
    QCOMPARE(window.clientArea()->grab().toImage(), before);
    QVERIFY(window.isVisible());
}

void TestBackgroundPicture::aReaderThatCannotRunIsAWarning_data()
{
    // Each row names how the working reader gets spoiled and the errno its start should then fail
    // with.
    QTest::addColumn<QString>("becomes");
    QTest::addColumn<int>("error");
    // clang-format off
    QTest::addRow("not executable") << "not executable" << EACCES;
    QTest::addRow("not a program")  << "not a program" << ENOEXEC;
    QTest::addRow("missing")        << "missing" << ENOENT;
    // clang-format on
}

// A reader that ran for one picture and then cannot run: the window keeps its colours and its
// picture, and the warning names the file tried and why it could not run.
void TestBackgroundPicture::aReaderThatCannotRunIsAWarning()
{
    QFETCH(QString, becomes);
    QFETCH(int, error);
    // This script only execs the built reader, so it works for the first picture; later it is
    // spoiled in place at the same path.
    const QString reader = fakeReader("reader", "exec " MOLVARA_PICTURE_READER " \"$@\"");
    QVERIFY(openWindow(Until::Exposed, reader));
    MainWindow& window = *m_window;
    choosePicture(writePicture("shown.bmp", QSize(30, 30), Red));
    m_choosers.colours = {Blue};
    window.menuBar()->findChild<QAction*>("bco")->trigger();
    QVERIFY(m_boxes.warnings.isEmpty());
    const QImage before = window.clientArea()->grab().toImage();
    // Red at (5,5) confirms the first picture loaded through the script.
    QCOMPARE(before.pixelColor(5, 5), Red);

    QFile readerFile(reader);
    if (becomes == "not executable") {
        // Only owner read and write remain, so running the file fails with EACCES.
        QVERIFY(readerFile.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    } else if (becomes == "not a program") {
        // The file is overwritten with content the system does not run as a program, giving
        // ENOEXEC.
        QVERIFY(readerFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        readerFile.write("\x7f"
                         "ELF, and no more than that");
        readerFile.close();
    } else {
        // Removing the file gives ENOENT.
        QVERIFY(readerFile.remove());
    }
    const QString picture = writePicture("other.bmp", QSize(20, 20), Green);
    choosePicture(picture);

    QCOMPARE(m_boxes.warnings.size(), 1);
    QCOMPARE(
        m_boxes.warnings[0].text,
        QStringLiteral("Molvara cannot show the picture \"%1\": cannot run the picture reader \"%2\": %3.")
            .arg(picture, reader, QString::fromLocal8Bit(std::strerror(error))));
    QCOMPARE(window.clientArea()->grab().toImage(), before);
    QVERIFY(window.isVisible());
}

// As when the program quits during a load: the reader goes with the window, at once, without
// Qt's warning about a process still running, and the busy cursor with it.
void TestBackgroundPicture::closingTheWindowDuringALoadEndsTheReader()
{
    // Any warning that mentions QProcess during this test makes it fail.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QProcess")));
    // exec sleep 60 keeps one child process alive far longer than the test runs.
    QVERIFY(openWindow(Until::Exposed, fakeReader("sleeping-reader", "exec sleep 60")));
    m_choosers.files = {writePicture("any.bmp", QSize(20, 20), Red)};
    // Triggered without waiting, so the reader is still running when the window closes.
    menuAction("Bgpic")->trigger();
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(test::childProcesses().size(), 1);

    closeWindow();
    // Checked right after closing with no wait: the reader must already be gone.
    QCOMPARE(test::childProcesses(), QStringList());
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(m_boxes.warnings.isEmpty());
}

MOLVARA_TEST_MAIN(TestBackgroundPicture)
#include "tst_background_picture.moc"
