#include "tests/platform/display/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string SdlClipboard()
{
    std::string text;
    CallOnDisplay([&] {
        char* raw = SDL_GetClipboardText();
        text = raw ? raw : "";
        SDL_free(raw);
    });
    return text;
}

void SetSdlClipboard(const char* utf8)
{
    CallOnDisplay([&] { SDL_SetClipboardText(utf8); });
}

HGLOBAL TextBlock(const std::string& gbk)
{
    HGLOBAL block = GlobalAlloc(GMEM_ZEROINIT, gbk.size() + 1);
    std::memcpy(GlobalLock(block), gbk.data(), gbk.size());
    GlobalUnlock(block);
    return block;
}

std::string ReadClipboard()
{
    EXPECT_TRUE(OpenClipboard(nullptr));
    std::string text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    EXPECT_TRUE(CloseClipboard());
    return text;
}

TEST(DisplayClipboard, CopiedGbkTextReachesTheDesktopAsUtf8)
{
    struct Case {
        const char* gbk; // compiled as GBK
        const char8_t* utf8;
    };
    const Case cases[] = {
        {"abc", u8"abc"},
        {"中文\r\n第二行", u8"中文\n第二行"},
        {"a\rb\n", u8"a\rb\n"},
        {"尾\xD6", u8"尾?"}, // a lone lead byte at the end
        {"\x7F"
         "x",
         u8"\x7F"
         "x"},
    };
    EXPECT_EQ(0, RunWithDisplay([&] {
                  for (const Case& c : cases) {
                      SCOPED_TRACE(reinterpret_cast<const char*>(c.utf8));
                      ASSERT_TRUE(OpenClipboard(nullptr));
                      EXPECT_TRUE(EmptyClipboard());
                      HGLOBAL block = TextBlock(c.gbk);
                      EXPECT_EQ(block, SetClipboardData(CF_TEXT, block));
                      EXPECT_TRUE(CloseClipboard());
                      EXPECT_EQ(reinterpret_cast<const char*>(c.utf8), SdlClipboard());
                  }
              }));
}

TEST(DisplayClipboard, DesktopTextArrivesAsGbkWithWindowsLineEnds)
{
    struct Case {
        const char8_t* utf8;
        const char* gbk;
    };
    const Case cases[] = {
        {u8"你好", "你好"},
        {u8"一\n二\r\n三", "一\r\n二\r\n三"},
        {u8"x😀y", "x?y"},
    };
    EXPECT_EQ(0, RunWithDisplay([&] {
                  for (const Case& c : cases) {
                      SCOPED_TRACE(reinterpret_cast<const char*>(c.utf8));
                      SetSdlClipboard(reinterpret_cast<const char*>(c.utf8));
                      EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
                      EXPECT_EQ(std::string(c.gbk), ReadClipboard());
                  }
                  SetSdlClipboard("");
                  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
                  ASSERT_TRUE(OpenClipboard(nullptr));
                  EXPECT_EQ(nullptr, GetClipboardData(CF_TEXT));
                  CloseClipboard();
              }));
}

TEST(DisplayClipboard, RefusesWhatWindowsRefuses)
{
    EXPECT_EQ(0, RunWithDisplay([] {
                  HGLOBAL block = TextBlock("kept");
                  // Not open on this thread.
                  EXPECT_FALSE(EmptyClipboard());
                  EXPECT_EQ(nullptr, SetClipboardData(CF_TEXT, block));
                  EXPECT_EQ(nullptr, GetClipboardData(CF_TEXT));
                  EXPECT_FALSE(CloseClipboard());

                  ASSERT_TRUE(OpenClipboard(nullptr));
                  EXPECT_TRUE(OpenClipboard(nullptr)); // again on the same thread
                  BOOL openedElsewhere = TRUE;
                  HANDLE other = CreateThread(
                      nullptr, 0,
                      [](LPVOID result) -> DWORD {
                          *static_cast<BOOL*>(result) = OpenClipboard(nullptr);
                          return 0;
                      },
                      &openedElsewhere, 0, nullptr);
                  ASSERT_EQ(WaitForSingleObject(other, 5000), WAIT_OBJECT_0) << "the other thread's open";
                  CloseHandle(other);
                  EXPECT_FALSE(openedElsewhere);

                  // Other formats and foreign handles leave the block with the caller.
                  EXPECT_EQ(nullptr, SetClipboardData(2, block));
                  int local = 0;
                  EXPECT_EQ(nullptr, SetClipboardData(CF_TEXT, &local));
                  EXPECT_EQ(nullptr, GetClipboardData(2));
                  EXPECT_FALSE(IsClipboardFormatAvailable(2));
                  EXPECT_TRUE(CloseClipboard());
                  EXPECT_EQ(nullptr, GlobalFree(block));
              }));
    EXPECT_FALSE(OpenClipboard(nullptr)); // no display loop
}

TEST(DisplayClipboard, GlobalBlocksCheckTheirHandles)
{
    EXPECT_EQ(nullptr, GlobalAlloc(GMEM_FIXED, 0));
    HGLOBAL block = GlobalAlloc(GHND, 16);
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(16u, GlobalSize(block));
    auto* bytes = static_cast<BYTE*>(GlobalLock(block));
    ASSERT_EQ(block, bytes);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(0, bytes[i]);
    EXPECT_EQ(block, GlobalLock(block));
    EXPECT_TRUE(GlobalUnlock(block));  // still locked once
    EXPECT_FALSE(GlobalUnlock(block)); // now free
    EXPECT_FALSE(GlobalUnlock(block)); // not locked at all
    EXPECT_EQ(nullptr, GlobalFree(block));

    int local = 0;
    EXPECT_EQ(nullptr, GlobalLock(block)); // freed
    EXPECT_EQ(0u, GlobalSize(&local));
    EXPECT_EQ(static_cast<HGLOBAL>(&local), GlobalFree(&local));
}

} // namespace
