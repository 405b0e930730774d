#include "splash_window.h"

#include "artwork/pictures.h"
#include "artwork/stored_pixels.h"
#include "ui/control_factory.h"
#include "ui/picture_panel.h"
#include "ui/window_fit.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace molvara {

namespace {

constexpr ColourValue Red = 0x0000FF;
constexpr ColourValue Green = 0x00FF00;

constexpr ControlDeclaration block(const char* name, int left, int width, ColourValue colour)
{
    ControlDeclaration d;
    d.name = name;
    d.container = "Picture1";
    d.rect = {left, 1800, width, 315};
    d.text = " ";
    d.background = colour;
    d.flags = Opaque | Hidden;
    return d;
}

// clang-format off
constexpr ControlDeclaration SplashLayout[] = {
    {.name = "Picture1", .kind = ControlKind::Picture, .rect = {0, 0, 15615, 11535},
     .background = SystemColour::MenuText, .flags = TakesFocus, .accessibleName = "Molvara is starting",
     .accessibleDescription = "Press Enter to skip to the periodic table, or Escape to close Molvara.",
     .tabIndex = 0},
    {.name = "Label1", .container = "Picture1", .rect = {3000, 8400, 10335, 1575}, .text = "Quillmoor",
     .foreground = Red, .font = {"Old English Text MT", 27.75, true}},
    {.name = "Label2", .container = "Picture1", .rect = {6480, 10440, 2055, 255},
     .text = "Click enter key to  skip", .foreground = Green, .font = {"MS Serif", 6.75, false},
     .flags = Centred},
    {.name = "Label3", .container = "Picture1", .rect = {6720, 1560, 2295, 615}, .text = "Loading",
     .foreground = Green, .font = {"Impact", 26.25, false}, .flags = Hidden},
    block("La1", 8520, 120, 0x004000),
    block("La2", 8655, 120, 0x008000),
    block("La3", 8790, 120, 0x00C000),
    block("La4", 8880, 135, 0x00FF00),
    block("La5", 9000, 135, 0xC0FFC0),
};
// clang-format on

// The controls a tick shows and hides, in the order of SplashWindow::m_animated.
constexpr const char* AnimatedControls[] = {"Label1", "Label2", "Label3", "La1", "La2", "La3", "La4", "La5"};

QImage splashPicture(qreal ratio, qreal zoom)
{
    return pictureForWindow(StoredSplashImage, ratio, zoom, [](qreal scale) { return splashImage(scale); });
}

constexpr int TickInterval = 500;

// Whether the window system takes a window's icon at every size when it is set (X11's
// _NET_WM_ICON), rather than asking for a size when it draws one.
bool iconPaintsEverySize()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

SplashWindow::SplashWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("     Quillmoor"));
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, resolveColour(SystemColour::MenuText));
    setPalette(ground);
    setAutoFillBackground(true);

    // Drawn smaller, as a whole, where the screen is too small for it.
    m_zoom = fittingZoom();
    const BuiltControls built = buildControls(this, SplashLayout, m_zoom);
    m_laidOut = built.inOrder();
    m_picture = built.require<PicturePanel>("Picture1");
    const qreal ratio = devicePixelRatioF();
    for (std::size_t i = 0; i < m_animated.size(); ++i)
        m_animated[i] = built.require(AnimatedControls[i]);
    // Drawing text loads Qt's whole font database, which would hold up the first frame by more
    // than everything else in it; so the first frame shows the texts as part of a stored picture,
    // and the labels take over once it is on screen.
    m_picture->setPictureSource([ratio, zoom = m_zoom] { return splashPicture(ratio, zoom); });
    if (ratio == 1.0 && m_zoom == 1.0) {
        const QList<QImage> standIns{storedPicture(StoredSplashMakerName),
                                     storedPicture(StoredSplashSkipHint)};
        m_textsArePictured = std::none_of(standIns.begin(), standIns.end(), std::mem_fn(&QImage::isNull));
        if (m_textsArePictured) {
            for (QWidget* text : openingTexts())
                text->hide();
            m_picture->setStandIns(standIns);
        }
    }
    m_picture->installEventFilter(this);
    // X11 takes an icon as every size at once, painted before the first frame could be; Wayland's
    // title bar, drawn by Qt with the first frame, paints the one size it shows, and draws no icon
    // set after it until the window is next drawn.
    if (!iconPaintsEverySize())
        setWindowIcon(knotIcon());

    // The panel is the whole client area, so every text and the whole picture show.
    m_fixedSize = new FixedWindowSize(*this, [this] { refit(); });
    m_fixedSize->fix(m_picture->size());
    m_fixedSize->placeInTheMiddle();
    m_picture->setFocus();

    m_timer = new QTimer(m_picture);
    m_timer->setObjectName(QStringLiteral("Timer2"));
    m_timer->setInterval(TickInterval);
    connect(m_timer, &QTimer::timeout, this, &SplashWindow::onSplashTick);
    connect(m_picture, &PicturePanel::keyTyped, this, &SplashWindow::onSplashKey);
    m_timer->start();
}

