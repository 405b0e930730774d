#pragma once

#include <QtGlobal>
#include <array>
#include <string_view>

namespace molvara {

// A control of the splash window that the "Loading" animation shows and hides, and when.
struct AnimatedControl
{
    const char* name;    // its name in the splash window's layout
    int fromTick = 0;    // shows once this many ticks of a cycle have passed
    bool blinks = false; // and then after odd ticks only
};

// The one list of the animated controls: the animation computes a frame from it, and the splash
// window shows and hides the controls it names, in this order.
inline constexpr AnimatedControl AnimatedControls[] = {
    {.name = "Label1", .blinks = true}, // the maker's name
    {.name = "Label2", .blinks = true}, // the skip hint
    {.name = "Label3"},                 // "Loading"
    {.name = "La1", .fromTick = 1},
    {.name = "La2", .fromTick = 2},
    {.name = "La3", .fromTick = 3},
    {.name = "La4", .fromTick = 4},
    {.name = "La5", .fromTick = 5},
};
inline constexpr std::size_t AnimatedControlCount = std::size(AnimatedControls);

// What the splash window shows after a tick, and whether it hands over to the main window.
struct SplashFrame
{
    // Whether each of AnimatedControls shows, in its order.
    std::array<bool, AnimatedControlCount> visible{};
    bool handOver = false;

    // Whether the animated control of that name shows; false for a name that is not animated.
    bool shows(std::string_view name) const
    {
        for (std::size_t i = 0; i < AnimatedControlCount; ++i)
            if (name == AnimatedControls[i].name)
                return visible[i];
        return false;
    }

    bool operator==(const SplashFrame&) const = default;
};

// The "Loading" animation: five blocks fill up one per tick and vanish on every sixth, while
// the maker's name and the skip hint blink. Three full cycles hand over to the main window.
class SplashAnimation
{
public:
    static constexpr int TicksPerCycle = 6;
    static constexpr qint16 HandOverCycle = 3;

    SplashFrame tick();

    int tickCounter() const { return m_tickCounter; }
    qint16 cycleCounter() const { return m_cycleCounter; }

private:
    int m_tickCounter = 0;
    // Keeps counting after the hand-over for as long as the hidden window ticks; it stops at
    // its largest value instead of wrapping round to a second hand-over.
    qint16 m_cycleCounter = 0;
};

} // namespace molvara
