// The cheap first look at a page's markup, before the layout engine parses it.

#include <gtest/gtest.h>

#include <string>

#include "platform/webpage/PageLimits.h"

namespace {

// Feeds generated markup to PageWithinLimits and checks its yes or no, with several cases placed
// just on either side of a bound: 128 open divs pass and 129 fail, eight nested tables pass and
// nine fail. The cases about nesting stay at 9000 elements or fewer, below the 10001 that fail for
// their number alone, so a wrong answer there points at how depth is counted.
TEST(PageLimitsTest, CountsElementsAndNestingAsTheParserWould)
{
    const auto repeat = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    // The quoted attribute case reaches the depth bound exactly: its own div and the 127 after it
    // make 128.
    const struct {
        std::string html;
        bool within;
        const char* why;
    } cases[] = {
        {repeat("<div>", 128), true, "as deep as allowed"},
        {repeat("<div>", 129), false, "one level deeper"},
        {repeat("<div/>", 129), false, "a slash does not close a div"},
        {repeat("<div></div>", 9000), true, "siblings do not nest"},
        {repeat("<span></span>", 10001), false, "one element too many"},
        {repeat("<p>", 5000) + repeat("<li>", 4000), true, "elements that close themselves"},
        {repeat("<br><img src=x>", 4000), true, "void elements"},
        {repeat("<table><tr><td>", 8), true, "eight nested tables"},
        {repeat("<table><tr><td>", 9), false, "nine"},
        {repeat("<table></table>", 3000), true, "tables side by side"},
        {repeat("<div></b>", 129), false, "stray end tags close nothing"},
        {repeat("<div><b></div>", 129), true, "an end tag closes what its element holds"},
        {"<!--" + repeat("<div>", 200) + "-->", true, "tags in a comment"},
        {"<script>" + repeat("<div>", 200) + "</script>", true, "tags in a script"},
        {"<style>" + repeat("<div>", 200), true, "an unclosed style holds the rest"},
        {"<div title=\"a>b\">" + repeat("<div>", 127), true, "a '>' inside a quoted attribute"},
        {repeat("<DIV>", 129), false, "upper case"},
        {repeat("< div>", 200) + "<3 <", true, "a '<' that starts no tag"},
    };
    // Each row is checked on its own, and its reason is printed on failure.
    for (const auto& c : cases)
        EXPECT_EQ(web::PageWithinLimits(c.html), c.within) << c.why;
}

} // namespace
