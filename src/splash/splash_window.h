#pragma once

#include "splash/splash_animation.h"

#include <QWidget>
#include <array>
#include <span>
#include <vector>

class QTimer;

namespace molvara {

class FixedWindowSize;
class PicturePanel;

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
    bool textsArePictured() const { return m_textsArePictured; }
    // Until the first frame is on screen, the window also goes without its icon on X11, where
    // setting it paints every size; elsewhere it has it from the start.
    bool isOpening() const { return m_opening; }
    // The maker's name and the skip hint as the window opens, each as its label paints it on
    // the splash image, without black margins, at its place in the window: what is stored. None
    // where the screen would have the window drawn otherwise than as laid out.
    static QList<QImage> paintOpeningTexts();

    // Every 500 ms for as long as the window lives, hidden or not.
    void onSplashTick();
    // Enter hands over to the main window at once; Escape ends the program; other keys do nothing.
    void onSplashKey(Qt::Key key);

protected:
    // Closing the window ends the program.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void mainWindowRequested();
    // Escape, or the window closed: the program ends.
    void endRequested();

private:
    void apply(const SplashFrame& frame);
    qreal fittingZoom() const;
    // Drawn again for the screen the window is on now: another zoom, or other pixels.
    void refit();
    void finishOpening();
    // Label1 and Label2, the texts the window shows as it opens: the first two animated controls.
    std::span<QWidget* const, 2> openingTexts() const { return std::span(m_animated).first<2>(); }

    qreal m_zoom = 1.0;
    // The controls in the layout table's order, to be drawn at another zoom.
    std::vector<QWidget*> m_laidOut;
    PicturePanel* m_picture;
    FixedWindowSize* m_fixedSize;
    QTimer* m_timer;
    SplashAnimation m_animation;
    // Label1, Label2, Label3, La1 to La5: the controls a tick shows and hides.
    std::array<QWidget*, 8> m_animated{};

    bool m_textsArePictured = false;
    bool m_opening = true; // until the first frame is painted
};

} // namespace molvara
