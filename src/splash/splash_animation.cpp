/*
 * Advances the splash animation one tick, deriving from its counters which controls show and
 * whether to hand over.
 */
#include "splash_animation.h"

#include <limits>

namespace molvara {

SplashFrame SplashAnimation::tick()
{
    ++m_tickCounter;
    if (m_tickCounter == TicksPerCycle) {
        m_tickCounter = 0;
        if (m_cycleCounter < std::numeric_limits<qint16>::max())
            ++m_cycleCounter;
    }

    SplashFrame frame;
    for (std::size_t i = 0; i < AnimatedControlCount; ++i) {
        const AnimatedControl& control = AnimatedControls[i];
        // At tick 4, Label3 and La1–La4 show; blinking labels show on odd ticks only.
        frame.visible[i] = m_tickCounter >= control.fromTick && (!control.blinks || m_tickCounter % 2 == 1);
    }
    frame.handOver = m_cycleCounter == HandOverCycle;
    return frame;
}

} // namespace molvara
