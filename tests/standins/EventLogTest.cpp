/*
 * Captures what Say prints and checks that control bytes such as a line feed or DEL come out as a
 * backslash, x and two hex digits, so one text stays one line.
 */
#include <gtest/gtest.h>

#include "platform/win/Gbk.h"
#include "standins/room/EventLog.h"

#include <string>

namespace {

TEST(EventLog, ControlBytesOfATextAreShownAndForgeNoLine)
{
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"plain 五人牌", "plain 五人牌"},
        {"a\nclosed conn=1 why=peer", "a\\x0aclosed conn=1 why=peer"},
        {"cr\rtab\tesc\x1b[31mdel\x7f", "cr\\x0dtab\\x09esc\\x1b[31mdel\\x7f"},
        {"back\\slash", "back\\slash"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        Say("text=%s", c.text);
        // A backslash of the text's own is not doubled.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), GbkToUtf8Lossy(std::string("text=") + c.line + "\n"));
    }
}

} // namespace
