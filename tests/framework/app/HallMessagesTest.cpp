// The hall channel against a real second process playing the hall: records and
// their cipher, the sign request and its answers, signed addresses, web pages.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "framework/app/GameApp.h"
#include "framework/app/WebPageRecord.h"
#include "framework/protocol/HallRecords.h"
#include "framework/web/UrlFilter.h"
#include "net/PacketCipher.h"
#include "net/PacketFlags.h"
#include "platform/afx/Wnd.h"
#include "platform/ipc/Ipc.h"
#include "platform/shell/Shell.h"
#include "platform/win/Clock.h"
#include "platform/win/CommandLine.h"
#include "platform/win/Profile.h"
#include "platform/win/Sync.h"
#include "platform/win/Thread.h"
#include "tests/framework/connection/CommThreadRunner.h"
#include "tests/net/socket/ParkStepper.h"
#include "tests/platform/ipc/PeerProcess.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/TempFolder.h"

namespace {

using ipctest::PeerProcess;

const uint8_t kHallKey[16] = {0x31, 0x07, 0xA2, 0x5C, 0x19, 0xE4, 0x80, 0x6B,
                              0x3D, 0xF1, 0x2A, 0x94, 0x58, 0xC6, 0x0E, 0x77};
const uint8_t kListKey[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10};
constexpr int kUserID = 555;
constexpr DWORD kBoundMs = 20000;

class TestGameApp : public CGameApp {
public:
    TestGameApp() : CGameApp("fwhalltest", 22378, 1, 0) {}
    int GetChairCount() override { return 5; }
};

std::string Hex(const void* data, size_t n)
{
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        const uint8_t b = static_cast<const uint8_t*>(data)[i];
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    return out;
}

std::string HandleText(HWND h)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(reinterpret_cast<uintptr_t>(h)));
    return text;
}

// The hall's side of the cipher, with the same key file's bytes.
std::vector<uint8_t> Crypt(const std::vector<uint8_t>& in, bool encipher)
{
    std::vector<uint8_t> out(in.size() + 16);
    uint32_t n = static_cast<uint32_t>(out.size());
    EXPECT_TRUE(CPacketCipher::Crypt(kHallKey, 128, in.data(), static_cast<uint32_t>(in.size()), out.data(), &n,
                                     PACKET_CIPHER_AES | (encipher ? PACKET_ENCODE : PACKET_DECODE)));
    out.resize(in.size());
    return out;
}

class HallMessagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static const qrwtest::TempFolder runtime{"hall-run"};
        setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
        ASSERT_TRUE(IpcStartup());
        s_runtime = &runtime.Path();
    }

    void SetUp() override
    {
        m_root = m_folder.Path();
        std::filesystem::create_directories(m_root + "/system");
        std::filesystem::create_directories(m_root + "/hall/Share/advert");
        setenv("VKBR_SYSTEM_DIR", (m_root + "/system").c_str(), 1);
        WritePrivateProfileStringA("SYSTEM", "ExePath", (m_root + "/hall/lobby").c_str(),
                                   (m_root + "/system/wzhd.ini").c_str());
        WriteFile(m_root + "/hall/hallkey.dat", kHallKey, sizeof kHallKey);
        WriteFile(m_root + "/hall/Share/advert/domainkey.dat", kListKey, sizeof kListKey);
        WriteWhitelist({"x.y"});
        m_hall = std::make_unique<PeerProcess>(*s_runtime, m_root + "/system");
        std::string accept = "accept";
        for (uint32_t message : HALL_POSTED_MESSAGES)
            accept += " " + std::to_string(message);
        m_hall->Command(accept);
        ASSERT_EQ(m_hall->WaitLine("accepted"), "accepted");
        m_hallWindow = m_hall->Ask("expose ZeveZivaFrame", "window");
        ASSERT_FALSE(m_hallWindow.empty());
    }
    void TearDown() override
    {
        m_app.reset();
        m_hall.reset();
        SetCommandLineA(nullptr);
    }

    static void WriteFile(const std::string& path, const void* data, size_t n)
    {
        std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
        chmod(path.c_str(), 0600);
    }
    void WriteWhitelist(const std::vector<std::string>& hosts)
    {
        std::string bytes;
        for (const std::string& host : hosts) {
            uint8_t plain[64] = {};
            std::memcpy(plain, host.data(), host.size());
            uint8_t coded[80];
            uint32_t n = sizeof coded;
            CPacketCipher::Crypt(kListKey, 128, plain, 64, coded, &n, PACKET_CIPHER_AES | PACKET_ENCODE);
            bytes.append(reinterpret_cast<const char*>(coded), 64);
        }
        WriteFile(m_root + "/hall/Share/advert/domain.dat", bytes.data(), bytes.size());
    }

    // An application started by this hall (or by none, with hallWindow "0").
    TestGameApp& StartApp(const std::string& hallWindow)
    {
        const unsigned long h = std::strtoul(hallWindow.c_str(), nullptr, 16);
        const std::string line =
            "\"7|127.0.0.1|33|" + std::to_string(static_cast<int>(h)) + "|0|" + std::to_string(kUserID) + "|4|2|0\"";
        SetCommandLineA(line.c_str());
        m_app = std::make_unique<TestGameApp>();
        EXPECT_TRUE(m_app->ParseHallCommandLine());
        EXPECT_TRUE(m_app->LoadHallKey());
        return *m_app;
    }

    // The next record the hall received: its code and its bytes.
    std::pair<unsigned long, std::vector<uint8_t>> NextRecord()
    {
        std::string copy = m_hall->WaitLine("copy ");
        std::string bytes = m_hall->WaitLine("bytes ");
        if (copy.empty() || bytes.size() < 6)
            return {0, {}};
        return {std::strtoul(copy.c_str() + 5, nullptr, 10), FromHex(bytes.substr(6))};
    }

    // Waits at the hall for the sign request; the answer window and the cookie.
    std::pair<std::string, uint32_t> NextSignRequest()
    {
        std::string post = m_hall->WaitLine("post " + std::to_string(HALL_MSG_SIGN_REQUEST) + " ");
        unsigned long w = 0, cookie = 0;
        std::sscanf(post.c_str(), "post %*u %lu %lu", &w, &cookie);
        return {HandleText(reinterpret_cast<HWND>(static_cast<uintptr_t>(w))), static_cast<uint32_t>(cookie)};
    }

    std::string Answer(PeerProcess& from, const std::string& window, int32_t userID, uint32_t cookie, const char* sign,
                       size_t size = sizeof(HallSignAnswer))
    {
        HallSignAnswer answer{};
        answer.nUserID = userID;
        std::snprintf(answer.szSign, sizeof answer.szSign, "%s", sign);
        answer.dwCookie = cookie;
        std::vector<uint8_t> plain(reinterpret_cast<uint8_t*>(&answer), reinterpret_cast<uint8_t*>(&answer) + size);
        std::vector<uint8_t> coded = Crypt(plain, true);
        return from.Ask("sendhex " + window + " 14 " + Hex(coded.data(), coded.size()) + " 5000", "sent");
    }

    static const std::string* s_runtime;
    qrwtest::TempFolder m_folder{"hall"}; // outlives the hall and the application below
    std::string m_root;
    std::unique_ptr<PeerProcess> m_hall;
    std::string m_hallWindow;
    std::unique_ptr<TestGameApp> m_app;
};
const std::string* HallMessagesTest::s_runtime = nullptr;

class MainWnd : public CWnd {
public:
    MainWnd() { CreateEx(0, AfxRegisterWndClass(0), "", 0, 0, 0, 0, 0, HWND_MESSAGE, 0); }
};

