#include "tests/framework/app/AppFixture.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/connection/GameConnection.h"
#include "framework/notify/GameNotify.h"
#include "framework/protocol/HallRecords.h"
#include "framework/protocol/NotifyIds.h"
#include "framework/scene/GameFrameWnd.h"
#include "framework/scene/GameGlobals.h"
#include "framework/scene/NoticeDownload.h"
#include "net/NetMsg.h"
#include "platform/display/DisplayWindows.h"
#include "platform/win/Clock.h"
#include "platform/win/CommandLine.h"
#include "platform/win/Profile.h"
#include "platform/win/Thread.h"
#include "platform/win/Window.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/framework/app/StartupBlockBuilder.h"
#include "tests/framework/scene/RecordingScene.h"

namespace {

// A root scene that counts its start-ups.
class StartupRoot : public WindowObject {
public:
    // The base start-up is not called, so the count shows how often the frame asked for it and
    // nothing else is set going by it.
    void Startup() override { ++startups; }
    int startups = 0;
};

// An application whose main frame is the framework's frame window over a plain root scene,
// with an unconnected connection.
class FrameApp : public TestGameApp {
public:
    using TestGameApp::TestGameApp;
    // The new scene is handed to the caller; root is a plain second pointer for the test, null
    // until the frame has been created, and this class does not delete it.
    WindowObject* CreateGameFrame() override { return root = new StartupRoot; }
    // Tests that post network records read the socket id from this same object, so that a record
    // can be made to match the frame's own connection or to miss it.
    CGameConnection* GetConnection() override { return &connection; }
    StartupRoot* root = nullptr;
    CGameConnection connection{nullptr, 0, 0, 0};
};

// Handles every queued message; true when WM_QUIT came.
bool Pump()
{
    // PeekMessageA reports WM_QUIT like any other message, so it has to be picked out by hand. It
    // belongs to no window and is not dispatched, and the loop goes on to empty the queue.
    // PM_REMOVE takes it out, so a later call returns false unless a new WM_QUIT has come: the
    // result must be used at once.
    bool quit = false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit = true;
            continue;
        }
        DispatchMessageA(&msg);
    }
    return quit;
}

// Moves the stepped clock in 1 ms steps with the messages handled at each; true when
// WM_QUIT came.
bool Advance(DWORD ms)
{
    bool quit = false;
    // Single steps let a timer that falls due be handled at its own millisecond; one big jump
    // would handle it only after the whole span.
    for (DWORD i = 0; i < ms; ++i) {
        EngineUiClock().Advance(1);
        // Pump stands on the left of the || on purpose: the other way round, a quit seen once
        // would short-circuit it and the messages of the remaining steps would stay in the queue.
        quit = Pump() || quit;
    }
    return quit;
}

class FrameWindowTest : public AppFixture {};

} // namespace

// Follows one frame from creation to destruction: its place and style first, then its timers, then
// the start of the scene.
TEST_F(FrameWindowTest, CoversTheWorkAreaAndStartsTheSceneOnStartupDone)
{
    const std::string name = m_name;
    EXPECT_EQ(0, RunEngineUi([&] {
                  FrameApp app(name.c_str(), 22378, 1, 2);
                  app.SetReplayMode(TRUE);
                  ASSERT_TRUE(app.CreateMainFrame());
                  CGameFrameWnd* frame = app.GetMainFrame();
                  ASSERT_NE(nullptr, frame);
                  const HWND hwnd = frame->GetSafeHwnd();
                  RECT area{};
                  ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
                  Pump();
                  RECT rect{};
                  ASSERT_TRUE(GetWindowRect(hwnd, &rect));
                  EXPECT_EQ(area.left, rect.left);
                  EXPECT_EQ(area.top, rect.top);
                  EXPECT_EQ(area.right, rect.right);
                  EXPECT_EQ(area.bottom, rect.bottom);
                  EXPECT_EQ(static_cast<LONG>(FRAME_WINDOW_STYLE), GetWindowLongA(hwnd, GWL_STYLE));
                  EXPECT_TRUE(IsWindowVisible(hwnd));
                  // GetTimerId gives 0 for a timer that is not running. The hall watch runs from
                  // the creation of the frame, while the statistics timer gets an id here only
                  // after StartStatisticsTimer.
                  EXPECT_NE(0u, frame->GetTimerId(FRAME_TIMER_HALL_WATCH));
                  EXPECT_EQ(0u, frame->GetTimerId(FRAME_TIMER_STATISTICS));

                  EXPECT_EQ(0, app.root->startups);
                  // The queue was already pumped once without starting the scene, so the step from
                  // 0 to 1 start-ups is due to this message alone.
                  PostMessageA(hwnd, WM_FRAME_STARTUP_DONE, 0, 0);
                  Pump();
                  EXPECT_EQ(1, app.root->startups);
                  // In the offline test the enter step succeeds at once and starts no report timer.
                  EXPECT_EQ(0u, frame->GetTimerId(FRAME_TIMER_STATISTICS));

                  frame->StartStatisticsTimer(60);
                  EXPECT_NE(0u, frame->GetTimerId(FRAME_TIMER_STATISTICS));
                  // Both timers are running at this point, so the two zeros checked below show
                  // that destroying the window stops them.
                  DestroyWindow(hwnd);
                  Pump();
                  EXPECT_EQ(0u, frame->GetTimerId(FRAME_TIMER_HALL_WATCH));
                  EXPECT_EQ(0u, frame->GetTimerId(FRAME_TIMER_STATISTICS));
              }));
}

