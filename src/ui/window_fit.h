#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <functional>

class QScreen;
class QWidget;

namespace molvara {

// Room kept free around a window for what the window manager adds: a title bar above and a thin
// border on the other sides, as the common Linux desktops draw them.
inline constexpr QMargins WindowFrameRoom{2, 40, 2, 2};

// Below this a window would be too small to read; it is not drawn smaller still.
inline constexpr qreal SmallestZoom = 0.25;

// How much smaller than laid out a window must be drawn so that its client area, with a part
// that keeps its size (the main window's menu bar) and room for its frame, fits the available
// area: 1 where it fits as laid out.
qreal zoomToFit(QSize laidOut, QSize keptSize, const QRect& available);

// Where a window of that size goes (its own area, as QWidget::setGeometry takes it, not its
// frame's) so that it stands, with room for its frame, in the middle of the available area.
// Placing the window itself rather than its frame's corner keeps it centred however wide the
// borders the window manager draws turn out to be.
// `frame` is the room kept for the frame.
QRect centredGeometry(QSize window, const QRect& available, const QMargins& frame = WindowFrameRoom);

// The window's area moved as little as it takes to stand, with room for its frame, inside the
// available area; one too large keeps its top-left corner (and its title bar) inside.
QRect keptInside(const QRect& window, const QRect& available);

// The part of the screen a window opens on that windows may take: the screen without the
// desktop's panels.
QRect availableArea(const QWidget& window);

// Keeps a window at the one size its layout and zoom give it: the window manager is told that
// it can be neither resized nor maximised, and a request to maximise it or show it full screen
// is undone. When the window comes to another screen, or its screen's scale or free area
// changes, `refit` runs once the event that told it has been handled, to zoom the window again
// and call fix() with its new size.
class FixedWindowSize : public QObject
{
    Q_OBJECT

public:
    FixedWindowSize(QWidget& window, std::function<void()> refit);

    // Gives the window this size for good, and keeps it whole on its screen.
    void fix(QSize size);
    // Puts the window in the middle of its screen's available area, with room for the frame the
    // window manager drew around the last window that showed one, or else a frame of
    // WindowFrameRoom. Where the frame it then gets turns out otherwise, the window is put in the
    // middle again, once, as it first shows, if it is still where it was put.
    void placeInTheMiddle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchScreen(QScreen* screen);
    void refitLater();
    void placeForItsFrame();

    QWidget& m_window;
    std::function<void()> m_refit;
    QPointer<QScreen> m_screen;
    qreal m_ratio = 0;
    bool m_refitQueued = false;
    // Where placeInTheMiddle put the window, until it first shows.
    QRect m_placed;
};

} // namespace molvara
