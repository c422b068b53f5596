/*
 * Checks which targets the shell functions open and what the opened program receives. ShellOpener
 * puts a script in the place of the system's opener, the shell functions start it as a child, and
 * the tests read back the text it wrote. Output and Reset first wait for the children to end, so a
 * reading holds finished runs. The opener, the openable folders and XDG_RUNTIME_DIR outlast a
 * call, so each is set before opening and put back at the end.
 */
#include "platform/display/DisplayWindows.h"
#include "tests/engine/richtext/ShellOpener.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

intptr_t Open(const std::string& target)
{
    // The returned handle is really a status number: above 32 the target was opened, at 32 or
    // below it was not.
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
    // The link lies inside the allowed folder but leads out of it, so comparing the path's text
    // alone would let it pass.
    std::filesystem::create_directory_symlink(base + "/outside", base + "/program/escape");
    ShellSetOpenableFolders({base + "/program"});
    ShellOpener opener(base);
    struct Case {
        std::string target;
        bool opened;
        std::string argument; // what the opener gets
    };
    // The opener gets the resolved path, so the expectation is resolved too, including links above
    // the test folder.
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
        // The comparison ends after the argument line, because the descriptor list that follows
        // can vary between runs.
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
    // dup2 leaves close-on-exec off on the copy, and a number as high as 100 stands out from the
    // child's own descriptors.
    ASSERT_EQ(dup2(fds[0], 100), 100);
    ASSERT_GT(Open("http://a.cn"), 32);
    const std::string out = opener.Output();
    close(100);
    close(fds[0]);
    close(fds[1]);
    const std::string line = out.substr(out.rfind("arg=http://a.cn\n") + 16);
    // The list is separated by blanks; with one added in front, 100 matches only as a whole
    // number, wherever it stands.
    EXPECT_EQ((" " + line).find(" 100 "), std::string::npos) << line;
}

// A secret address reaches the opener only inside a private page that forwards to it: the
// command line holds the page's path, the page is the owner's alone and its address cannot
// break out of the forwarding attribute.
TEST(ShellTest, PrivateOpeningKeepsTheAddressOffTheCommandLine)
{
    TestFolder folder;
    ShellOpener opener(folder.Path());
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string saved = runtime != nullptr ? runtime : "";
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    ASSERT_GT(reinterpret_cast<intptr_t>(ShellOpenWebAddressPrivately("http://a.cn/p?uid=5&sign=SECRET'\"<x>")), 32);
    const std::string out = opener.Output();
    EXPECT_EQ(out.find("SECRET"), std::string::npos) << out;
    const size_t at = out.find("arg=file://");
    ASSERT_NE(at, std::string::npos) << out;
    const std::string path = out.substr(at + 11, out.find('\n', at) - at - 11);
    EXPECT_EQ(path.rfind(folder.Path(), 0), 0u) << path;
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(path);
    std::stringstream page;
    page << in.rdbuf();
    EXPECT_NE(page.str().find("content=\"0;url='http://a.cn/p?uid=5&amp;sign=SECRET%27%22%3Cx%3E'\""),
              std::string::npos)
        << page.str();

    // The same checks as any web address: what ShellExecuteA refuses is refused here too.
    opener.Reset();
    for (const char* refused : {"file:///etc/passwd", "http://a.cn/ x", "javascript:alert(1)", ""})
        EXPECT_LE(reinterpret_cast<intptr_t>(ShellOpenWebAddressPrivately(refused)), 32) << refused;
    EXPECT_EQ(opener.Output(), "");
    // A variable that was unset is removed again, since an empty value is not the same as none.
    if (runtime != nullptr)
        setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

} // namespace
