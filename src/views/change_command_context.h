#pragma once

#include <vector>

class QLabel;
class QWidget;

namespace molvara {

class ClientArea;
class CommonDialog;
class FrameControl;
class LineControl;
class MessageBoxes;

// The controls the Change menu's commands change, gathered by the colour roles of their rows.
struct ChangeTargets
{
    ClientArea* window = nullptr; // its ground, and its background picture
    // The information panel and the legend, whose grounds change with the window's.
    std::vector<FrameControl*> frames;
    // The value, block and family labels, whose texts both colour commands recolour.
    std::vector<QLabel*> texts;
    // The information panel's captions, which only Font colour recolours, after its question.
    std::vector<QLabel*> captions;
    std::vector<LineControl*> bracketLines;
};

// What a Change command works with: its targets, the chooser component, and the boxes that ask
// and warn in front of the window.
struct ChangeCommandContext
{
    const ChangeTargets& targets;
    CommonDialog& chooser;
    MessageBoxes& boxes;
    QWidget* window;
};

} // namespace molvara
