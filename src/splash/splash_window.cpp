#include "splash_window.h"

#include "artwork/pictures.h"
#include "splash/opening_frame.h"
#include "ui/control_factory.h"
#include "ui/picture_panel.h"
#include "ui/window_fit.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QTimer>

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
    QPalette ground = designedPalette();
    ground.setColor(QPalette::Window, resolveColour(SystemColour::MenuText));
    setPalette(ground);
    setAutoFillBackground(true);

    // Drawn smaller, as a whole, where the screen is too small for it.
    m_zoom = fittingZoom();
    const BuiltControls built = buildControls(this, SplashLayout, m_zoom);
    m_laidOut = built.inOrder();
    m_picture = built.require<PicturePanel>("Picture1");
    for (std::size_t i = 0; i < AnimatedControlCount; ++i)
        m_animated[i] = built.require(AnimatedControls[i].name);
    setPicture();
    // The stored pictures of the texts are of the window as laid out on a screen of ratio 1.
    const bool asStored = devicePixelRatioF() == 1.0 && m_zoom == 1.0;
    std::vector<OpeningText> texts;
    for (const SplashOpeningText& text : SplashOpeningTexts)
        texts.push_back({built.require(text.label), asStored ? storedPicture(text.stored) : QImage()});
    m_opening = new OpeningFrame(*m_picture, texts, this);
    // X11 takes an icon as every size at once, painted before the first frame could be; Wayland's
    // title bar, drawn by Qt with the first frame, paints the one size it shows, and draws no icon
    // set after it until the window is next drawn.
    if (iconPaintsEverySize())
        connect(m_opening, &OpeningFrame::finished, this, [this] { setWindowIcon(knotIcon()); });
    else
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

bool SplashWindow::textsArePictured() const
{
    return m_opening->textsArePictured();
}

bool SplashWindow::isOpening() const
{
    return m_opening->isOpen();
}

// Painted when first shown, for the ratio the window has then, not the one it was built on.
void SplashWindow::setPicture()
{
    m_picture->setPictureSource([this] { return splashPicture(devicePixelRatioF(), m_zoom); });
}

qreal SplashWindow::fittingZoom() const
{
    return zoomToFit(twipsToPixels(SplashLayout[0].rect).size(), QSize(0, 0), availableArea(*this));
}

void SplashWindow::refit()
{
    // The stored pictures of the texts are for a window as laid out on a screen of ratio 1.
    m_opening->finish();
    m_zoom = fittingZoom();
    rezoomControls(m_laidOut, SplashLayout, m_zoom);
    setPicture();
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
        // Put away without a close event, which is the user's and ends the program; its owner
        // deletes it.
        m_timer->stop();
        hide();
        emit dismissed();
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

void SplashWindow::apply(const SplashFrame& frame)
{
    // A tick before the first frame was painted: the labels take over from their pictures first.
    m_opening->finish();
    for (std::size_t i = 0; i < AnimatedControlCount; ++i)
        m_animated[i]->setVisible(frame.visible[i]);
}

} // namespace molvara
