#include <gtest/gtest.h>

#include <cstring>

// Every target compiles with the GBK execution charset: the system's texts are GBK at run time.
TEST(ExecCharset, NarrowLiteralsAreGbk)
{
    const char* text = "我";
    ASSERT_EQ(std::strlen(text), 2u);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0xCE);
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 0xD2);
}
