#pragma once

#include "views/change_command_context.h"

#include <QObject>
#include <QString>

namespace molvara {

struct LoadedPicture;
class PictureLoader;

// The file types the chooser offers, as pairs of description and patterns.
QString backgroundPictureFilter();

// The Background picture command: lets the user choose a picture file and makes it the window's
// background picture. The file is read by a reader process while the window goes on, under a
// busy cursor; choosing again meanwhile replaces the file being read. A file that cannot be
// shown is named in a warning, and the window keeps what it had.
class BackgroundPicture : public QObject
{
    Q_OBJECT

public:
    // An empty reader path: the reader installed with the program.
    BackgroundPicture(const ChangeCommandContext& context, QString readerPath, QObject* parent);
    ~BackgroundPicture() override;

    void choose();

private:
    PictureLoader& loader();
    void show(const LoadedPicture& picture);

    ChangeCommandContext m_context;
    QString m_readerPath;
    PictureLoader* m_loader = nullptr;
    QString m_fileName; // the file being read
};

} // namespace molvara