// Without a hall the placeholder login names the window and the registry key, and the hall
// fields it does not give are 0.
TEST_F(FrameWindowTest, APlaceholderLoginNamesTheWindowAndTheRegistryKey)
{
    const std::string name = m_name;
    EXPECT_EQ(0, RunEngineUi([&] {
                  FrameApp app(name.c_str(), 22378, 1, 2);
                  app.SetReplayMode(TRUE);
                  // The login is given before the main frame is made, and the window created after
                  // it carries the title. Of the numbers, 30 comes back from GetHallArg1 and 1
                  // from GetHallTableNO; the title serves both as caption and as registry key.
                  app.SetPlaceholderLogin(30, 0, 1, "127.0.0.1", "录像 标题");
                  ASSERT_TRUE(app.CreateMainFrame());
                  const HWND hwnd = app.GetMainFrame()->GetSafeHwnd();
                  char szCaption[64] = {};
                  GetWindowTextA(hwnd, szCaption, sizeof szCaption);
                  EXPECT_STREQ("录像 标题", szCaption);
                  EXPECT_EQ("录像 标题", app.GetRegistryKey());
                  EXPECT_EQ(30, app.GetHallArg1());
                  EXPECT_EQ(0, app.GetUserID());
                  EXPECT_EQ(1, app.GetHallTableNO());
                  EXPECT_STREQ("127.0.0.1", app.GetServerHost());
                  EXPECT_EQ(0, app.GetChairNO());
                  EXPECT_EQ(nullptr, app.GetHallWindow());
                  EXPECT_FALSE(app.IsLookOn());
                  EXPECT_FALSE(app.IsRelaunched());
                  DestroyWindow(hwnd);
                  Pump();
              }));
}

// Both cases lack a hall window; they differ in the replay flag alone, which is what keeps the
// offline one from quitting.
TEST_F(FrameWindowTest, QuitsWithinASecondOnceTheHallWindowIsGone)
{
    const struct {
        const char* what;
        BOOL offline;
        bool quits;
    } cases[] = {
        {"no hall window", FALSE, true},
        {"offline test", TRUE, false},
    };
    const std::string name = m_name;
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      FrameApp app(name.c_str(), 22378, 1, 2);
                      app.SetReplayMode(c.offline);
                      ASSERT_TRUE(app.CreateMainFrame());
                      // The two advances bracket the one-second mark: no quit may come in the
                      // first 990 ms, and with 20 more the clock stands at 1010 ms, so the quit
                      // has to fall in steps 991 to 1010.
                      EXPECT_FALSE(Advance(990)) << c.what;
                      EXPECT_EQ(c.quits, Advance(20)) << c.what;
                      DestroyWindow(app.GetMainFrame()->GetSafeHwnd());
                      Pump();
                  }));
    }
}

