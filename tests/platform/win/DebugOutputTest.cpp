// The debugger's text goes to standard error as one line; null writes nothing.

#include "platform/win/DebugOutput.h"

#include <gtest/gtest.h>

TEST(DebugOutputTest, TextGoesToStandardErrorAsOneLine)
{
    testing::internal::CaptureStderr();
    OutputDebugStringA("SYSMSG_GAME_CLOCK_STOP");
    OutputDebugStringA(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "SYSMSG_GAME_CLOCK_STOP\n");
}
