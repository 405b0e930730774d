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
    frame.loadingVisible = true;
    // Blocks La1..La(n) show after the n-th tick of a cycle; the texts show after odd ticks.
    for (int block = 0; block < int(frame.blocksVisible.size()); ++block)
        frame.blocksVisible[std::size_t(block)] = block < m_tickCounter;
    frame.makerNameVisible = m_tickCounter % 2 == 1;
    frame.skipHintVisible = frame.makerNameVisible;
    frame.handOver = m_cycleCounter == HandOverCycle;
    return frame;
}

} // namespace molvara
