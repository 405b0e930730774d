#pragma once

#include <array>

class QLabel;
class QWidget;

namespace molvara {

class ClientArea;
class CommonDialog;
class FrameControl;
class LineControl;
class MessageBoxes;

inline constexpr int RecolouredTextCount = 26;
inline constexpr int CaptionLabelCount = 11;
inline constexpr int BracketLineCount = 12;

// The controls the Change menu's commands change.
struct ChangeTargets
{
    ClientArea* window = nullptr; // its ground, and its background picture
    FrameControl* informationPanel = nullptr;
    FrameControl* legend = nullptr;
    // The value, block and family labels, whose texts both colour commands recolour.
    std::array<QLabel*, RecolouredTextCount> texts{};
    // The information panel's captions, which only Font colour recolours, after its question.
    std::array<QLabel*, CaptionLabelCount> captions{};
    std::array<LineControl*, BracketLineCount> bracketLines{};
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
