#include "molvara_application.h"

#include "app/fonts.h"
#include "app/version.h"
#include "ui/fatal_error.h"

#include <QStyleFactory>
#include <QWidget>
#include <cstdio>
#include <exception>

namespace molvara {

MolvaraApplication::MolvaraApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    identify();
    // Every way of ending is explicit; hiding the splash window must not end the program.
    setQuitOnLastWindowClosed(false);
    prepareLook();
}

void MolvaraApplication::identify()
{
    setApplicationName(QStringLiteral("Molvara"));
    setApplicationVersion(QString::fromLatin1(MolvaraVersion));
    // Lets the desktop match the windows to the installed desktop entry and its icon.
    setDesktopFileName(QString::fromLatin1(MolvaraApplicationId));
}

void MolvaraApplication::prepareLook()
{
    installFontSubstitutions();
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
}

void MolvaraApplication::setFatalErrorHandler(FatalErrorHandler handler)
{
    m_onFatalError = std::move(handler);
    m_failed = false;
    m_failedWindows.clear();
}

void MolvaraApplication::fail(const QString& failure)
{
    if (!m_onFatalError || m_failed) {
        std::fprintf(stderr, "molvara: %s\n", qPrintable(failure));
        if (!m_onFatalError)
            std::abort();
        return;
    }
    m_failed = true;
    // Hidden before they are shut off: a failure while hiding is one of the later ones.
    const QWidgetList windows = topLevelWidgets();
    for (QWidget* window : windows)
        window->hide();
    for (QWidget* window : windows)
        m_failedWindows.append(window);
    // Not from inside the failing handler's event: the report's own event loop would run there.
    QMetaObject::invokeMethod(
        this, [this, failure] { m_onFatalError(failure); }, Qt::QueuedConnection);
}

QString MolvaraApplication::currentFailure()
{
    try {
        throw;
    } catch (const FatalError& error) {
        return error.failure();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    } catch (...) {
        return QStringLiteral("an unknown failure in an event handler");
    }
}

bool MolvaraApplication::isInFailedWindow(const QObject* receiver) const
{
    for (const QObject* object = receiver; object; object = object->parent())
        for (const QPointer<QWidget>& window : m_failedWindows)
            if (window == object)
                return true;
    return false;
}

bool MolvaraApplication::notify(QObject* receiver, QEvent* event)
{
    // Timers and queued calls would go on in the hidden windows: a splash window's hand-over
    // could bring the main window back up under the report.
    if (m_failed && isInFailedWindow(receiver))
        return true;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        fail(currentFailure());
    }
    return false;
}

} // namespace molvara
