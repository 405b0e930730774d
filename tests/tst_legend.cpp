/*
 * Tests the legend frame "Frame2": its caption, geometry, colours and font, each swatch button and
 * label pair given by a data row, and that the swatches are disabled and can't be reached by click
 * or Tab. One window is opened in initTestCase and closed in cleanupTestCase, so every test shares
 * it. A single grab of Frame2, taken at the start, is what the entries rows sample for each
 * swatch's face colour. Colours from the grab are compared through describe applied to both sides.
 */
#include "main_window_fixture.h"
#include "mainwindow/main_window.h"
#include "test_support.h"
#include "ui/client_area.h"
#include "ui/face_button.h"
#include "ui/frame_control.h"

#include <QLabel>
#include <memory>

using namespace molvara;
using molvara::test::describe;

class TestLegend : public QObject, private molvara::test::MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void frameUnderTheGrid();
    void entries_data();
    void entries();
    void swatchesAreInert();

private:
    // Frame-local image, so swatch geometry, which is relative to Frame2, indexes it directly.
    QImage m_frameGrab;
};

void TestLegend::initTestCase()
{
    QVERIFY(openWindow());
    // Grabbed before any test runs, so every entries row samples the frame exactly as it first
    // appeared.
    m_frameGrab = m_window->clientArea()->findChild<QWidget*>("Frame2")->grab().toImage();
}

void TestLegend::cleanupTestCase()
{
    closeWindow();
}

void TestLegend::frameUnderTheGrid()
{
    auto* frame = m_window->clientArea()->findChild<FrameControl*>("Frame2");
    QVERIFY(frame);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->title(), QStringLiteral("Key wards"));
    QCOMPARE(frame->geometry(), QRect(472, 448, 521, 169));
    QCOMPARE(frame->captionColour(), QColor(0, 255, 0));
    // The legend's ground uses the ButtonText role, where the information panel uses WindowText.
    QCOMPARE(frame->backgroundColour(), QApplication::palette().color(QPalette::ButtonText));
    QCOMPARE(QFontInfo(frame->font()).family(), QStringLiteral("Liberation Sans"));
    QVERIFY(frame->font().bold());
}

void TestLegend::entries_data()
{
    QTest::addColumn<QString>("swatch");
    QTest::addColumn<QPoint>("swatchAt");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QRect>("labelPixels");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    // clang-format off
    QTest::addRow("alkali metals") << "Command83" << QPoint(40, 64) << QColor(255, 0, 0) << "Ls1" << QRect(120, 64, 145, 17) << "Alkali Metals   " << "Alkali Metals ";
    QTest::addRow("halogens") << "Command94" << QPoint(40, 80) << QColor(128, 0, 0) << "Ls2" << QRect(120, 80, 145, 17) << "Halogens" << "Halogens";
    QTest::addRow("transition metals") << "Command93" << QPoint(40, 96) << QColor(0, 0, 255) << "Ls3" << QRect(120, 96, 169, 17) << "Transition Metals  " << "Transition Metals  ";
    QTest::addRow("other metals") << "Command92" << QPoint(40, 112) << QColor(0, 128, 128) << "Ls5" << QRect(120, 112, 145, 17) << "Other Metals" << "Other Metals";
    QTest::addRow("other non-metals, no tool tip") << "Command91" << QPoint(40, 128) << QColor(255, 128, 0) << "Ls4" << QRect(120, 128, 169, 17) << "Other Non-Metals" << "";
    QTest::addRow("alkaline earth metals") << "Command90" << QPoint(280, 64) << QColor(0, 192, 0) << "Ls6" << QRect(360, 64, 177, 17) << "Alkaline Earth Metals " << "Alkaline Earth Metals ";
    QTest::addRow("noble gases") << "Command89" << QPoint(280, 80) << QColor(0, 255, 0) << "Ls7" << QRect(360, 80, 161, 17) << "Noble gases" << "Noble gases";
    QTest::addRow("lanthanides") << "Command87" << QPoint(280, 96) << QColor(255, 255, 0) << "Ls8" << QRect(360, 96, 177, 17) << "Lanthanides series" << "Lanthanides series";
    QTest::addRow("actinides") << "Command88" << QPoint(280, 112) << QColor(255, 192, 255) << "Ls9" << QRect(360, 112, 161, 17) << "Actinides series   " << "Actinides series   ";
    // clang-format on
}

void TestLegend::entries()
{
    QFETCH(QString, swatch);
    QFETCH(QPoint, swatchAt);
    QFETCH(QColor, colour);
    QFETCH(QString, label);
    QFETCH(QRect, labelPixels);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    QWidget* frame = m_window->clientArea()->findChild<QWidget*>("Frame2");

    auto* button = frame->findChild<FaceButton*>(swatch);
    QVERIFY(button);
    // Every swatch is 57 by 13 pixels at its row's position.
    QCOMPARE(button->geometry(), QRect(swatchAt, QSize(57, 13)));
    // The button holds a single space and no tool tip; the family name and tool tip are on the
    // label beside it.
    QCOMPARE(button->text(), QStringLiteral(" "));
    QVERIFY(button->toolTip().isEmpty());
    // The grab of the frame shows the family colour on the swatch's face.
    const QRect face = button->geometry().adjusted(FaceButton::BevelWidth, FaceButton::BevelWidth,
                                                   -FaceButton::BevelWidth, -FaceButton::BevelWidth);
    for (const QPoint& point : {face.topLeft(), face.center(), face.bottomRight()})
        QCOMPARE(describe(m_frameGrab.pixelColor(point)), describe(colour));

    auto* name = frame->findChild<QLabel*>(label);
    QVERIFY(name);
    QCOMPARE(name->geometry(), labelPixels);
    QCOMPARE(name->text(), caption);
    QCOMPARE(name->toolTip(), toolTip);
    // Every legend label is yellow, left aligned, bold, and has no filled background.
    QCOMPARE(name->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    QVERIFY(!name->autoFillBackground());
    QVERIFY(!(name->alignment() & Qt::AlignHCenter));
    QCOMPARE(QFontInfo(name->font()).family(), QStringLiteral("Liberation Sans"));
    QVERIFY(name->font().bold());
}

void TestLegend::swatchesAreInert()
{
    // The focus before any click, which clicking a swatch must not change.
    QWidget* focus = QApplication::focusWidget();
    for (FaceButton* swatch :
         m_window->clientArea()->findChild<QWidget*>("Frame2")->findChildren<FaceButton*>()) {
        // Disabled, so the click below must not emit clicked.
        QVERIFY(!swatch->isEnabled());
        int clicks = 0;
        connect(swatch, &QPushButton::clicked, this, [&] { ++clicks; });
        QTest::mouseClick(swatch, Qt::LeftButton);
        QCOMPARE(clicks, 0);
        QCOMPARE(QApplication::focusWidget(), focus);
    }
    // Tab never lands on a swatch.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    for (int i = 0; i < 130; ++i) {
        // Each press goes to whatever widget has focus now, walking the focus chain one step at a
        // time across all 130 presses.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget()->parentWidget()->objectName() != QLatin1String("Frame2"));
    }
}

MOLVARA_TEST_MAIN(TestLegend)
#include "tst_legend.moc"
