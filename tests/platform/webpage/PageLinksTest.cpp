// A drawing's links on their way from the page process to the view: what does not fit the
// records' bounds is left out on the way, and what comes is read back as it was sent.

#include <gtest/gtest.h>

#include <string>

#include "platform/webpage/PageLinks.h"
#include "platform/webpage/PageRecords.h"

namespace {

// Encodes link lists into a drawn page message, decodes them again and checks which links and
// boxes survive. Both tests go through one helper, which also requires the message to stay within
// its size limit and to decode under the same view size it was encoded with. One test takes single
// entries just past a bound, the other far more entries than fit.
web::PageLinks Through(const web::PageLinks& links, int width = 100, int height = 50)
{
    const std::vector<uint8_t> body = web::EncodeDrawnPage(width, height, links);
    EXPECT_LE(body.size(), web::PageMessageLimit(web::PAGE_MSG_DRAWN));
    web::PageLinks read;
    EXPECT_TRUE(web::DecodeDrawnPage(body.data(), body.size(), width, height, &read));
    return read;
}

TEST(PageLinksTest, WhatIsSentIsReadBackAndWhatIsPastTheBoundsIsLeftOut)
{
    web::PageLinks links;
    // Links 0, 3 and 4 survive and become 0, 1 and 2. Link 3 has only its text one character too
    // long, so it stays, without the text.
    links.links = {{"http://a/", "one", false},
                   {"", "no address", false},
                   {std::string(web::PAGE_MAX_URL + 1, 'u'), "too long", false},
                   {"http://b/", std::string(web::PAGE_MAX_LINK_TEXT + 1, 't'), false},
                   {"http://c/", "three", false}};
    // The view is 100 by 50. The box filling it exactly stays, while the one from x 90 with width
    // 11 ends at 101 and goes. For link 4 only the box at y 40 is left.
    links.areas = {{1, 1, 10, 10, 0}, {2, 2, 5, 5, 1},  {3, 3, 5, 5, 2},  {0, 0, 100, 50, 3},
                   {90, 0, 11, 5, 4}, {0, -1, 5, 5, 4}, {0, 40, 5, 5, 4}, {0, 0, 0, 5, 4}};
    const web::PageLinks read = Through(links);
    ASSERT_EQ(read.links.size(), 3u) << "the links without or with too long an address are left out";
    EXPECT_EQ(read.links[0].url, "http://a/");
    EXPECT_EQ(read.links[0].text, "one");
    EXPECT_TRUE(read.links[1].bTextCut);
    EXPECT_EQ(read.links[1].text, "");
    EXPECT_EQ(read.links[2].url, "http://c/");
    ASSERT_EQ(read.areas.size(), 3u) << "boxes of links left out, past the view or empty go";
    EXPECT_EQ(read.areas[0].link, 0u);
    EXPECT_EQ(read.areas[1].link, 1u);
    EXPECT_EQ(read.areas[2].link, 2u) << "renumbered";
    EXPECT_EQ(read.areas[2].y, 40);
}

TEST(PageLinksTest, CountsAndBytesStopAtTheirBounds)
{
    web::PageLinks links;
    for (uint32_t i = 0; i < web::PAGE_MAX_LINKS + 10; ++i) {
        // Each address is over 300 bytes long, so the byte bound is met before the link count.
        links.links.push_back({"http://x/" + std::string(300, 'p') + std::to_string(i), "t", false});
        links.areas.push_back({0, 0, 1, 1, i});
        links.areas.push_back({1, 0, 1, 1, i});
        links.areas.push_back({2, 0, 1, 1, i});
        links.areas.push_back({3, 0, 1, 1, i});
        links.areas.push_back({4, 0, 1, 1, i});
    }
    const web::PageLinks read = Through(links);
    EXPECT_LT(read.links.size(), web::PAGE_MAX_LINKS) << "the bytes run out first";
    size_t bytes = 0;
    for (const web::PageLink& link : read.links)
        bytes += link.url.size() + link.text.size();
    EXPECT_LE(bytes, web::PAGE_MAX_LINK_BYTES);
    // Five boxes for each link are enough to fill the area bound even though some links were
    // dropped.
    EXPECT_EQ(read.areas.size(), web::PAGE_MAX_AREAS);
}

} // namespace
