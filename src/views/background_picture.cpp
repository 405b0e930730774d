#include "background_picture.h"

#include "ui/client_area.h"
#include "ui/message_boxes.h"
#include "views/common_dialog.h"
#include "views/picture_loader.h"

#include <QDir>
#include <QGuiApplication>

namespace molvara {

QString backgroundPictureFilter()
{
    return QStringLiteral("Picture Files (*.jpg) (*bmp) (*.emf)|*.jpg;*.bmp;*.emf;|");
}

BackgroundPicture::BackgroundPicture(const ChangeCommandContext& context, QString readerPath, QObject* parent)
    : QObject(parent), m_context(context), m_readerPath(std::move(readerPath))
{
}

BackgroundPicture::~BackgroundPicture()
{
    if (m_loader && m_loader->isLoading())
        QGuiApplication::restoreOverrideCursor();
}

// Made when first needed: most runs never load a picture. A child of the command, so that it
// ends with the window.
PictureLoader& BackgroundPicture::loader()
{
    if (!m_loader) {
        m_loader =
            new PictureLoader(m_readerPath.isEmpty() ? PictureLoader::installedReaderPath() : m_readerPath,
                              PictureLoader::DefaultDeadline, this);
        connect(m_loader, &PictureLoader::loaded, this, &BackgroundPicture::show);
    }
    return *m_loader;
}

void BackgroundPicture::choose()
{
    m_context.chooser.setFilter(backgroundPictureFilter());
    m_context.chooser.ShowOpen();
    // A cancelled chooser keeps the last name, so the last picture is read again.
    m_fileName = m_context.chooser.FileName();
    PictureLoader& reader = loader();
    if (!reader.isLoading())
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    reader.load(m_fileName, m_context.targets.window->largestShownPicture());
}

void BackgroundPicture::show(const LoadedPicture& picture)
{
    QGuiApplication::restoreOverrideCursor();
    if (!picture.ok()) {
        m_context.boxes.warn(m_context.window, QStringLiteral("Molvara"),
                             QStringLiteral("Molvara cannot show the picture \"%1\": %2.")
                                 .arg(QDir::toNativeSeparators(m_fileName), picture.failure));
        return;
    }
    m_context.targets.window->setBackgroundPicture(picture.image);
}

} // namespace molvara