TEST_F(HallMessagesTest, RecordCipherRoundTripsAndRefusesPartialBlocks)
{
    TestGameApp& app = StartApp(m_hallWindow);
    for (int n : {16, 160, 272, 544}) {
        std::vector<BYTE> plain(static_cast<size_t>(n)), coded(plain.size()), back(plain.size());
        for (int i = 0; i < n; ++i)
            plain[static_cast<size_t>(i)] = static_cast<BYTE>(i * 7 + 1);
        ASSERT_TRUE(app.EncipherHallRecord(n, plain.data(), coded.data()));
        EXPECT_NE(coded, plain);
        EXPECT_EQ(std::vector<uint8_t>(coded.begin(), coded.end()),
                  Crypt(std::vector<uint8_t>(plain.begin(), plain.end()), true)); // what the hall reads
        ASSERT_TRUE(app.DecipherHallRecord(n, back.data(), coded.data()));
        EXPECT_EQ(back, plain) << n;
    }
    BYTE buf[100] = {};
    EXPECT_FALSE(app.EncipherHallRecord(100, buf, buf));
    EXPECT_FALSE(app.DecipherHallRecord(0, buf, buf));
}

TEST_F(HallMessagesTest, MissingKeyFileStopsTheChannel)
{
    std::filesystem::remove(m_root + "/hall/hallkey.dat");
    SetCommandLineA("\"7|h|33|0|0|555|4|2|0\"");
    TestGameApp app;
    app.ParseHallCommandLine();
    EXPECT_FALSE(app.LoadHallKey());
    BYTE buf[16] = {};
    EXPECT_FALSE(app.EncipherHallRecord(16, buf, buf));
}

TEST_F(HallMessagesTest, StatusAndTextRecordsReachTheHall)
{
    TestGameApp& app = StartApp(m_hallWindow);
    MainWnd main;
    app.m_pMainWnd = &main;
    app.SetVersionCheck(0x11, 0x22);
    app.SendHallStatus(main.m_hWnd);
    auto [code, bytes] = NextRecord();
    EXPECT_EQ(code, HALL_CODE_STATUS);
    ASSERT_EQ(bytes.size(), sizeof(HallStatusRecord));
    HallStatusRecord status;
    std::memcpy(&status, bytes.data(), sizeof status);
    EXPECT_EQ(status.dwWindow, HandleToUlong(main.m_hWnd));
    EXPECT_EQ(status.nUserID, kUserID);
    EXPECT_EQ(status.nHallTableNO, 4);
    EXPECT_EQ(status.nChairNO, 2);
    EXPECT_EQ(status.dwVersionCheck1, 0x11u);
    EXPECT_EQ(status.dwVersionCheck2, 0x22u);
    EXPECT_EQ(status.nHallGameID, 7);
    EXPECT_EQ(status.bLostInGame, 0);

    app.SetLostInGame(TRUE); // a broken connection during a game
    app.SendHallStatus(nullptr);
    std::tie(code, bytes) = NextRecord();
    EXPECT_EQ(code, HALL_CODE_STATUS_LOST);
    std::memcpy(&status, bytes.data(), sizeof status);
    EXPECT_EQ(status.bLostInGame, 1);
    EXPECT_EQ(status.dwWindow, 0u);

    const std::string longText(300, 'k');
    EXPECT_TRUE(app.SendHallRecord(longText.c_str(), 9));
    std::tie(code, bytes) = NextRecord();
    EXPECT_EQ(code, HALL_CODE_TEXT);
    ASSERT_EQ(bytes.size(), sizeof(HallTextRecord));
    std::vector<uint8_t> plain = Crypt(bytes, false);
    HallTextRecord text;
    std::memcpy(&text, plain.data(), sizeof text);
    EXPECT_EQ(text.dwMainWindow, HandleToUlong(app.GetMainWindowForHall()));
    EXPECT_GE(text.dwMainWindow, 0x80000000u); // the handle the hall can reach
    EXPECT_EQ(text.nUserID, kUserID);
    EXPECT_EQ(text.nHallRoomID, 33);
    EXPECT_EQ(text.nRequestCode, 9);
    EXPECT_EQ(std::string(text.szText), longText.substr(0, 255));
    app.m_pMainWnd = nullptr;
}

