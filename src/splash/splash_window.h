#pragma once

#include "artwork/pictures.h"
#include "splash/splash_animation.h"

#include <QWidget>
#include <array>
#include <vector>

class QTimer;

namespace molvara {

class FixedWindowSize;
class OpeningFrame;
class PicturePanel;

// The labels the splash window opens with, and the stored pictures of their texts that its first
// frame shows in their place (tools/molvara_pictures paints them).
struct SplashOpeningText
{
    const char* label;
    const char* stored;
};
inline constexpr SplashOpeningText SplashOpeningTexts[] = {{"Label1", StoredSplashMakerName},
                                                           {"Label2", StoredSplashSkipHint}};

// Form1: the splash window that opens the program.
class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    explicit SplashWindow(QWidget* parent = nullptr);

    PicturePanel* picturePanel() const { return m_picture; }
    // How much smaller than laid out the window is drawn to fit its screen: 1 where it fits.
    qreal zoom() const { return m_zoom; }
    QTimer* timer() const { return m_timer; }
    const SplashAnimation& animation() const { return m_animation; }

    // Whether the maker's name and the skip hint are, for now, part of the picture, as they are
    // until the window's first frame is on screen where a picture of them is stored.
    bool textsArePictured() const;
    // Until the first frame is on screen, the window also goes without its icon on X11, where
    // setting it paints every size; elsewhere it has it from the start.
    bool isOpening() const;

    // Every 500 ms for as long as the window lives, hidden or not.
    void onSplashTick();
    // Enter hands over to the main window at once; Escape ends the program; other keys do nothing.
    void onSplashKey(Qt::Key key);

protected:
    // Closing the window ends the program.
    void closeEvent(QCloseEvent* event) override;

signals:
    void mainWindowRequested();
    // Escape, or the window closed: the program ends.
    void endRequested();
    // Enter: after the main window was asked for, this window has nothing more to do and its
    // owner may delete it.
    void dismissed();

private:
    void apply(const SplashFrame& frame);
    qreal fittingZoom() const;
    // Drawn again for the screen the window is on now: another zoom, or other pixels.
    void refit();
    void setPicture();

    qreal m_zoom = 1.0;
    // The controls in the layout table's order, to be drawn at another zoom.
    std::vector<QWidget*> m_laidOut;
    PicturePanel* m_picture;
    FixedWindowSize* m_fixedSize;
    QTimer* m_timer;
    SplashAnimation m_animation;
    // The controls a tick shows and hides, in the order of AnimatedControls.
    std::array<QWidget*, AnimatedControlCount> m_animated{};
    OpeningFrame* m_opening;
};

} // namespace molvara
