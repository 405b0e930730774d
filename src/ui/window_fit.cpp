#include "window_fit.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace molvara {

qreal zoomToFit(QSize laidOut, QSize keptSize, const QRect& available)
{
    // No screen known: as laid out.
    if (available.isEmpty())
        return 1.0;
    const qreal width =
        qreal(available.width() - WindowFrameRoom.left() - WindowFrameRoom.right() - keptSize.width()) /
        laidOut.width();
    const qreal height =
        qreal(available.height() - WindowFrameRoom.top() - WindowFrameRoom.bottom() - keptSize.height()) /
        laidOut.height();
    return std::clamp(std::min(width, height), SmallestZoom, 1.0);
}

QRect centredGeometry(QSize window, const QRect& available, const QMargins& frame)
{
    const QSize framed = window.grownBy(frame);
    const QPoint corner =
        available.topLeft() + QPoint((available.width() - framed.width()) / 2 + frame.left(),
                                     (available.height() - framed.height()) / 2 + frame.top());
    // A window too large even at the smallest zoom keeps its title bar on the screen.
    return QRect(QPoint(std::max(corner.x(), available.left() + frame.left()),
                        std::max(corner.y(), available.top() + frame.top())),
                 window);
}

QRect keptInside(const QRect& window, const QRect& available)
{
    const QRect room = available.marginsRemoved(WindowFrameRoom);
    QRect kept = window;
    kept.moveRight(std::min(kept.right(), room.right()));
    kept.moveBottom(std::min(kept.bottom(), room.bottom()));
    kept.moveLeft(std::max(kept.left(), room.left()));
    kept.moveTop(std::max(kept.top(), room.top()));
    return kept;
}

QRect availableArea(const QWidget& window)
{
    const QScreen* screen = window.screen();
    return screen ? screen->availableGeometry() : QRect();
}

namespace {

// The frame of the last window that showed one with a title bar (the offscreen platform's thin
// border, or none where no window manager runs, tells nothing about title bars).
QMargins& drawnFrame()
{
    static QMargins frame = WindowFrameRoom;
    return frame;
}

} // namespace

FixedWindowSize::FixedWindowSize(QWidget& window, std::function<void()> refit)
    : QObject(&window), m_window(window), m_refit(std::move(refit))
{
    // The window was fitted, as it was made, to the screen it opens on.
    watchScreen(window.screen());
    window.installEventFilter(this);
}

void FixedWindowSize::fix(QSize size)
{
    m_window.setFixedSize(size);
    // Qt converts the hints into device pixels when it sets them: after a change of scale they are
    // set again even where the size in logical pixels stays.
    if (QWindow* handle = m_window.windowHandle()) {
        handle->setMinimumSize(size);
        handle->setMaximumSize(size);
    }
    if (const QRect available = availableArea(m_window); !available.isEmpty() && m_window.isVisible()) {
        const QRect kept = keptInside(m_window.geometry(), available);
        if (kept != m_window.geometry())
            m_window.setGeometry(kept);
    }
}

void FixedWindowSize::placeInTheMiddle()
{
    const QRect available = availableArea(m_window);
    if (available.isEmpty())
        return;
    m_placed = centredGeometry(m_window.size(), available, drawnFrame());
    m_window.setGeometry(m_placed);
}

void FixedWindowSize::placeForItsFrame()
{
    const QRect placed = std::exchange(m_placed, QRect());
    const QRect inner = m_window.geometry();
    const QRect outer = m_window.frameGeometry();
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    if (frame.top() <= frame.bottom() || frame == drawnFrame())
        return;
    drawnFrame() = frame;
    const QRect available = availableArea(m_window);
    if (placed == inner && !available.isEmpty())
        m_window.setGeometry(centredGeometry(m_window.size(), available, frame));
}

bool FixedWindowSize::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window.windowHandle() && event->type() == QEvent::Expose && m_placed.isValid() &&
        m_window.windowHandle()->isExposed()) {
        m_window.windowHandle()->removeEventFilter(this);
        placeForItsFrame();
        return false;
    }
    if (watched != &m_window)
        return false;
    switch (event->type()) {
    case QEvent::WindowStateChange:
        // Neither maximised nor full screen: the window has one size, and the window manager may
        // have offered these anyway. Undone once Qt has taken in the change.
        if (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_window.setWindowState(m_window.windowState() &
                                            ~(Qt::WindowMaximized | Qt::WindowFullScreen));
                },
                Qt::QueuedConnection);
        }
        break;
    case QEvent::Show:
        // The frame is there by the time the window is first exposed.
        if (m_placed.isValid() && m_window.windowHandle())
            m_window.windowHandle()->installEventFilter(this);
        watchScreen(m_window.screen());
        break;
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // From Qt 6.6 a new ratio on the same screen comes as an event of its own.
    case QEvent::DevicePixelRatioChange:
#endif
        watchScreen(m_window.screen());
        break;
    default:
        break;
    }
    return false;
}

void FixedWindowSize::watchScreen(QScreen* screen)
{
    const qreal ratio = m_window.devicePixelRatioF();
    if (screen == m_screen && ratio == m_ratio)
        return;
    const bool first = m_ratio == 0;
    if (m_screen)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = screen;
    m_ratio = ratio;
    if (screen) {
        connect(screen, &QScreen::availableGeometryChanged, this, &FixedWindowSize::refitLater);
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &FixedWindowSize::refitLater);
        connect(screen, &QScreen::physicalDotsPerInchChanged, this, &FixedWindowSize::refitLater);
    }
    if (!first)
        refitLater();
}

void FixedWindowSize::refitLater()
{
    if (m_refitQueued)
        return;
    m_refitQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refitQueued = false;
            m_ratio = m_window.devicePixelRatioF();
            m_refit();
        },
        Qt::QueuedConnection);
}

} // namespace molvara
