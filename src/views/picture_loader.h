#pragma once

#include "decoding/decoded_picture_wire.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>

class QProcess;

namespace molvara {

// A picture read from a file, or the reason it could not be.
struct LoadedPicture
{
    QImage image;    // null for the empty file name: no picture at all
    QString failure; // empty when the picture was read

    bool ok() const { return failure.isEmpty(); }
};

// Reads picture files without decoding anything in this process: each file is opened here,
// checked, and handed to a picture reader process (molvara-picture-reader) that decodes it under
// limits of memory and time. A reader that cannot be run, crashes, runs out of memory or misses
// its deadline becomes a failure reason, and the event loop runs on meanwhile.
class PictureLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds DefaultDeadline{10'000};
    // How long the loader's end may wait for a killed reader to be gone.
    static constexpr std::chrono::milliseconds ReaderEndBound{1'000};
    // More than this on its standard error, and a reader is stopped: it has gone wrong.
    static constexpr qint64 ReaderErrorCap = 64 * 1024;
    // The end of what a reader wrote there, repeated on the window's own standard error.
    static constexpr qsizetype ReaderErrorTail = 2 * 1024;

    explicit PictureLoader(QString readerPath, std::chrono::milliseconds deadline = DefaultDeadline,
                           QObject* parent = nullptr);
    ~PictureLoader() override;

    // The reader beside the program, or else where it is installed (libexec).
    static QString installedReaderPath();
    static QString readerPathFor(const QString& programFolder);

    // Starts reading the file; `loaded` follows, always from the event loop. A load still running
    // is abandoned: its reader is killed and only the newest file's result is delivered. A reader
    // that cannot be run is a failure of this picture, which names the reader and the reason.
    // With a valid `shown` size only the picture's top-left part of that size is read back: no
    // more of it can be seen.
    void load(const QString& fileName, QSize shown = {});
    // Abandons the load running, if any; nothing is delivered for it.
    void cancel();
    bool isLoading() const { return m_loading; }

signals:
    void loaded(const LoadedPicture& picture);

private:
    void startReader(int fileDescriptor, QSize shown);
    void readOutput();
    void readErrors();
    void reportErrors();
    bool takeHeader();
    bool fromAnotherBuild() const;
    void rejectOutput();
    void readerFinished(int exitCode, bool crashed);
    LoadedPicture result(int exitCode, bool crashed) const;
    void deadlinePassed();
    void finish(const LoadedPicture& picture);
    void finishLater(const LoadedPicture& picture);
    void stopReader();

    QString m_readerPath;
    QProcess* m_reader = nullptr;
    QList<QPointer<QProcess>> m_stoppedReaders; // killed, not yet ended
    QTimer m_deadline;
    bool m_loading = false;
    bool m_timedOut = false;
    bool m_outputBroken = false;
    bool m_errorsFlooded = false;
    quint64 m_request = 0;
    QSize m_shown;
    qint64 m_errorBytes = 0;
    QByteArray m_errorTail;
    DecodedPictureHeader m_header;
    qsizetype m_headerBytes = 0;
    PixelRows m_rows; // the picture, as it arrives
    qint64 m_pixelBytes = 0;
    DecodedPictureEnd m_end;
    qsizetype m_endBytes = 0;
};

} // namespace molvara
