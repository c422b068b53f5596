/*
 * Checks that milliseconds become mm:ss with part seconds cut off, that 3600000 still reads 60:00
 * while one more gives 01:00:00, and that hours run past 24.
 */
#include "engine/util/FormatDuration.h"

#include <gtest/gtest.h>

TEST(FormatDuration, SwitchesToHoursOnlyPastOneHour)
{
    const struct {
        DWORD ms;
        const char* text;
    } cases[] = {
        {0, "00:00"},          {59999, "00:59"},      {61000, "01:01"},       {3600000, "60:00"},
        {3600001, "01:00:00"}, {3661000, "01:01:01"}, {90061000, "25:01:01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDuration(c.ms), c.text) << c.ms;
}
