#include "engine/modules/resource/ResourceKey.h"
#include "engine/modules/resource/ResourceCategory.h"

#include <gtest/gtest.h>

TEST(ResourceKey, HashesSignExtendGbkBytesInTheFirstTwoOnly)
{
    const struct {
        const char* name;
        DWORD rs, js, h31;
    } cases[] = {
        {"", 0, 1315423911u, 0},
        {"a", 97, 787808333u, 97},
        {"bk.imge", 2099079461u, 760026351u, 4185052039u},
        {"背景.imge", 101550244u, 985681010u, 2545000796u},
        {"\xff", 2147483647u, 787808303u, 255},
    };
    for (const auto& c : cases) {
        ResourceKey key;
        MakeResourceKey(&key, c.name);
        EXPECT_EQ(key.dwHash[0], c.rs) << c.name;
        EXPECT_EQ(key.dwHash[1], c.js) << c.name;
        EXPECT_EQ(key.dwHash[2], c.h31) << c.name;
        EXPECT_EQ(ResourceKeyFirstHash(c.name), c.rs);
    }
}

TEST(ResourceKey, OrdersWordByWord)
{
    const struct {
        ResourceKey a, b;
        bool less;
    } cases[] = {
        {{{1, 9, 9}}, {{2, 0, 0}}, true},  {{{2, 0, 0}}, {{1, 9, 9}}, false},
        {{{1, 1, 9}}, {{1, 2, 0}}, true},  {{{1, 2, 3}}, {{1, 2, 4}}, true},
        {{{1, 2, 3}}, {{1, 2, 3}}, false}, {{{0x80000000u, 0, 0}}, {{1, 0, 0}}, false}, // unsigned
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResourceKeyLess(c.a, c.b), c.less);
}

TEST(ResourceCategory, NamesAndHashesOfEveryKind)
{
    const struct {
        const char* extension;
        const char* name;
        int known;
        const char* hashedAs; // the text whose hash is the category hash
    } cases[] = {
        {".png", "t.imge", 1, ".imge"},     {".jpeg", "t.imge", 1, ".imge"},    {".mid", "t.sound", 1, ".sound"},
        {".sound", "t.sound", 1, ".sound"}, {".txt", "t.text", 1, ".txt"},      {".pqi", "t.ini", 1, ".pqi"},
        {".rmvb", "t.vedio", 1, ".vedio"},  {".lua", "t.script", 1, ".script"}, {".flv", "t.flash", 1, ".flash"},
        {".aspx", "t.http", 1, ".http"},    {".xyz", "t.xyz", 0, ".xyz"},       {"", "t", 0, ""},
    };
    for (const auto& c : cases) {
        std::string title = "t";
        EXPECT_EQ(AppendResourceCategory(title, c.extension), c.known) << c.extension;
        EXPECT_EQ(title, c.name);
        EXPECT_EQ(LookupCategoryHash(ResourceHashRS(c.extension)), ResourceHashRS(c.hashedAs)) << c.extension;
    }
    EXPECT_EQ(MakeResourceName("C:\\skin\\Bk.PNG"), "Bk.imge");
    EXPECT_EQ(MakeResourceName("share/readme"), "readme");
}
