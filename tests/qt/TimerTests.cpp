// Timers by id: ticks reach OnTimer, an existing id is re-armed, killing stops them, and a
// modal loop opened inside a tick does not stop the clock.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "RecordingView.h"
#include "ViewHost.h"

namespace {

struct TimerTest : testing::Test {
    RecordingView view;
    ViewHost host;
    void SetUp() override
    {
        view.withGL = false;
        ASSERT_TRUE(host.create(view));
    }
    platform::qt::ViewWindow& window() { return host.window(); }
};

TEST_F(TimerTest, EachTimerTicksWithItsOwnId)
{
    window().setTimer(1, 15);
    window().setTimer(42, 25);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.ticksOf(1) >= 3 && view.ticksOf(42) >= 3; }, 3000));
    EXPECT_EQ(view.ticks.size(), 2u);
    EXPECT_EQ(window().timers().count(), 2u);
}

TEST_F(TimerTest, SettingAnExistingIdReArmsItWithTheNewPeriod)
{
    // Slow to fast: ticks come at the new period, from the one timer.
    window().setTimer(5, 600000);
    window().setTimer(5, 15);
    EXPECT_EQ(window().timers().count(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.ticksOf(5) >= 2; }, 3000));

    // Fast to slow: the old period is gone.
    window().setTimer(5, 600000);
    const int ticks = view.ticksOf(5);
    QTest::qWait(150);
    EXPECT_EQ(view.ticksOf(5), ticks);
    EXPECT_EQ(window().timers().count(), 1u);
}

TEST_F(TimerTest, KillingStopsTicksAndAMissingIdIsNoError)
{
    window().setTimer(3, 15);
    window().setTimer(4, 15);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.ticksOf(3) > 0 && view.ticksOf(4) > 0; }, 3000));

    window().killTimer(3);
    window().killTimer(99);
    window().killTimer(3);
    const int killed = view.ticksOf(3);
    const int alive = view.ticksOf(4);
    // While the other timer of the same period ticks on, the killed one stays silent.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.ticksOf(4) >= alive + 5; }, 5000));
    EXPECT_EQ(view.ticksOf(3), killed);
    EXPECT_FALSE(window().timers().running(3));

    // A view may kill its own timer from its tick: that tick is the last.
    view.duringTick = [&](unsigned id) { window().killTimer(id); };
    const int lastAlive = view.ticksOf(4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.ticksOf(4) > lastAlive; }, 5000));
    EXPECT_EQ(window().timers().count(), 0u);
    QTest::qWait(150);  // ten periods, in which no tick may come
    EXPECT_EQ(view.ticksOf(4), lastAlive + 1);
}

TEST_F(TimerTest, TicksGoOnWhileATickRunsAModalLoop)
{
    // The first tick opens a modal loop, as a message box would; the timer that is running
    // it must go on ticking until the loop has seen three more ticks.
    int nested = 0;
    bool inLoop = false;
    view.duringTick = [&](unsigned) {
        if (inLoop) {
            ++nested;
            return;
        }
        if (view.ticksOf(1) != 1)
            return;
        inLoop = true;
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (nested >= 3)
                loop.quit();
        });
        poll.start(5);
        QTimer::singleShot(3000, &loop, &QEventLoop::quit);
        loop.exec();
        inLoop = false;
    };
    window().setTimer(1, 15);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.ticksOf(1) > 1 && !inLoop; }, 5000));
    EXPECT_GE(nested, 3);
}

}  // namespace