qreal SplashWindow::fittingZoom() const
{
    return zoomToFit(twipsToPixels(SplashLayout[0].rect).size(), QSize(0, 0), availableArea(*this));
}

void SplashWindow::refit()
{
    // The stored pictures of the texts are for a window as laid out on a screen of ratio 1.
    finishOpening();
    m_zoom = fittingZoom();
    rezoomControls(m_laidOut, SplashLayout, m_zoom);
    m_picture->setPictureSource(
        [ratio = devicePixelRatioF(), zoom = m_zoom] { return splashPicture(ratio, zoom); });
    m_fixedSize->fix(m_picture->size());
}

void SplashWindow::onSplashTick()
{
    const SplashFrame frame = m_animation.tick();
    apply(frame);
    if (frame.handOver) {
        hide();
        emit mainWindowRequested();
    }
}

void SplashWindow::onSplashKey(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit mainWindowRequested();
        // Destroyed without a close event: a close event is the user's, and ends the program.
        m_timer->stop();
        hide();
        deleteLater();
        break;
    case Qt::Key_Escape:
        emit endRequested();
        break;
    default:
        break;
    }
}

// The window system's close button, Alt+F4 or a WM_DELETE_WINDOW: nothing would be left to end
// the program, so closing the splash window ends it, as Escape does.
void SplashWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit endRequested();
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Queued, so that what follows comes once the painted frame has gone to the screen.
    if (watched == m_picture && event->type() == QEvent::Paint && m_opening)
        QMetaObject::invokeMethod(this, &SplashWindow::finishOpening, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

// What the first frame does without: the labels instead of their pictures, and on X11 the icon,
// painted at seven sizes for the window system.
void SplashWindow::finishOpening()
{
    if (!m_opening)
        return;
    m_opening = false;
    m_picture->removeEventFilter(this);
    if (iconPaintsEverySize())
        setWindowIcon(knotIcon());
    if (!m_textsArePictured)
        return;
    m_textsArePictured = false;
    m_picture->setStandIns({});
    for (QWidget* text : openingTexts())
        text->show();
}

QList<QImage> SplashWindow::paintOpeningTexts()
{
    SplashWindow window;
    if (window.zoom() != 1.0 || window.devicePixelRatioF() != 1.0)
        return {};
    window.m_timer->stop();
    window.finishOpening();
    // Shown, though never on a screen, so that its labels fit their texts as on the screen.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    QList<QImage> texts;
    for (const QWidget* text : window.openingTexts()) {
        // A grab, not a render into an image: an image's own resolution would size the texts.
        const QRect place(text->mapTo(&window, QPoint(0, 0)), text->size());
        QImage painted = withoutMargins(window.grab(place).toImage().convertToFormat(QImage::Format_RGB32));
        painted.setOffset(painted.offset() + place.topLeft());
        texts.append(painted);
    }
    return texts;
}

void SplashWindow::apply(const SplashFrame& frame)
{
    // A tick before the first frame was painted: the labels take over from the picture first.
    finishOpening();
    const bool visible[] = {frame.makerNameVisible, frame.skipHintVisible,  frame.loadingVisible,
                            frame.blocksVisible[0], frame.blocksVisible[1], frame.blocksVisible[2],
                            frame.blocksVisible[3], frame.blocksVisible[4]};
    for (std::size_t i = 0; i < m_animated.size(); ++i)
        m_animated[i]->setVisible(visible[i]);
}

} // namespace molvara