// A record ends the connection when three things agree: the mark in the header, a notice id, and
// the socket id of the frame's own connection. The cases break the mark or the socket one at a
// time, since a server message may carry the same small id as a notice.
TEST_F(FrameWindowTest, OnlyTheSocketsOwnCloseNoticeEndsTheConnection)
{
    const struct {
        const char* what;
        bool marked;
        DWORD id;
        bool ownSocket;
        bool lost;
    } cases[] = {
        {"close notice", true, NET_NOTICE_CLOSED, true, true},
        {"broken notice", true, NET_NOTICE_BROKEN, true, true},
        {"server message with id 1", false, NET_NOTICE_CLOSED, true, false},
        {"server message with id 2", false, NET_NOTICE_BROKEN, true, false},
        {"close notice of another socket", true, NET_NOTICE_CLOSED, false, false},
    };
    const std::string name = m_name;
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      FrameApp app(name.c_str(), 22378, 1, 2);
                      app.SetReplayMode(TRUE);
                      ASSERT_TRUE(app.CreateMainFrame());
                      // IsLostInGame tells of a loss during a running game, so without this call
                      // it would stay FALSE even for a genuine close notice.
                      app.SetGameRunning();
                      // Adding 1 gives an id that differs from the connection's own, which stands
                      // for a notice from some other socket.
                      const DWORD socketId = app.connection.GetSocketId() + (c.ownSocket ? 0 : 1);
                      // The header, the record and its body are made with new and not freed here:
                      // they pass to the window along with the posted message. The id is written
                      // in the header and again in the second head word of the record, and the
                      // body length must match the array allocated for it.
                      auto* header = new NetMsgHeader{0, c.id, 0, socketId, {c.marked ? NET_END_NOTICE_MARK : 0, 0}};
                      auto* record = new NetMsgRecord{};
                      record->dwHead[1] = c.id;
                      record->dwBodyLength = 4;
                      record->pBody = new BYTE[4]{1, 2, 3, 4};
                      const HWND hwnd = app.GetMainFrame()->GetSafeHwnd();
                      PostMessageA(hwnd, WM_NET_MESSAGE, reinterpret_cast<WPARAM>(header),
                                   reinterpret_cast<LPARAM>(record));
                      Pump();
                      EXPECT_EQ(c.lost ? TRUE : FALSE, app.IsLostInGame()) << c.what;
                      DestroyWindow(hwnd);
                      Pump();
                  }));
    }
}

namespace {

// A call-player handler that throws on a body starting with 0xEE, and a connection that keeps
// the failures it is asked to report.
class ThrowingNotify : public CGameNotify {
public:
    // The count goes up before the throw, so a call that fails is counted too. The first byte is
    // read without a length check, so a test has to send a body of at least one byte.
    void OnCallPlayer(const BYTE* pBody, int) override
    {
        ++handled;
        if (pBody[0] == 0xEE)
            throw std::runtime_error("handler fault");
    }
    int handled = 0;
};

// What the frame said about one failed notification: its id and length, and in last the
// notification handled before it.
struct Report {
    DWORD dwId;
    DWORD nLength;
    LastNotifyRecord last;
};

class ReportingConnection : public CGameConnection {
public:
    using CGameConnection::CGameConnection;
    // Stores the report in place of passing it to the base class, so nothing is sent, and answers
    // TRUE. The body pointer is not kept; tests tell the notifications apart by length.
    BOOL ReportNotifyFailure(DWORD dwNotifyId, const void*, DWORD nLength, const LastNotifyRecord& last) override
    {
        reports.push_back({dwNotifyId, nLength, last});
        return TRUE;
    }
    std::vector<Report> reports;
};

// Hands the frame both doubles, so a notification that arrives through the window reaches the
// throwing handler, and the failure report ends up in the vector of the connection.
class ThrowingApp : public TestGameApp {
public:
    using TestGameApp::TestGameApp;
    WindowObject* CreateGameFrame() override { return root = new StartupRoot; }
    CGameConnection* GetConnection() override { return &connection; }
    CGameNotify* GetNotify() override { return &notify; }
    StartupRoot* root = nullptr;
    ReportingConnection connection{nullptr, 0, 0, 0};
    ThrowingNotify notify;
};

// True when another thread takes the engine lock within a few seconds; the lock is let go
// once on this thread otherwise, so that the other thread ends.
bool EngineLockIsFree(WindowObject* root)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool taken = false;
    // The attempt has to come from a second thread: the question is whether the calling thread
    // still holds the lock, and trying it on that same thread might not show it.
    std::thread other([&] {
        root->LockCore();
        {
            // The flag is written under the mutex because the waiting thread reads it under the
            // same one; the inner block lets the mutex go before the notify.
            std::lock_guard<std::mutex> lock(mutex);
            taken = true;
        }
        changed.notify_all();
        root->UnlockCore();
    });
    bool free = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate makes the order of events harmless: if the other thread was quicker and
        // has already notified, taken is true and the wait ends at once. On a timeout the result
        // is the flag's last value, false.
        free = changed.wait_for(lock, std::chrono::seconds(10), [&] { return taken; });
    }
    // The other thread is then still blocked in LockCore, and join would wait for it without end.
    // Letting the lock go here frees it, while the result remains false.
    if (!free)
        root->UnlockCore();
    other.join();
    return free;
}

} // namespace

