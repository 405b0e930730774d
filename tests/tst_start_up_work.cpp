// Guards for the work the program puts off at start-up: what the first frame goes without, and
// labels measured only when they show a text.

#include "artwork/pictures.h"
#include "splash/splash_window.h"
#include "test_support.h"
#include "ui/control_factory.h"
#include "ui/picture_panel.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

using namespace molvara;

class TestStartUpWork : public QObject
{
    Q_OBJECT

private slots:
    void noLabelShowsInTheSplashWindowsFirstFrame();
    void aLabelGrowsToItsTailsWhenItShowsAText_data();
    void aLabelGrowsToItsTailsWhenItShowsAText();
};

// Any label in the first frame would load the font database (fontconfig) before the frame is on
// screen. The texts show once the frame has been painted.
void TestStartUpWork::noLabelShowsInTheSplashWindowsFirstFrame()
{
    SplashWindow splash;
    splash.timer()->stop();
    QStringList paintedLabels;
    QStringList visibleAtFirstFrame;
    bool firstFrame = false;
    const QList<QLabel*> labels = splash.findChildren<QLabel*>();
    QVERIFY(labels.size() >= 3);
    class PaintSpy : public QObject
    {
    public:
        explicit PaintSpy(QStringList& painted) : m_painted(painted) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                m_painted.append(watched->objectName());
            return false;
        }

    private:
        QStringList& m_painted;
    } spy(paintedLabels);
    for (QLabel* label : labels)
        label->installEventFilter(&spy);
    connect(splash.picturePanel(), &PicturePanel::painted, &splash, [&] {
        if (firstFrame)
            return;
        firstFrame = true;
        for (QLabel* label : labels)
            if (label->isVisible())
                visibleAtFirstFrame.append(label->objectName());
    });

    splash.show();
    QTRY_VERIFY(firstFrame);
    QVERIFY2(visibleAtFirstFrame.isEmpty(), qPrintable(visibleAtFirstFrame.join(u' ')));
    QVERIFY2(paintedLabels.isEmpty(), qPrintable(paintedLabels.join(u' ')));
    // The texts were in the frame all the same, as pictures, and their labels take over after it.
    QVERIFY(splash.isOpening() && splash.textsArePictured());
    QTRY_VERIFY(!splash.isOpening());
    for (const SplashOpeningText& text : SplashOpeningTexts)
        QVERIFY2(splash.findChild<QLabel*>(text.label)->isVisible(), text.label);
    QTRY_VERIFY(paintedLabels.contains(QStringLiteral("Label1")));
}

void TestStartUpWork::aLabelGrowsToItsTailsWhenItShowsAText_data()
{
    QTest::addColumn<QString>("shownWith");
    QTest::addColumn<QString>("thenSet");
    QTest::addColumn<bool>("hideFirst");

    QTest::addRow("a text when first shown") << QStringLiteral("Mg") << QString() << false;
    QTest::addRow("blank when first shown, a text set while it shows")
        << QStringLiteral(" ") << QStringLiteral("Mg") << false;
    QTest::addRow("blank when first shown, a text set while hidden")
        << QStringLiteral(" ") << QStringLiteral("Mg") << true;
    QTest::addRow("blank all along") << QStringLiteral(" ") << QString() << false;
}

// A one-line box sized for a shallower font: the tails of "gjpqy" must come inside it once the
// label shows a text, however the text came; a blank label keeps its box.
void TestStartUpWork::aLabelGrowsToItsTailsWhenItShowsAText()
{
    QFETCH(QString, shownWith);
    QFETCH(QString, thenSet);
    QFETCH(bool, hideFirst);

    static constexpr ControlDeclaration Layout[] = {
        {.name = "Symbol", .rect = {0, 0, 6000, 1500}, .font = {"Liberation Serif", 72, false}},
    };
    QWidget window;
    window.resize(600, 400);
    auto* label = buildControls(&window, Layout).require<QLabel>("Symbol");
    const int declared = label->height();
    const QFontMetrics metrics(label->font());
    const int tails = metrics.ascent() + metrics.tightBoundingRect(QStringLiteral("gjpqy")).bottom() + 1;
    QVERIFY2(tails > declared, "the box must be too shallow for the font to show anything");

    label->setText(shownWith);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (!thenSet.isNull()) {
        if (hideFirst)
            label->hide();
        label->setText(thenSet);
        label->show();
    }
    if (label->text().trimmed().isEmpty()) {
        // Painted, and what painting might have queued run: a blank label is never measured.
        window.grab();
        QCoreApplication::processEvents();
        QCOMPARE(label->height(), declared);
        return;
    }
    QTRY_COMPARE(label->height(), tails);
}

MOLVARA_TEST_MAIN(TestStartUpWork)
#include "tst_start_up_work.moc"
