#pragma once

#include <QtGlobal>
#include <array>

namespace molvara {

// What the splash window shows after a tick, and whether it hands over to the main window.
struct SplashFrame
{
    bool makerNameVisible = false;       // Label1
    bool skipHintVisible = false;        // Label2
    bool loadingVisible = false;         // Label3
    std::array<bool, 5> blocksVisible{}; // La1 to La5
    bool handOver = false;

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
