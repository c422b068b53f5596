#include "platform/display/DisplayWindows.h"
#include "tests/engine/richtext/ShellOpener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

intptr_t Open(const std::string& target)
{
    return reinterpret_cast<intptr_t>(
        ShellExecuteA(HWND{}, nullptr, "iexplore", target.c_str(), nullptr, SW_SHOWNORMAL));
}

TEST(ShellTest, OnlyWebAddressesAndAllowedFoldersAreOpened)
{
    TestFolder folder;
    const std::string base = folder.Path();
    std::filesystem::create_directories(base + "/program/replays");
    std::filesystem::create_directories(base + "/outside");
    std::ofstream(base + "/program/file.txt") << "x";
    std::filesystem::create_directory_symlink(base + "/outside", base + "/program/escape");
    ShellSetOpenableFolders({base + "/program"});
    ShellOpener opener(base);
    struct Case {
        std::string target;
        bool opened;
        std::string argument; // what the opener gets
    };
    const std::string program = std::filesystem::canonical(base + "/program").string();
    const Case cases[] = {
        {"http://a.cn/x?y=1&z=2", true, "http://a.cn/x?y=1&z=2"},
        {"HTTPS://b.cn", true, "HTTPS://b.cn"},
        {"http://a.cn/\xD6\xD0", true, "http://a.cn/\xE4\xB8\xAD"},
        {"http://a.cn/ x", false, ""},
        {"http://a.cn/\nx", false, ""},
        {"ftp://a.cn", false, ""},
        {"javascript:alert(1)", false, ""},
        {"file:///etc", false, ""},
        {"--help", false, ""},
        {base + "/program/replays", true, program + "/replays"},
        {base + "/program/../program", true, program},
        {base + "/program/file.txt", false, ""},
        {base + "/program/escape", false, ""},
        {base + "/outside", false, ""},
        {base + "/missing", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        opener.Reset();
        EXPECT_EQ(Open(c.target) > 32, c.opened) << c.target;
        const std::string out = opener.Output();
        if (c.opened)
            EXPECT_EQ(out.substr(0, out.find("\n", out.find("arg=")) + 1), "argc=1\narg=" + c.argument + "\n")
                << c.target;
        else
            EXPECT_EQ(out, "") << c.target;
    }
    ShellSetOpenableFolders({});
}

TEST(ShellTest, TheChildInheritsNoDescriptorOfOurs)
{
    TestFolder folder;
    ShellOpener opener(folder.Path());
    int fds[2];
    ASSERT_EQ(pipe(fds), 0); // deliberately without close-on-exec
    ASSERT_EQ(dup2(fds[0], 100), 100);
    ASSERT_GT(Open("http://a.cn"), 32);
    const std::string out = opener.Output();
    close(100);
    close(fds[0]);
    close(fds[1]);
    const std::string line = out.substr(out.rfind("arg=http://a.cn\n") + 16);
    EXPECT_EQ((" " + line).find(" 100 "), std::string::npos) << line;
}

} // namespace
