#include "splash/splash_animation.h"

#include <QTest>
#include <limits>
#include <string_view>

using molvara::SplashAnimation;
using molvara::SplashFrame;

Q_DECLARE_METATYPE(SplashFrame)

class TestSplashAnimation : public QObject
{
    Q_OBJECT

private slots:
    void tickShowsAndHands_data();
    void tickShowsAndHands();
    void cycleCounterNeverWrapsIntoAnotherHandOver();
};

namespace {

// Shows the animated control of that name; a name the animation does not know fails the test.
void show(SplashFrame& frame, const char* name)
{
    for (std::size_t i = 0; i < molvara::AnimatedControlCount; ++i)
        if (std::string_view(name) == molvara::AnimatedControls[i].name) {
            frame.visible[i] = true;
            return;
        }
    QFAIL(name);
}

// blocks: how many of La1.. are showing; texts: Label1 and Label2 together.
SplashFrame frame(int blocks, bool texts, bool handOver)
{
    SplashFrame f;
    show(f, "Label3");
    const char* blockNames[] = {"La1", "La2", "La3", "La4", "La5"};
    for (int i = 0; i < blocks; ++i)
        show(f, blockNames[i]);
    if (texts) {
        show(f, "Label1");
        show(f, "Label2");
    }
    f.handOver = handOver;
    return f;
}

} // namespace

void TestSplashAnimation::tickShowsAndHands_data()
{
    QTest::addColumn<int>("tick");
    QTest::addColumn<SplashFrame>("expected");

    // Written out in full rather than computed, so the table is the behaviour a user sees.
    const SplashFrame cycle[] = {frame(1, true, false),  frame(2, false, false), frame(3, true, false),
                                 frame(4, false, false), frame(5, true, false),  frame(0, false, false)};
    for (int tick = 1; tick <= 24; ++tick) {
        SplashFrame expected = cycle[(tick - 1) % 6];
        expected.handOver = tick >= 18 && tick <= 23;
        QTest::addRow("tick %d", tick) << tick << expected;
    }
}

void TestSplashAnimation::tickShowsAndHands()
{
    QFETCH(int, tick);
    QFETCH(SplashFrame, expected);

    SplashAnimation animation;
    SplashFrame seen;
    for (int i = 0; i < tick; ++i)
        seen = animation.tick();

    for (const char* name : {"Label1", "Label2", "Label3", "La1", "La2", "La3", "La4", "La5"})
        QVERIFY2(seen.shows(name) == expected.shows(name), name);
    QCOMPARE(seen.visible, expected.visible);
    QCOMPARE(seen.handOver, expected.handOver);
    QVERIFY(animation.tickCounter() >= 0 && animation.tickCounter() <= 6);
}

void TestSplashAnimation::cycleCounterNeverWrapsIntoAnotherHandOver()
{
    // Far more ticks than a signed 16-bit counter of cycles can count (about 27 hours).
    SplashAnimation animation;
    const int ticks = (std::numeric_limits<qint16>::max() + 100) * SplashAnimation::TicksPerCycle;
    int handOvers = 0;
    for (int i = 0; i < ticks; ++i) {
        if (animation.tick().handOver)
            ++handOvers;
        QVERIFY(animation.cycleCounter() >= 0);
    }
    QCOMPARE(handOvers, 6);
    QCOMPARE(animation.cycleCounter(), std::numeric_limits<qint16>::max());
}

QTEST_APPLESS_MAIN(TestSplashAnimation)
#include "tst_splash_animation.moc"
