#pragma once

#include <QImage>
#include <QObject>
#include <span>
#include <vector>

class QWidget;

namespace molvara {

class PicturePanel;

// A label that a window's first frame shows as a stored picture of its text, and the picture
// (null where none is stored or the window is not drawn as laid out).
struct OpeningText
{
    QWidget* label;
    QImage picture;
};

// A window's first frame without its texts. Drawing text loads Qt's whole font database, which
// would hold the first frame up by more than everything else in it; so the frame shows pictures
// of the texts on the picture panel instead, and the labels take over, through a single-shot
// connection, once the panel has been painted and the frame has gone to the screen. Where a
// picture is missing the labels show from the start. Either way finished() comes once.
class OpeningFrame : public QObject
{
    Q_OBJECT

public:
    OpeningFrame(PicturePanel& panel, std::span<const OpeningText> texts, QObject* parent = nullptr);

    // Until the first frame has been painted, or finish() was called.
    bool isOpen() const { return m_open; }
    // Whether the texts are, for now, part of the picture.
    bool textsArePictured() const;

    // The labels take over now (for a window that is to be drawn otherwise than as laid out, or
    // whose labels are to show or hide before the first frame). Does nothing the second time.
    void finish();

signals:
    void finished();

private:
    PicturePanel& m_panel;
    std::vector<QWidget*> m_labels;
    QMetaObject::Connection m_firstPaint;
    bool m_open = true;
};

} // namespace molvara