// A handler that throws: the lock is let go, the server hears of it once (naming the
// notification before it), and the next notification is handled as usual.
TEST_F(FrameWindowTest, AHandlerThatThrowsIsReportedAndLeavesTheEngineUnlocked)
{
    const std::string name = m_name;
    EXPECT_EQ(0, RunEngineUi([&] {
                  ThrowingApp app(name.c_str(), 22378, 1, 2);
                  app.SetReplayMode(TRUE);
                  ASSERT_TRUE(app.CreateMainFrame());
                  const HWND hwnd = app.GetMainFrame()->GetSafeHwnd();
                  // Posts notification 201200 without the end-notice mark, so it counts as a
                  // server message, and handles it before returning. The first byte chooses
                  // whether the handler throws and the rest of the body is zero; length must be at
                  // least 1.
                  const auto post = [&](BYTE first, DWORD length) {
                      auto* header = new NetMsgHeader{0, 201200, 0, app.connection.GetSocketId(), {0, 0}};
                      auto* record = new NetMsgRecord{};
                      record->dwHead[1] = 201200;
                      record->dwBodyLength = length;
                      record->pBody = new BYTE[length]{first};
                      PostMessageA(hwnd, WM_NET_MESSAGE, reinterpret_cast<WPARAM>(header),
                                   reinterpret_cast<LPARAM>(record));
                      Pump();
                  };
                  // The lengths identify the notifications. 24 is handled, 20 starts with 0xEE and
                  // throws, so the report must say 20 with 24 as the one before it. After 28 the
                  // handler has been entered three times, there is still one report, and the last
                  // notification is the one of 28 bytes.
                  post(0, 24);
                  post(0xEE, 20);
                  // An ASSERT, because the lines after it read element 0 of the vector.
                  ASSERT_EQ(app.connection.reports.size(), 1u);
                  EXPECT_EQ(app.connection.reports[0].dwId, 201200u);
                  EXPECT_EQ(app.connection.reports[0].nLength, 20u);
                  EXPECT_EQ(app.connection.reports[0].last.dwLength, 24u);
                  EXPECT_TRUE(EngineLockIsFree(app.root));
                  post(0, 28);
                  EXPECT_EQ(app.notify.handled, 3);
                  EXPECT_EQ(app.connection.reports.size(), 1u);
                  EXPECT_EQ(app.notify.GetLastNotify().dwLength, 28u);
                  DestroyWindow(hwnd);
                  Pump();
              }));
}

namespace {

// The recording scene whose work-area flag a test sets.
class FitScene : public RecordingScene {
public:
    // Writes the flag of the scene directly, without resizing the window; the frame consults it
    // when the window is next maximised.
    void SetWorkAreaSize(BOOL bSet) { m_bWorkAreaSize = bSet; }
};

// Offers a scene that records its calls and a connection that is not connected; scene is null
// until the main frame has been created.
class SceneApp : public TestGameApp {
public:
    using TestGameApp::TestGameApp;
    WindowObject* CreateGameFrame() override { return scene = new FitScene; }
    CGameConnection* GetConnection() override { return &connection; }
    FitScene* scene = nullptr;
    CGameConnection connection{nullptr, 0, 0, 0};
};

// The display has done what was asked of it before (its requests run in order).
void SyncWithDisplay() { GetSystemMetrics(SM_CXSCREEN); }

} // namespace

TEST_F(FrameWindowTest, MaximisedSizeIsTheScenesRestoredSizeUnlessItCoversTheWorkArea)
{
    const struct {
        const char* what;
        BOOL workAreaSize;
        bool fitted; // 800 x 600 (the scene's fit size), else the work area's size
    } cases[] = {
        {"to cover the work area", TRUE, false},
        {"restored", FALSE, true},
    };
    const std::string name = m_name;
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      SceneApp app(name.c_str(), 22378, 1, 2);
                      app.SetReplayMode(TRUE);
                      ASSERT_TRUE(app.CreateMainFrame());
                      const HWND hwnd = app.GetMainFrame()->GetSafeHwnd();
                      RECT area{};
                      ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
                      // The flag must be in place before the window is maximised, since it decides
                      // the size the frame gives. Both cases set it outright and so do not depend
                      // on its starting value.
                      app.scene->SetWorkAreaSize(c.workAreaSize);
                      ShowWindow(hwnd, SW_SHOWMAXIMIZED);
                      // Order matters: the display first finishes the request and its messages are
                      // in the queue, then Pump lets the frame handle them. Pumping first could
                      // read the rectangle too early.
                      SyncWithDisplay();
                      Pump();
                      RECT rect{};
                      ASSERT_TRUE(GetWindowRect(hwnd, &rect));
                      EXPECT_EQ(area.left, rect.left) << c.what;
                      EXPECT_EQ(area.top, rect.top) << c.what;
                      // Restored or not, the window starts at the corner of the work area; the
                      // flag changes the size alone, to 800 x 600 or to the full area.
                      EXPECT_EQ(c.fitted ? 800 : area.right - area.left, rect.right - rect.left) << c.what;
                      EXPECT_EQ(c.fitted ? 600 : area.bottom - area.top, rect.bottom - rect.top) << c.what;
                      DestroyWindow(hwnd);
                      Pump();
                  }));
    }
}

