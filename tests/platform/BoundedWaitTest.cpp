#include <gtest/gtest.h>

#include "tests/support/BoundedWait.h"

#include <thread> // std::chrono without <chrono>, whose "\u00b5s" has no GBK form

using qrwtest::WaitFor;

// A wait that holds says nothing; one that never holds ends at its bound, in real time, and
// says what it waited for, the bound and what it saw last.
TEST(BoundedWait, NamesWhatNeverCame)
{
    int looks = 0;
    EXPECT_EQ(WaitFor("the third look", [&] { return ++looks == 3; }), "");
    EXPECT_EQ(looks, 3);

    int steps = 0;
    const auto start = std::chrono::steady_clock::now();
    const std::string failure = WaitFor("the reply", [] { return false; },
                                        {.ms = 200, .between = [&] { ++steps; }, .seen = [] { return "2 of 3"; }});
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(failure, "the reply did not come within 200 ms; last seen: 2 of 3");
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_LT(waited, std::chrono::seconds(5)) << "the bound held";
    EXPECT_GT(steps, 0) << "the step ran between the looks";
    EXPECT_EQ(WaitFor("nothing", [] { return false; }, {.ms = 0}), "nothing did not come within 0 ms");
}
