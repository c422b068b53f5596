// The notice file fetched from python's http.server on the loopback, as the frame window's
// timer starts it: the job comes back to the window, whole and marked or not done.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/scene/NoticeDownload.h"
#include "platform/win/Clock.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WebServer.h"

namespace {

constexpr UINT kReady = 0x8000 + 1559;
constexpr ULONGLONG kBoundMs = 20000;

LRESULT CALLBACK TargetProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

HWND MakeTarget()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = &TargetProc;
    wc.lpszClassName = "NoticeTarget";
    RegisterClassA(&wc);
    return CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

// The job posted to the window, or null when none came within the bound.
std::unique_ptr<NoticeJob> WaitForJob(HWND target)
{
    const ULONGLONG deadline = GetTickCount64() + kBoundMs;
    MSG m{};
    while (GetTickCount64() < deadline) {
        if (PeekMessageA(&m, target, kReady, kReady, PM_REMOVE))
            return std::unique_ptr<NoticeJob>(reinterpret_cast<NoticeJob*>(m.wParam));
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1000, QS_ALLINPUT);
    }
    return nullptr;
}

} // namespace

TEST(NoticeDownloadTest, TheJobComesBackWithTheMarkedFileWhole)
{
    qrwtest::TempFolder folder;
    std::filesystem::create_directories(folder.Path() + "/notify/game");
    const std::string marked = "<NOTIFY><c=255>今日公告</c> <a href=\"http://web.example/x\">活动</a>\r\n";
    std::string big = "<notify>";
    big.resize(NOTICE_FILE_MAX + 1, 'x');
    std::string binary = "<notify>";
    binary += std::string("\0\x01\xff", 3);
    const struct {
        const char* name;
        std::string content; // none: not on the server
        bool bDone;
    } cases[] = {
        {"1", marked, true},    {"2", binary, true}, {"3", "no marker here", false},
        {"4", "<notif", false}, {"5", big, false},   {"6", "", false},
    };
    for (const auto& c : cases)
        if (!c.content.empty())
            std::ofstream(folder.Path() + "/notify/game/" + c.name + ".txt", std::ios::binary) << c.content;
    WebServer server(folder.Path());
    ASSERT_NE(server.Port(), 0);
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());
    HWND target = MakeTarget();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartNoticeDownload(target, kReady, host, std::string("/notify/game/") + c.name + ".txt"));
        const std::unique_ptr<NoticeJob> job = WaitForJob(target);
        ASSERT_TRUE(job);
        EXPECT_EQ(job->bDone, c.bDone);
        EXPECT_EQ(job->strText, c.bDone ? c.content : "");
    }
    DestroyWindow(target);
}

TEST(NoticeDownloadTest, OnlyAPlainHostIsAsked)
{
    const struct {
        std::string host;
        bool bPlain;
    } cases[] = {
        {"notice.example.com", true},
        {"127.0.0.1:8080", true},
        {"Web-1.Example:80", true},
        {"", false},
        {"user@host", false},
        {"host/path", false},
        {"host:", false},
        {"host:80:81", false},
        {"host:12a", false},
        {"-host", false},
        {"ho st", false},
        {"host?x=1", false},
        {"host#x", false},
        {std::string(64, 'a'), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(IsPlainNoticeHost(c.host), c.bPlain);
        if (!c.bPlain) {
            EXPECT_FALSE(StartNoticeDownload(nullptr, kReady, c.host, "/notify/game/1.txt"));
        }
    }
}