TEST_F(FrameWindowTest, ClosesThreeSecondsAfterAPlayerLeftUnlessTheServerEndedTheGame)
{
    const std::string name = m_name;
    for (const bool serverEnded : {false, true}) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      SceneApp app(name.c_str(), 22378, 1, 2);
                      app.SetReplayMode(TRUE);
                      ASSERT_TRUE(app.CreateMainFrame());
                      CGameFrameWnd* frame = app.GetMainFrame();
                      const HWND hwnd = frame->GetSafeHwnd();
                      // Called directly in place of sending a hall record; it arms the close
                      // timer, which the next line confirms before anything else can stop it.
                      frame->OnPlayerLeft(HallPlayerQuitRecord{0, 0, 0, 1});
                      EXPECT_NE(0u, frame->GetTimerId(FRAME_TIMER_CLOSE_AFTER_LEAVE));
                      // The server's word that the game ended with the leaving comes while the
                      // close is armed: the player is left to read its box.
                      CGameNotify notify;
                      // This notification needs no body, and it is dispatched on a separate notify
                      // object. It still has to reach the running frame and call off the close
                      // that is already armed.
                      if (serverEnded)
                          notify.DispatchNotify(NOTIFY_PLAYER_LEFT_GAME, nullptr, 0);
                      // 2990 ms is just short of the three seconds and the 20 after it lead to
                      // 3010, so an armed close has to happen within those last steps.
                      Advance(2990);
                      EXPECT_TRUE(IsWindow(hwnd));
                      // The main window gone ends the loop.
                      EXPECT_EQ(!serverEnded, Advance(20)) << serverEnded;
                      EXPECT_EQ(serverEnded, IsWindow(hwnd) != FALSE) << serverEnded;
                      // In the plain case the timer has already destroyed the window; the handle
                      // may be used again only where the server's word kept it open.
                      if (IsWindow(hwnd)) {
                          DestroyWindow(hwnd);
                          Pump();
                      }
                  }));
    }
}

// Records that other threads posted to the window are freed when it goes before reading
// them, and the ones it reads are freed as they were made (ASan checks both).
TEST_F(FrameWindowTest, PostedRecordsAreFreedReadOrNot)
{
    const std::string name = m_name;
    // With read false the window is destroyed while the message is still queued, so the job has to
    // be freed by the clean-up and not by the message handler.
    for (const bool read : {true, false}) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      SceneApp app(name.c_str(), 22378, 1, 2);
                      app.SetReplayMode(TRUE);
                      ASSERT_TRUE(app.CreateMainFrame());
                      const HWND hwnd = app.GetMainFrame()->GetSafeHwnd();
                      // The job belongs to the message from here on; the test keeps no pointer and
                      // deletes nothing.
                      PostMessageA(hwnd, WM_FRAME_NOTICE_READY, reinterpret_cast<WPARAM>(new NoticeJob{}), 0);
                      if (read)
                          Pump();
                      DestroyWindow(hwnd);
                      Pump();
                  }));
    }
}

