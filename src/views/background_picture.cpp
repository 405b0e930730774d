#include "background_picture.h"

#include "ui/client_area.h"
#include "ui/message_boxes.h"
#include "views/common_dialog.h"
#include "views/picture_loader.h"

#include <QDir>
#include <QPixmap>

namespace molvara {

QString backgroundPictureFilter()
{
    return QStringLiteral("Picture Files (*.jpg) (*bmp) (*.emf)|*.jpg;*.bmp;*.emf;|");
}

void chooseBackgroundPicture(const ChangeCommandContext& context)
{
    context.chooser.setFilter(backgroundPictureFilter());
    context.chooser.ShowOpen();
    // A cancelled chooser keeps the last name, so the last picture is read again.
    const QString fileName = context.chooser.FileName();
    const LoadedPicture picture = loadPicture(fileName);
    if (!picture.ok()) {
        context.boxes.warn(context.window, QStringLiteral("Molvara"),
                           QStringLiteral("Molvara cannot show the picture \"%1\": %2.")
                               .arg(QDir::toNativeSeparators(fileName), picture.failure));
        return;
    }
    context.targets.window->setBackgroundPicture(QPixmap::fromImage(picture.image));
}

} // namespace molvara