TEST_F(HallMessagesTest, RoomMoveSendsNothingWhileAGameRunsOrOutsideTheRoomList)
{
    TestGameApp& app = StartApp(m_hallWindow);
    MainWnd main;
    app.m_pMainWnd = &main;
    app.SetGameRunning();
    EXPECT_FALSE(app.SendRoomMove(40));
    app.ClearGameRunning();
    EXPECT_FALSE(app.SendRoomMove(40)); // the hall's room is not in the (empty) room list
    app.SendHallStatus(main.m_hWnd);
    EXPECT_EQ(NextRecord().first, HALL_CODE_STATUS); // the first record the hall sees
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, main.m_hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE)); // the window stays open
    app.m_pMainWnd = nullptr;
}

TEST_F(HallMessagesTest, WebCommandsGoToTheHallFrameByClass)
{
    TestGameApp& app = StartApp(m_hallWindow);
    EXPECT_TRUE(app.PostToHallFrame(HALL_MSG_CHANGE_CLOTHING, kUserID, 0));
    EXPECT_EQ(m_hall->WaitLine("post "), "post " + std::to_string(HALL_MSG_CHANGE_CLOTHING) + " 555 0");
    m_hall->Command("destroy");
    ASSERT_EQ(m_hall->WaitLine("destroyed"), "destroyed");
    EXPECT_FALSE(app.PostToHallFrame(HALL_MSG_BECOME_MEMBER, kUserID, 0));
}

// The sign request blocks its caller; here a thread of its own stands for the UI thread.
class SignWaiter {
public:
    explicit SignWaiter(CGameApp& app) : m_thread([this, &app] { m_sign = app.GetHallSign(); }) {}
    std::string Result()
    {
        m_thread.join();
        return m_sign;
    }

private:
    std::string m_sign;
    std::thread m_thread;
};

TEST_F(HallMessagesTest, SignAnswerInTimeIsTakenAndWrongOnesAreDropped)
{
    TestGameApp& app = StartApp(m_hallWindow);
    CommThreadRunner comm(&app); // its wait dialog takes the answers
    PeerProcess stranger(*s_runtime, m_root + "/system");

    SignWaiter waiter(app);
    auto [window, cookie] = NextSignRequest();
    EXPECT_GE(std::strtoul(window.c_str(), nullptr, 16), 0x80000000ul); // the dialog as offered to other processes
    EXPECT_NE(cookie, 0u);
    EXPECT_EQ(Answer(*m_hall, window, kUserID, cookie, "short", 256), "1 0");  // too short
    EXPECT_EQ(Answer(*m_hall, window, kUserID + 1, cookie, "other"), "1 0");   // another user
    EXPECT_EQ(Answer(*m_hall, window, kUserID, cookie + 1, "unknown"), "1 0"); // no such request
    EXPECT_EQ(Answer(stranger, window, kUserID, cookie, "forged"), "1 0");     // not the hall
    EXPECT_EQ(Answer(*m_hall, window, kUserID, cookie, "s1gn+/="), "1 1");
    EXPECT_EQ(waiter.Result(), "s1gn+/=");
    EXPECT_EQ(Answer(*m_hall, window, kUserID, cookie, "again"), "1 0"); // the request is gone
}

TEST_F(HallMessagesTest, ApplicationsOwnCommunicationThreadTakesTheAnswer)
{
    TestGameApp& app = StartApp(m_hallWindow);
    ASSERT_TRUE(app.StartCommThread());
    EXPECT_NE(app.GetCommThreadId(), 0u);
    ASSERT_EQ(qrwtest::WaitFor("the communication thread's dialog",
                               [&] { return app.GetSignAnswerWindow() != nullptr; },
                               {.ms = static_cast<int>(kBoundMs)}),
              "");
    std::string sign;
    std::thread ui([&] { sign = app.GetHallSign(); });
    auto [window, cookie] = NextSignRequest();
    EXPECT_EQ(Answer(*m_hall, window, kUserID, cookie, "from-hall"), "1 1");
    ui.join();
    EXPECT_EQ(sign, "from-hall");
    app.StopCommThread();
    EXPECT_EQ(app.GetCommThreadId(), 0u);
    EXPECT_EQ(Answer(*m_hall, window, kUserID, cookie, "gone"), "0 0"); // the dialog went with its thread
}

