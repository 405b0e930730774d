#pragma once

#include "app/molvara_application.h"
#include "desktop_palettes.h"
#include "qtry_conversions.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace molvara::test {

// The colour of one pixel of a widget as it paints itself.
inline QColor pixelOf(QWidget* widget, QPoint point)
{
    return widget->grab().toImage().pixelColor(point);
}

inline QString describe(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

// The processes this test (or another process) has started and not yet reaped.
inline QStringList childProcesses(const QString& process = QStringLiteral("self"))
{
    QStringList children;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(process));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + QStringLiteral("/children")));
        if (file.open(QIODevice::ReadOnly))
            children += QString::fromLatin1(file.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return children;
}

// Acts on the next modal dialog of the given kind as soon as it is open. Whatever modal dialog
// is still open after the deadline is closed, so that a test can never hang on one.
template <typename Dialog> class ModalDialogAnswer
{
public:
    explicit ModalDialogAnswer(std::function<void(Dialog*)> act, int deadlineMs = 5000)
    {
        m_clock.start();
        QObject::connect(&m_poll, &QTimer::timeout, [this, act, deadlineMs] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = qobject_cast<Dialog*>(modal); dialog && !m_done) {
                m_done = true;
                act(dialog);
            } else if (modal && m_clock.elapsed() > deadlineMs) {
                modal->close();
            }
        });
        m_poll.start(20);
    }

    bool answered() const { return m_done; }

private:
    QTimer m_poll;
    QElapsedTimer m_clock;
    bool m_done = false;
};

} // namespace molvara::test

// Like QTEST_MAIN, with the fonts and style the program itself uses. With
// MOLVARA_TEST_DESKTOP=dark the test runs as on a desktop with a dark colour scheme.
#define MOLVARA_TEST_MAIN(TestClass)                                                                         \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        QApplication application(argc, argv);                                                                \
        application.setQuitOnLastWindowClosed(false);                                                        \
        molvara::MolvaraApplication::prepareLook();                                                          \
        if (qEnvironmentVariable("MOLVARA_TEST_DESKTOP") == QLatin1String("dark"))                           \
            QApplication::setPalette(                                                                        \
                molvara::test::desktopPalette(molvara::test::DesktopScheme::Dark, QApplication::palette())); \
        TestClass testObject;                                                                                \
        return QTest::qExec(&testObject, argc, argv);                                                        \
    }
