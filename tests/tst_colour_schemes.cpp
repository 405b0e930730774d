// The windows look as designed whatever the desktop's colour scheme and widget style, when the
// program starts under them and when the desktop changes while it runs; the desktop's own parts
// (the menu bar, menus, message boxes and choosers) follow the desktop.
#include "desktop_palettes.h"
#include "main_window_fixture.h"
#include "splash/splash_animation.h"
#include "splash/splash_window.h"
#include "test_support.h"
#include "ui/chooser_dialogs.h"
#include "ui/message_boxes.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

using namespace molvara;

namespace {

using Scheme = test::DesktopScheme;

struct View
{
    QString name;
    QImage image;
};

// The first pixel where two renderings differ, and how many do, or empty where none does.
QString difference(const QImage& designed, const QImage& seen)
{
    if (designed.size() != seen.size())
        return QStringLiteral("%1x%2 pixels, designed %3x%4")
            .arg(seen.width())
            .arg(seen.height())
            .arg(designed.width())
            .arg(designed.height());
    const QImage a = designed.convertToFormat(QImage::Format_RGB32);
    const QImage b = seen.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    QString first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first = QStringLiteral("(%1, %2) %3, designed %4")
                            .arg(x)
                            .arg(y)
                            .arg(test::describe(b.pixelColor(x, y)), test::describe(a.pixelColor(x, y)));
    return count == 0 ? QString() : QStringLiteral("%1 pixels differ, first at %2").arg(count).arg(first);
}

} // namespace

Q_DECLARE_METATYPE(Scheme)

class TestColourSchemes : public QObject, private test::MainWindowFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void windowsLookAsDesigned_data();
    void windowsLookAsDesigned();
    void desktopPartsFollowTheDesktop_data();
    void desktopPartsFollowTheDesktop();

private:
    // Each window and picture as the screen shows it. `change` runs once each window is open,
    // before it is drawn: a desktop changing its scheme while the program runs.
    QList<View> renderWindows(const std::function<void()>& change);
    void applyScheme(Scheme scheme, const QString& style);

    QPalette m_original;
    QList<View> m_designed;
};

void TestColourSchemes::initTestCase()
{
    m_original = QApplication::palette();
    m_designed = renderWindows({});
}

void TestColourSchemes::cleanup()
{
    closeWindow();
    applyScheme(Scheme::Default, QStringLiteral("Fusion"));
}