TEST_F(HallMessagesTest, LateAnswerFindsNoRequestAndDoesNoHarm)
{
    TestGameApp& app = StartApp(m_hallWindow);
    CommThreadRunner comm(&app); // its wait dialog takes the answers
    SteppedClock clock(1000);
    // The wait takes its deadline after the request has gone out: the clock moves only once
    // a thread has parked, so the wait cannot start past a step it never sees.
    std::optional<sockettest::ParkStepper> stepper(std::in_place, clock, HALL_SIGN_WAIT_MS);
    SignWaiter waiter(app);
    auto [window, cookie] = NextSignRequest();
    EXPECT_EQ(waiter.Result(), ""); // no answer within the wait: an empty sign
    stepper.reset();
    EXPECT_EQ(Answer(*m_hall, window, kUserID, cookie, "late"), "1 0");
}

TEST_F(HallMessagesTest, SignedAddressesFollowOneRule)
{
    TestGameApp& app = StartApp("0"); // no hall: the sign is empty at once
    struct Case {
        const char* url;
        BOOL withSign;
        std::string expected;
    };
    const Case cases[] = {
        {"http://w.x.y/page", TRUE, "http://w.x.y/page?uid=555&sign="},
        {"http://w.x.y/page?a=1", TRUE, "http://w.x.y/page?a=1&uid=555&sign="},
        {"HTTP://X.Y/", TRUE, "HTTP://X.Y/?uid=555&sign="},
        {"http://w.x.y/page", FALSE, "http://w.x.y/page"},
        {"http://evil.example/page", TRUE, "http://evil.example/page"}, // host not allowed
        {"http://evil.example?.x.y", TRUE, "http://evil.example?.x.y"}, // a bypass of the host parse
        {"http://x.y@evil.example/", TRUE, "http://x.y@evil.example/"},
        {"https://w.x.y/page", TRUE, "https://w.x.y/page"}, // only http is signed
        {"javascript:go()", TRUE, "javascript:go()"},
        {"w.x.y/page", TRUE, "w.x.y/page"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app.MakeSignedUrl(c.url, c.withSign), c.expected) << c.url;
}

TEST_F(HallMessagesTest, SignFromTheHallIsEscapedInTheQuery)
{
    TestGameApp& app = StartApp(m_hallWindow);
    CommThreadRunner comm(&app); // its wait dialog takes the answers
    std::string url;
    std::thread ui([&] { url = app.MakeSignedUrl("http://w.x.y/p", TRUE); });
    auto [window, cookie] = NextSignRequest();
    EXPECT_EQ(Answer(*m_hall, window, kUserID, cookie, "a+b/c=&d"), "1 1");
    ui.join();
    EXPECT_EQ(url, "http://w.x.y/p?uid=555&sign=a%2Bb%2Fc%3D%26d");
}

TEST_F(HallMessagesTest, TheOpenedPageIsToldToTheMainWindow)
{
    TestGameApp& app = StartApp("0");
    ShellSetOpener("/bin/true");
    MainWnd main;
    app.m_pMainWnd = &main;
    app.OpenWebPage("http://w.x.y/news", FALSE);
    MSG m{};
    const ULONGLONG deadline = GetTickCount64() + kBoundMs;
    bool got = false;
    while (!got && GetTickCount64() < deadline) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT);
        while (!got && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            got = m.message == WM_WEB_PAGE_OPENED && m.hwnd == main.m_hWnd;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_TRUE(ShellWaitIdle(kBoundMs));
    ShellSetOpener(nullptr);
    app.m_pMainWnd = nullptr;
}

} // namespace
