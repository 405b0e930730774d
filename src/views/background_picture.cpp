#include "background_picture.h"

#include "ui/fatal_error.h"
#include "ui/message_boxes.h"
#include "views/common_dialog.h"
#include "views/picture_loader.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace molvara {

QString backgroundPictureFilter()
{
    return QStringLiteral("Picture Files (*.jpg) (*bmp) (*.emf)|*.jpg;*.bmp;*.emf;|");
}

void backgroundPicture(const ChangeCommandContext& context)
{
    context.chooser.setFilter(backgroundPictureFilter());
    context.chooser.ShowOpen();
    // A cancelled chooser keeps the last name, so the last picture is read again.
    const QString fileName = context.chooser.FileName();
    const LoadedPicture picture = loadPicture(fileName);
    if (!picture.ok()) {
        context.boxes.warn(context.clientArea->window(), QStringLiteral("Molvara"),
                           QStringLiteral("Molvara cannot show the picture \"%1\": %2.")
                               .arg(QDir::toNativeSeparators(fileName), picture.failure));
        return;
    }
    if (!context.clientArea->setProperty("backgroundPicture", QPixmap::fromImage(picture.image)))
        throw FatalError(QStringLiteral("the main window takes no background picture"));
}

} // namespace molvara
