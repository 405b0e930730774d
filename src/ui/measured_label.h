#pragma once

#include <QLabel>

namespace molvara {

// A label of a layout table. A one-line box a little shorter than its font's deepest glyphs would
// cut their tails ("Mg" in the 120-point symbol, whose box is sized for Windows' Times New
// Roman): such a label grows down just that much. Labels are transparent, so the extra pixels
// hide nothing. It is measured when it first shows a text, not when built, so that no font is
// loaded before a window needs it: the splash window's first frame shows its texts as a picture,
// its "Loading" shows half a second after it opens, and the information panel's 120-point symbol
// at the first selection.
class MeasuredLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Its font or box changed (another zoom): measured again now where it has shown a text,
    // otherwise when it does.
    void measureAgain();

protected:
    void showEvent(QShowEvent* event) override;
    // A text set while the label shows, after it showed blank, is measured as it is first painted.
    void paintEvent(QPaintEvent* event) override;

private:
    void measure();

    bool m_measured = false; // for its font and box as they are
};

} // namespace molvara