namespace {

// The hall window needs a procedure to be registered but does nothing of its own with what it
// receives.
LRESULT CALLBACK HallProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

// A window of this process that plays the hall: its handle is on the command line and its
// record key in the hall folder, so the frame takes the records sent in its name.
class HallWindow {
public:
    HallWindow(const std::filesystem::path& root)
    {
        WNDCLASSA wc{};
        wc.lpfnWndProc = HallProc;
        wc.lpszClassName = "FwTestHall";
        WNDCLASSA existing;
        // The class outlives the window, and the test makes a new HallWindow for each case in one
        // process; registering the same name a second time would fail.
        if (!GetClassInfoA(nullptr, wc.lpszClassName, &existing))
            RegisterClassA(&wc);
        hWnd = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
        const std::filesystem::path hall = root / "hall";
        std::filesystem::create_directories(hall);
        // The settings file names a program inside the hall folder, and the key file goes into
        // that same folder, where LoadHallKey is to find it. The program itself is not created, as
        // its path alone is used.
        WritePrivateProfileStringA("SYSTEM", "ExePath", (hall / "lobby").c_str(),
                                   (root / "system" / "wzhd.ini").c_str());
        const uint8_t key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before its permissions are narrowed to reading and writing by the owner.
        std::ofstream(hall / "hallkey.dat", std::ios::binary).write(reinterpret_cast<const char*>(key), sizeof key);
        std::filesystem::permissions(hall / "hallkey.dat",
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    ~HallWindow() { DestroyWindow(hWnd); }
    // The command line of a client of this hall at table 4, chair 2.
    std::string CommandLine() const
    {
        // The handle goes in as a decimal int in the fourth field, which ties the client to this
        // window. 555 in the sixth field is the number the quit record of the test repeats, and
        // table 4 and chair 2 follow it.
        return "7|127.0.0.1|33|" + std::to_string(static_cast<int>(reinterpret_cast<uintptr_t>(hWnd))) + "|0|555|4|2|0";
    }
    HWND hWnd = nullptr;
};

} // namespace

// Each hall record is read only when it is whole: a record shorter than its kind, or not
// made of whole cipher blocks, changes nothing.
TEST_F(FrameWindowTest, HallRecordsAreTakenOnlyWhole)
{
    // The same player fills the watcher and the details records; its id 77 is what the recorded
    // call OnLookOnEnter:77 shows, so a wrongly deciphered record would be noticed.
    PlayerRecord player{};
    player.nUserID = 77;
    const struct {
        const char* what;
        DWORD code;
        DWORD size;
        std::vector<std::string> calls; // of the scene
        bool closeTimer;                // the close after a player left
        bool serverEnded = false;       // 211000 came first
    } cases[] = {
        {"watcher", HALL_CODE_WATCHER, sizeof(PlayerRecord), {"OnLookOnEnter:77"}, false},
        {"short watcher", HALL_CODE_WATCHER, sizeof(PlayerRecord) - 16, {}, false},
        {"watcher of partial blocks", HALL_CODE_WATCHER, sizeof(PlayerRecord) + 8, {}, false},
        {"details", HALL_CODE_DETAIL, sizeof(PlayerRecord), {"ShowPlayerDetailEx", "PlacePlayerDetailAt"}, false},
        {"short details", HALL_CODE_DETAIL, sizeof(PlayerRecord) - 16, {}, false},
        {"player quit", HALL_CODE_PLAYER_QUIT, sizeof(HallPlayerQuitRecord), {}, true},
        {"player quit of partial blocks", HALL_CODE_PLAYER_QUIT, sizeof(HallPlayerQuitRecord) - 4, {}, false},
        {"player quit after the server ended the game",
         HALL_CODE_PLAYER_QUIT,
         sizeof(HallPlayerQuitRecord),
         {},
         false,
         true},
    };
    const std::string name = m_name;
    const std::filesystem::path root = m_dir;
    // The frame offers its window to the hall in a runtime folder of this test's own.
    std::filesystem::create_directories(root / "run");
    // Replaces whatever mode the folder was created with by access for the owner alone.
    std::filesystem::permissions(root / "run", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
    for (const auto& c : cases) {
        EXPECT_EQ(
            0, RunEngineUi([&] {
                // The order is fixed by what each step needs: the hall window supplies the handle
                // for the command line, parsing that line comes before the key is loaded, and the
                // frame must have both before a record arrives.
                HallWindow hall(root);
                SetCommandLineA(hall.CommandLine().c_str());
                SceneApp app(name.c_str(), 22378, 1, 2);
                ASSERT_TRUE(app.ParseHallCommandLine());
                ASSERT_TRUE(app.LoadHallKey());
                ASSERT_TRUE(app.CreateMainFrame());
                const HWND hwnd = app.GetMainFrame()->GetSafeHwnd();
                CGameNotify notify;
                if (c.serverEnded)
                    notify.DispatchNotify(NOTIFY_PLAYER_LEFT_GAME, nullptr, 0);
                // The buffer is sized for the larger of the record sent and a full PlayerRecord,
                // because the copy below writes a whole player even in the short cases. The 16
                // bytes on top leave room for rounding up to a cipher block.
                std::vector<BYTE> plain(std::max<size_t>(c.size, sizeof(PlayerRecord)) + 16, 0);
                if (c.code == HALL_CODE_PLAYER_QUIT) {
                    const HallPlayerQuitRecord quit{static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hall.hWnd)), 555,
                                                    app.GetTableNO(), 1};
                    std::memcpy(plain.data(), &quit, sizeof quit);
                } else {
                    std::memcpy(plain.data(), &player, sizeof player);
                }
                std::vector<BYTE> coded(plain.size());
                // Despite its name this is a number of bytes, rounded up to a multiple of 16: 24
                // gives 39 / 16 = 2, hence 32, while 32 gives 47 / 16 = 2 and stays 32.
                const int blocks = static_cast<int>((c.size + 15) / 16 * 16);
                ASSERT_TRUE(app.EncipherHallRecord(blocks, plain.data(), coded.data())) << c.what;
                // Creating the frame has already recorded calls, so the comparison starts from
                // this count.
                const size_t before = app.scene->calls.size();
                // The size announced is that of the case, not the rounded one, so the frame sees
                // the partial block although the data behind it was enciphered whole.
                COPYDATASTRUCT data{c.code, c.size, coded.data()};
                // SendMessageA returns after the window has handled the record, so the calls can
                // be read without a pump, and the buffer stays with the test.
                SendMessageA(hwnd, WM_COPYDATA, reinterpret_cast<WPARAM>(hall.hWnd), reinterpret_cast<LPARAM>(&data));
                const std::vector<std::string> calls(app.scene->calls.begin() + static_cast<long>(before),
                                                     app.scene->calls.end());
                EXPECT_EQ(c.calls, calls) << c.what;
                EXPECT_EQ(c.closeTimer, app.GetMainFrame()->GetTimerId(FRAME_TIMER_CLOSE_AFTER_LEAVE) != 0) << c.what;
                DestroyWindow(hwnd);
                Pump();
            }));
    }
}

TEST_F(FrameWindowTest, LostConnectionBoxNamesTheSeatOfARunningGame)
{
    const struct {
        const char* what;
        bool running;
        std::string box;
    } cases[] = {
        // The hall's names are drawn as they are: their '<' never starts a tag.
        {"game running", true,
         "ShowExitMessageBox:断线了！请尽快重入房间续玩。\r\n\r\n您的位置【＜c=255>房_欢迎】。|30|49|pqf大哭"},
        {"no game", false, "ShowExitMessageBox:与服务器连接断开。|30|49|pqf大哭"},
    };
    const std::string name = m_name;
    for (const auto& c : cases) {
        EXPECT_EQ(
            0, RunEngineUi([&] {
                SceneApp app(name.c_str(), 22378, 1, 2);
                app.SetReplayMode(TRUE);
                ASSERT_TRUE(app.CreateMainFrame());
                StartupBlockBuilder block;
                // The tag-like room name tests the escaping: its '<' comes out as the full-width
                // '＜' while '>' stays, and room and welcome name are joined by '_', giving
                // ＜c=255>房_欢迎.
                SetFieldText(block.room.szRoomName, "<c=255>房");
                SetFieldText(block.room.szWelcomeName, "欢迎");
                const std::vector<BYTE> bytes = block.Build();
                app.ImportStartupBlock(bytes.data(), static_cast<int>(bytes.size()));
                if (c.running)
                    app.SetGameRunning();
                auto* header =
                    new NetMsgHeader{0, NET_NOTICE_BROKEN, 0, app.connection.GetSocketId(), {NET_END_NOTICE_MARK, 0}};
                // The record carries no body: the mark and the id in the header are enough for the
                // frame to see the connection as broken.
                auto* record = new NetMsgRecord{};
                record->dwHead[1] = NET_NOTICE_BROKEN;
                const HWND hwnd = app.GetMainFrame()->GetSafeHwnd();
                PostMessageA(hwnd, WM_NET_MESSAGE, reinterpret_cast<WPARAM>(header), reinterpret_cast<LPARAM>(record));
                Pump();
                // Stops the case before back() is called on an empty vector, which would be
                // undefined.
                ASSERT_FALSE(app.scene->calls.empty()) << c.what;
                EXPECT_EQ(c.box, app.scene->calls.back()) << c.what;
                EXPECT_EQ(c.running ? TRUE : FALSE, app.IsLostInGame()) << c.what;
                DestroyWindow(hwnd);
                Pump();
            }));
    }
}

TEST_F(FrameWindowTest, FreeFunctionsReachTheRunningApplicationsSceneAndQueue)
{
    // With no application running yet, both functions have to answer null and not fail.
    EXPECT_EQ(nullptr, GetGameFrame());
    EXPECT_EQ(nullptr, GetGameFrameEventQueue());
    const std::string name = m_name;
    for (const bool match : {false, true}) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      // The settings file of the program folder that this run has.
                      WriteFile(GameIniFile(), match ? "[Test]\r\nIsMatch=1\r\n" : "[Test]\r\nIsMatch=0\r\n");
                      SceneApp app(name.c_str(), 22378, 1, 2);
                      app.SetReplayMode(TRUE);
                      ASSERT_TRUE(app.CreateMainFrame());
                      EXPECT_EQ(app.scene, GetGameFrame()) << match;
                      EXPECT_EQ(nullptr, GetGameData()) << match;
                      EXPECT_EQ(match, GetGameFrameEventQueue() != nullptr) << match;
                      DestroyWindow(app.GetMainFrame()->GetSafeHwnd());
                      Pump();
                      std::filesystem::remove(GameIniFile());
                  }));
    }
}

