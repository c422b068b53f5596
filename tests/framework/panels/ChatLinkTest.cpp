// Links clicked in the chat view reach the desktop through the shell's opener, played here
// by a script that writes down what it is given: web addresses through the application's
// web page opener (signed for the hosts the whitelist allows), the screenshot folder as a
// folder, and nothing else.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/util/EngineFiles.h"
#include "framework/app/GameApp.h"
#include "framework/panels/ChatView.h"
#include "framework/protocol/HallRecords.h"
#include "framework/web/Screenshot.h"
#include "net/PacketCipher.h"
#include "net/PacketFlags.h"
#include "platform/shell/Shell.h"
#include "platform/win/Clock.h"
#include "platform/win/CommandLine.h"
#include "platform/win/Profile.h"
#include "platform/win/Thread.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"

namespace {

const uint8_t kListKey[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10};
constexpr ULONGLONG kBoundMs = 10000;

class LinkApp : public CGameApp {
public:
    LinkApp() : CGameApp("fwtest_chatlink", 22378, 1, 2) {}
    int GetChairCount() override { return 5; }
};

class ChatLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(m_root.File("system"));
        std::filesystem::create_directories(m_root.File("hall/Share/advert"));
        std::filesystem::create_directories(m_root.File("bin/temp/sub"));
        std::filesystem::create_directories(m_root.File("outside"));
        qrwtest::TempFolder::Write(m_root.File("bin/temp/shot.jpg"), "jpeg");
        setenv("VKBR_SYSTEM_DIR", m_root.File("system").c_str(), 1);
        WritePrivateProfileStringA("SYSTEM", "ExePath", m_root.File("hall/lobby").c_str(),
                                   m_root.File("system/wzhd.ini").c_str());
        qrwtest::TempFolder::Write(m_root.File("hall/Share/advert/" + std::string(WHITELIST_KEY_FILE)),
                                   std::string(reinterpret_cast<const char*>(kListKey), sizeof kListKey));
        chmod(m_root.File("hall/Share/advert/" + std::string(WHITELIST_KEY_FILE)).c_str(), 0600);
        uint8_t plain[64] = {};
        std::memcpy(plain, "x.y", 3);
        uint8_t coded[80];
        uint32_t n = sizeof coded;
        ASSERT_TRUE(CPacketCipher::Crypt(kListKey, 128, plain, 64, coded, &n, PACKET_CIPHER_AES | PACKET_ENCODE));
        qrwtest::TempFolder::Write(m_root.File("hall/Share/advert/domain.dat"),
                                   std::string(reinterpret_cast<const char*>(coded), 64));
        // The recording opener.
        qrwtest::TempFolder::Write(m_root.File("opener"),
                                   "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + m_root.File("opened.txt") + "'\n");
        chmod(m_root.File("opener").c_str(), 0700);
        ShellSetOpener(m_root.File("opener").c_str());
        SetCommandLineA("\"7|127.0.0.1|33|0|0|555|4|2|0\"");
        m_app = std::make_unique<LinkApp>();
        ASSERT_TRUE(m_app->ParseHallCommandLine());
        // As the application's start-up does.
        ShellSetOpenableFolders({GetModuleFolder(), m_root.File("hall")});
    }

    void TearDown() override
    {
        ShellWaitIdle(kBoundMs);
        ShellSetOpener(nullptr);
        ShellSetOpenableFolders({});
        m_app.reset();
        SetCommandLineA(nullptr);
    }

    std::vector<std::string> Opened() const
    {
        std::ifstream in(m_root.File("opened.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line.rfind("file://", 0) == 0 ? Forwarded(line.substr(7)) : line);
        return lines;
    }

    // Web addresses reach the opener inside a private page: the address it forwards to.
    static std::string Forwarded(const std::string& path)
    {
        std::ifstream in(path);
        const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = page.find("url='");
        std::string url =
            at == std::string::npos ? "no page " + path : page.substr(at + 5, page.find('\'', at + 5) - at - 5);
        for (size_t amp; (amp = url.find("&amp;")) != std::string::npos;)
            url.replace(amp, 5, "&");
        return url;
    }

    // Waits until the opener has been run `count` times in all.
    void WaitForOpened(size_t count) const
    {
        const ULONGLONG deadline = GetTickCount64() + kBoundMs;
        while (Opened().size() < count && GetTickCount64() < deadline)
            ShellWaitIdle(
                50); // returns at once while no child runs: the web opener's thread may not have started one yet
        ShellWaitIdle(kBoundMs);
    }

    qrwtest::TempFolder m_root{"chatlink"};
    qrwtest::ScopedProgramFolder m_program{m_root.File("bin")};
    std::unique_ptr<LinkApp> m_app;
};

TEST_F(ChatLinkTest, WebAddressesAndTheScreenshotFolderOpenAndNothingElse)
{
    CChatView view;
    const std::string temp = GetScreenshotFolder();
    const std::string refused[] = {
        "javascript:alert(1)",
        "file:///etc/passwd",
        "lxfapp:changeclothing",
        "ftp://x.y/file",
        "C:\\Windows\\",
        temp + "shot.jpg",           // a file, not a folder
        temp + "..\\",               // the program folder
        temp + "..\\temp\\..\\..\\", // above it
        m_root.File("hall"),         // openable by the shell, but no screenshot folder
        m_root.File("outside"),
        temp + "missing\\",
        "",
    };
    for (const std::string& link : refused)
        view.OpenLink(link.c_str());
    ShellWaitIdle(kBoundMs);
    const struct {
        std::string link;
        std::string opened;
    } opens[] = {
        {"http://x.y/page", "http://x.y/page?uid=555&sign="},
        {"HTTP://sub.x.y/p?a=1", "HTTP://sub.x.y/p?a=1&uid=555&sign="},
        {"http://evil.example/page", "http://evil.example/page"}, // not signed
        {"http://x.y@evil.example/", "http://x.y@evil.example/"},
        {"https://x.y/page", "https://x.y/page"},
        {temp, m_root.File("bin/temp")},
        {temp + "sub\\", m_root.File("bin/temp/sub")},
        {temp + "sub\\..\\", m_root.File("bin/temp")},
    };
    std::vector<std::string> expected;
    for (const auto& c : opens) {
        view.OpenLink(c.link.c_str());
        expected.push_back(c.opened);
        WaitForOpened(expected.size());
    }
    EXPECT_EQ(Opened(), expected);
}

} // namespace