void TestColourSchemes::applyScheme(Scheme scheme, const QString& style)
{
    // The style first: setting it gives the application its palette anew.
    if (QApplication::style()->name().compare(style, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(style));
    QApplication::setPalette(test::desktopPalette(scheme, m_original));
}

QList<View> TestColourSchemes::renderWindows(const std::function<void()>& change)
{
    QList<View> views;
    {
        SplashWindow splash;
        splash.timer()->stop();
        if (change) {
            change();
            QCoreApplication::processEvents();
        }
        // The first frame: the stored pictures of the opening texts on the splash image.
        views.append({QStringLiteral("splash window's first frame"), splash.grab().toImage()});
        splash.show();
        if (!QTest::qWaitForWindowExposed(&splash))
            return {};
        if (!QTest::qWaitFor([&] { return !splash.textsArePictured(); }))
            return {};
        views.append({QStringLiteral("splash window"), splash.grab().toImage()});
        for (const AnimatedControl& animated : AnimatedControls)
            splash.findChild<QWidget*>(QString::fromUtf8(animated.name))->show();
        splash.grab();
        views.append({QStringLiteral("splash window, loading"), splash.grab().toImage()});
    }

    // The main window too opens as designed before the desktop changes.
    if (change)
        applyScheme(Scheme::Default, QStringLiteral("Fusion"));
    if (!openWindow())
        return {};
    if (change) {
        change();
        QCoreApplication::processEvents();
    }
    const auto shoot = [&](const QString& name) {
        // The first paint of a label that grows to its font's tails is a little shorter.
        m_window->clientArea()->grab();
        views.append({name, m_window->clientArea()->grab().toImage()});
    };
    shoot(QStringLiteral("main window"));
    for (const char* chart : {"sblock", "pblock", "dblock", "fblock"}) {
        runMenuCommand(chart);
        shoot(QStringLiteral("chart %1").arg(QLatin1String(chart)));
    }
    runMenuCommand("gaya");
    shoot(QStringLiteral("About card"));
    control<QPushButton>("Command44")->click();
    shoot(QStringLiteral("information panel"));
    // The colour commands, as the user answers them: the texts and lines take the colours chosen.
    m_choosers.colours = {QColor(0, 0, 128), QColor(255, 128, 0), QColor(200, 0, 200), QColor(0, 255, 255),
                          QColor(255, 0, 0)};
    m_boxes.answers = {MessageBoxes::Answer::Yes, MessageBoxes::Answer::Yes};
    for (const char* command : {"bgcol", "fc", "bco"})
        runMenuCommand(command);
    shoot(QStringLiteral("recoloured"));
    closeWindow();
    return views;
}

void TestColourSchemes::windowsLookAsDesigned_data()
{
    QTest::addColumn<Scheme>("scheme");
    QTest::addColumn<QString>("style");
    QTest::addColumn<bool>("whileRunning");
    const std::pair<const char*, Scheme> schemes[] = {
        {"default", Scheme::Default},
        {"dark", Scheme::Dark},
        {"high-contrast inverse", Scheme::HighContrastInverse},
    };
    for (const auto& [name, scheme] : schemes)
        for (const char* style : {"Fusion", "Windows"})
            for (const bool whileRunning : {false, true})
                QTest::addRow("%s, %s%s", name, style, whileRunning ? ", changed while running" : "")
                    << scheme << QString::fromLatin1(style) << whileRunning;
}

void TestColourSchemes::windowsLookAsDesigned()
{
    QFETCH(Scheme, scheme);
    QFETCH(QString, style);
    QFETCH(bool, whileRunning);
    const auto apply = [&] { applyScheme(scheme, style); };
    if (!whileRunning)
        apply();
    const QList<View> views = renderWindows(whileRunning ? std::function<void()>(apply) : nullptr);
    QCOMPARE(views.size(), m_designed.size());
    for (qsizetype i = 0; i < views.size(); ++i) {
        const QString differs = difference(m_designed[i].image, views[i].image);
        QVERIFY2(differs.isEmpty(), qPrintable(views[i].name + QLatin1String(": ") + differs));
    }
}

void TestColourSchemes::desktopPartsFollowTheDesktop_data()
{
    QTest::addColumn<Scheme>("scheme");
    QTest::addRow("dark") << Scheme::Dark;
    QTest::addRow("high-contrast inverse") << Scheme::HighContrastInverse;
}

// Qt's own dialogs over the main window, as the program opens them, and its menus.
void TestColourSchemes::desktopPartsFollowTheDesktop()
{
    QFETCH(Scheme, scheme);
    applyScheme(scheme, QStringLiteral("Fusion"));
    const QPalette desktop = test::desktopPalette(scheme, m_original);
    QVERIFY(openWindow());
    const auto follows = [&](QWidget* part, const QString& name) {
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText, QPalette::Base,
                                               QPalette::Text, QPalette::Button, QPalette::ButtonText})
            QVERIFY2(part->palette().color(role) == desktop.color(role),
                     qPrintable(QStringLiteral("%1, role %2: %3, the desktop's %4")
                                    .arg(name)
                                    .arg(int(role))
                                    .arg(test::describe(part->palette().color(role)),
                                         test::describe(desktop.color(role)))));
    };

    QMenuBar* bar = m_window->menuBar();
    follows(bar, QStringLiteral("menu bar"));
    // Its empty end shows the ground it is painted on.
    const QImage barPixels = bar->grab().toImage();
    QCOMPARE(test::describe(barPixels.pixelColor(barPixels.width() - 3, 2)),
             test::describe(desktop.color(QPalette::Window)));
    const QList<QMenu*> menus = bar->findChildren<QMenu*>();
    QVERIFY(!menus.isEmpty());
    for (QMenu* menu : menus)
        follows(menu, menu->objectName());

    QPalette seen;
    QtMessageBoxes boxes;
    const test::ModalDialogAnswer<QMessageBox> box([&](QMessageBox* dialog) {
        seen = dialog->palette();
        dialog->reject();
    });
    boxes.askYesNo(m_window.get(), QStringLiteral("Molvara Exit"), QStringLiteral("Do you want to exit?"));
    QVERIFY(box.answered());
    QCOMPARE(seen.color(QPalette::Window), desktop.color(QPalette::Window));
    QCOMPARE(seen.color(QPalette::WindowText), desktop.color(QPalette::WindowText));

    QtChooserDialogs choosers;
    const test::ModalDialogAnswer<QColorDialog> colour([&](QColorDialog* dialog) {
        seen = dialog->palette();
        dialog->reject();
    });
    QCOMPARE(choosers.chooseColour(m_window.get(), Qt::black), std::nullopt);
    QVERIFY(colour.answered());
    QCOMPARE(seen.color(QPalette::Window), desktop.color(QPalette::Window));
    QCOMPARE(seen.color(QPalette::Base), desktop.color(QPalette::Base));

    const test::ModalDialogAnswer<QFileDialog> file([&](QFileDialog* dialog) {
        seen = dialog->palette();
        dialog->reject();
    });
    QCOMPARE(choosers.chooseFile(m_window.get(), QStringLiteral("Pictures (*.jpg)")), std::nullopt);
    QVERIFY(file.answered());
    QCOMPARE(seen.color(QPalette::Window), desktop.color(QPalette::Window));
    QCOMPARE(seen.color(QPalette::Text), desktop.color(QPalette::Text));
}

MOLVARA_TEST_MAIN(TestColourSchemes)
#include "tst_colour_schemes.moc"
