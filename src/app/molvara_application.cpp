#include "molvara_application.h"

#include "app/fonts.h"
#include "app/version.h"
#include "ui/fatal_error.h"

#include <QStyleFactory>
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

void MolvaraApplication::reportFatalError(const QString& failure) const
{
    if (m_onFatalError) {
        m_onFatalError(failure);
        return;
    }
    std::fprintf(stderr, "molvara: %s\n", qPrintable(failure));
    std::abort();
}

bool MolvaraApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const FatalError& error) {
        reportFatalError(error.failure());
    } catch (const std::exception& error) {
        reportFatalError(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        reportFatalError(QStringLiteral("an unknown failure in an event handler"));
    }
    return false;
}

} // namespace molvara