namespace {

// Shared by the children and the application, so one list shows the order across all of them. It
// lives as long as the process, so a test has to clear it first.
std::vector<std::string> g_startups;

// A child of the scene that notes its start-up.
class StartupChild : public WindowObject {
public:
    // The pointer is kept, not the text, so the argument must outlive the child; the literals used
    // below do.
    explicit StartupChild(const char* pszWhat) : m_pszWhat(pszWhat) {}
    void Startup() override { g_startups.emplace_back(m_pszWhat); }

private:
    const char* m_pszWhat;
};

// The recording scene with the framework's own core properties and two children, in an
// application that notes its enter step.
class ChildrenApp : public SceneApp {
public:
    using SceneApp::SceneApp;
    WindowObject* CreateGameFrame() override { return scene = new Scene; }
    // Notes the step and reports success in place of the real entering, so nothing is sent over
    // the unconnected connection.
    BOOL EnterTable() override
    {
        g_startups.emplace_back("EnterTable");
        return TRUE;
    }
    class Scene : public FitScene {
    public:
        // The recording version notes the call for the order check, and the framework's own
        // version then sets the properties that the test reads back. The qualified names call
        // exactly these two versions, without virtual dispatch.
        void SetDefaultProperties() override
        {
            FitScene::SetDefaultProperties();
            CGameFrame::SetDefaultProperties();
        }
        // The setters are named with their class so that the framework's own versions attach the
        // children, whatever the recording scene overrides. SubSystem is attached first on purpose
        // of nothing but position: the start-up order checked later is the reverse.
        void CreateChildren() override
        {
            CGameFrame::SetSubSystem(new StartupChild("SubSystem"));
            CGameFrame::SetMainGame(new StartupChild("MainGame"));
        }
    };
};

} // namespace

