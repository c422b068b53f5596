// The scroll bar's arithmetic along its track, including the divisions that have no finite
// result (an empty track, a thumb as long as the track, a page as large as the range).

#include "engine/objects/ScrollGeometry.h"
#include "engine/objects/WidgetMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(ScrollGeometryTest, ThumbLength)
{
    struct Case {
        double track, page, range, minimum, expected;
    } cases[] = {
        {200, 100, 1000, 15, 20},   // proportional
        {200, 5, 1000, 15, 15},     // below the minimum
        {200, 1000, 1000, 15, 200}, // the whole range: fills the track
        {200, 3000, 1000, 15, 200}, // a page larger than the range still fills it, no more
        {0, 100, 1000, 15, 15},     // an empty track
        {200, kNaN, 1000, 15, 15},  // no finite length
        {200, kInf, 1000, 15, 200}, {200, 100, 1e-320, 15, 200},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ScrollThumbLength(c.track, c.page, c.range, c.minimum), c.expected)
            << c.track << " " << c.page << " " << c.range;
}

TEST(ScrollGeometryTest, ThumbCentreKeepsOnePixelAtTheStartAndTouchesTheEnd)
{
    // Track from 100 to 300 (200 long), thumb 20 long, range 1000, page 100.
    struct Case {
        double position, page, length, expected;
    } cases[] = {
        {0, 100, 20, 100 + 10 + 1},    // top one pixel below the track's top
        {900, 100, 20, 300 - 10},      // bottom on the track's bottom
        {450, 100, 20, 100 + 10 + 90}, // half way
        {-50, 100, 20, 111},           // before the start: kept inside
        {5000, 100, 20, 290},          // past the end: kept inside
        {0, 1000, 200, 200},           // page == range: 0/0, the thumb fills the track
        {300, 1000, 200, 200},         // page == range: x/0
        {-300, 1000, 200, 200},
    };
    for (const Case& c : cases) {
        const double centre = ScrollThumbCentre(200, 100, 300, c.length, c.position, c.page, 1000);
        EXPECT_TRUE(std::isfinite(centre));
        EXPECT_DOUBLE_EQ(centre, c.expected) << c.position << " " << c.page;
    }
}

TEST(ScrollGeometryTest, DragPositionIsClampedAndNeverNaN)
{
    // Track 100..300, thumb 20 long; range 1000, page 100: 180 pixels for 900 units.
    struct Case {
        double thumbStart, delta, thumb, page, expected;
    } cases[] = {
        {101, 0, 20, 100, 5},                               // one pixel in
        {190, 0, 20, 100, 450},   {190, 500, 20, 100, 900}, // dragged past the end
        {190, -500, 20, 100, 0},                            // dragged past the start
        {100, 0, 200, 100, 0},                              // thumb as long as the track: 0/0 is 0
        {100, 10, 200, 100, 900},                           // x/0 is infinite: clamped to range - page
        {100, -10, 200, 100, 0},  {100, 5, 20, 1000, 0},    // page == range
        {100, 5, 20, 1500, -500},                           // page above the range: 0, then range - page
    };
    for (const Case& c : cases) {
        const double position = ScrollDragPosition(c.thumbStart, c.delta, 100, 200, c.thumb, c.page, 1000);
        EXPECT_FALSE(std::isnan(position));
        EXPECT_DOUBLE_EQ(position, c.expected) << c.thumbStart << " " << c.delta << " " << c.thumb;
    }
}

TEST(ScrollGeometryTest, TrackPressJumpsToTheProportionalPlace)
{
    // Track 100..300, range 1000.
    struct Case {
        double at, track, page, expected;
    } cases[] = {
        {250, 200, 100, 750},                                                 // three quarters
        {299, 200, 100, 900},                                                 // near the end: range - page
        {50, 200, 100, 0},                                                    // above the track
        {101, 200, 100, 5},   {100.5, 200, 100.5, 2}, {299, 200, 100.5, 899}, // whole part of range - page
        {150, 0, 100, 0},                                                     // an empty track has no place
        {150, kNaN, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ScrollPressPosition(c.at, 100, c.track, c.page, 1000), c.expected) << c.at;
}

TEST(ScrollGeometryTest, WholePartAndClampNeverTurnNaNOrInfinityIntoGarbage)
{
    EXPECT_EQ(WholePart(kNaN), 0);
    EXPECT_EQ(WholePart(kInf), INT32_MAX);
    EXPECT_EQ(WholePart(-kInf), INT32_MIN);
    EXPECT_EQ(WholePart(-2.7), -2);
    EXPECT_EQ(WholePart(1e12), INT32_MAX);
    EXPECT_DOUBLE_EQ(ClampOrDefault(kNaN, 0, 1, 0), 0.0);
    EXPECT_DOUBLE_EQ(ClampOrDefault(kInf, 0, 1, 0), 1.0);
    EXPECT_DOUBLE_EQ(ClampOrDefault(-kInf, 0, 1, 0), 0.0);
    EXPECT_DOUBLE_EQ(ClampOrDefault(0.25, 0, 1, 0), 0.25);
}

} // namespace
