/*
 * Checks that a HiResTimer gives the milliseconds since its creation or reset, on clocks the tests
 * set by hand.
 */
#include "engine/core/HiResTimer.h"

#include "tests/engine/core/TestModule.h"

#include <gtest/gtest.h>

TEST(HiResTimer, CountsFromZeroAndFromAReset)
{
    ManualClock clock;
    clock.SetCounter(5000);
    HiResTimer timer(&clock);
    EXPECT_EQ(timer.Now(), 0);
    clock.Advance(250);
    EXPECT_EQ(timer.Now(), 250);
    timer.Reset(1000);
    EXPECT_EQ(timer.Now(), 1000);
    clock.Advance(1);
    EXPECT_EQ(timer.Now(), 1001);
}

// A counter of 3 MHz: results truncate to whole milliseconds.
class FastCounter : public ManualClock {
public:
    int64_t GetFrequency() override { return 3000000; }
};

TEST(HiResTimer, TruncatesToMilliseconds)
{
    FastCounter clock;
    HiResTimer timer(&clock);
    // At 3000 counts per millisecond, 2999 is still 0 and 3000 is the first full one.
    clock.SetCounter(2999);
    EXPECT_EQ(timer.Now(), 0);
    clock.SetCounter(3000);
    EXPECT_EQ(timer.Now(), 1);
}

TEST(HiResTimer, FallsBackToTheTickCountAcrossItsWrap)
{
    ManualClock clock;
    clock.SetCounter(10000);
    clock.SetTick(0xFFFFFF00); // 256 ms before the tick count wraps
    HiResTimer timer(&clock);
    clock.Advance(100);
    EXPECT_EQ(timer.Now(), 100);
    clock.SetCounter(9000); // the counter jumps back
    clock.SetTick(0x00000100);
    // The counter is now below its start of 10000, so the tick count decides: 0x100 - 0xFFFFFF00
    // wraps to 0x200, which is 512.
    EXPECT_EQ(timer.Now(), 512);
}