TEST_F(FrameWindowTest, SceneIsMadeInOrderWithItsPropertiesAndStartsItsChildrenThenEnters)
{
    const std::string name = m_name;
    g_startups.clear();
    EXPECT_EQ(0, RunEngineUi([&] {
                  ChildrenApp app(name.c_str(), 22378, 1, 2);
                  app.SetReplayMode(TRUE);
                  ASSERT_TRUE(app.CreateMainFrame());
                  FitScene* scene = app.scene;
                  EXPECT_EQ("GameFrame", std::string(scene->GetName()));
                  // Guards the range taken next: begin() + 3 would run past the end of a shorter
                  // list.
                  ASSERT_GE(scene->calls.size(), 3u);
                  EXPECT_EQ((std::vector<std::string>{"SetDefaultProperties", "CreateFrame", "CreateTable"}),
                            std::vector<std::string>(scene->calls.begin(), scene->calls.begin() + 3));
                  const struct {
                      int32_t id;
                      int32_t value;
                  } properties[] = {{50007, 28}, {50008, 22}, {50009, 26},       {50010, 70},
                                    {50011, 0},  {50012, 1},  {50013, 0x147800}, {50014, 0xe6641e}};
                  for (const auto& p : properties)
                      EXPECT_EQ(p.value, scene->GetIntProperty(p.id)) << p.id;
                  // StartupChild is given a text for the list but sets no object name, so finding
                  // the two by name shows that attaching them named them.
                  EXPECT_NE(nullptr, scene->FindObjectByName("MainGame"));
                  EXPECT_NE(nullptr, scene->FindObjectByName("SubSystem"));
                  PostMessageA(app.GetMainFrame()->GetSafeHwnd(), WM_FRAME_STARTUP_DONE, 0, 0);
                  Pump();
                  // MainGame starts before SubSystem although it was attached after it, and the
                  // application enters the table once both have started.
                  EXPECT_EQ((std::vector<std::string>{"MainGame", "SubSystem", "EnterTable"}), g_startups);
                  DestroyWindow(app.GetMainFrame()->GetSafeHwnd());
                  Pump();
              }));
}
