// The message popup's lines and size, without a scan buffer of fixed size.

#include "engine/objects/PopupText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

TEST(PopupTextTest, SplitsAtLineFeeds)
{
    const std::string longLine(5000, 'x'); // far beyond any scan buffer
    struct Case {
        const char* text;
        Lines expected;
    } cases[] = {
        {nullptr, {}},
        {"", {}},
        {"one", {"one"}},
        {"one\n", {"one"}},
        {"one\ntwo", {"one", "two"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},
        {longLine.c_str(), {longLine}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitPopupLines(c.text), c.expected) << (c.text ? c.text : "(null)");
}

// Each line is 20 pixels per started 100 pixels of width it needs at 10 pixels a byte.
int32_t WrappedHeight(const std::string& line, int32_t width)
{
    const int32_t needed = static_cast<int32_t>(line.size()) * 10;
    const int32_t rows = needed == 0 ? 1 : (needed + width - 1) / width;
    return rows * 20;
}

TEST(PopupTextTest, SizeGrowsInStepsOf50UntilNoLongerNarrowerThanTall)
{
    struct Case {
        const char* name;
        Lines lines;
        PopupSize expected;
    } cases[] = {
        {"empty", {}, {200, 70}},
        {"one short line", {"hello"}, {200, 90}},
        {"9 lines", Lines(9, "ab"), {250, 250}},               // 70 + 180 = 250: widened once
        {"30 lines", Lines(30, "ab"), {500, 670}},             // stops at 500
        {"wrapping line", {std::string(50, 'w')}, {200, 130}}, // 500 px: 3 rows at 200
    };
    for (const Case& c : cases) {
        const PopupSize size = FitPopupSize(c.lines, WrappedHeight);
        EXPECT_EQ(size.width, c.expected.width) << c.name;
        EXPECT_EQ(size.height, c.expected.height) << c.name;
    }
}

TEST(PopupTextTest, WideningMeasuresTheLinesAgainAtTheNewWidth)
{
    // Eight 400-pixel lines: 2 rows each at 200 (70 + 320 = 390 tall), 1 row from 400 on.
    std::vector<int32_t> widths;
    const PopupSize size = FitPopupSize(Lines(8, std::string(40, 'q')), [&](const std::string& line, int32_t w) {
        widths.push_back(w);
        return WrappedHeight(line, w);
    });
    EXPECT_EQ(size.width, 400); // 250, 300 and 350 still wrap each line in two rows
    EXPECT_EQ(size.height, 230);
    EXPECT_EQ(widths.front(), 200);
    EXPECT_EQ(widths.back(), size.width);
}

} // namespace
