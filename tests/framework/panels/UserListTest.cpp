// The user list bar and its rows on a real engine window with the default skin: the rows of
// players, watchers and blanks, scrolling by wheel, arrows and refreshes, and what the row
// menu's items send.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/ObjectModule.h"
#include "framework/app/MarkupText.h"
#include "framework/connection/GameConnection.h"
#include "framework/notify/GameNotify.h"
#include "framework/panels/SkinMenuItem.h"
#include "framework/panels/SkinPopupMenu.h"
#include "framework/panels/SkinScrollBar.h"
#include "framework/panels/UserListBar.h"
#include "framework/panels/UserListBlock.h"
#include "framework/protocol/HallRecords.h"
#include "framework/protocol/RequestBodies.h"
#include "framework/scene/GameFrameWnd.h"
#include "platform/afx/Wnd.h"
#include "platform/display/Clipboard.h"
#include "platform/ipc/Ipc.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/framework/app/AppFixture.h"
#include "tests/framework/panels/PanelSkin.h"
#include "tests/framework/scene/RecordingScene.h"

namespace {

constexpr int OWN_ID = 1001;
constexpr int PLAYER_ID = 1002;
constexpr int OWN_WATCHER_ID = 2001;   // watches the own chair
constexpr int OTHER_WATCHER_ID = 2002; // watches chair 0
constexpr int OWN_CHAIR = 2;
constexpr int TABLE_NO = 12;
constexpr int ROOM_ID = 7;
constexpr int ROW = 32;    // "UserListBlock" of the default skin
constexpr int HEADER = 22; // "SystemUserListBar"

// Notes requests as text instead of handing them to the base class, so a test can compare what was
// asked and in which order.
class ListConnection : public CGameConnection {
public:
    ListConnection() : CGameConnection(nullptr, 0, 0, 0) {}
    BOOL CallPlayer(int32_t nUserId) override
    {
        calls.push_back("CallPlayer " + std::to_string(nUserId));
        return TRUE;
    }
    BOOL SetWatchPermission(int32_t nWatcherUserId, int32_t bAllow) override
    {
        calls.push_back("SetWatchPermission " + std::to_string(nWatcherUserId) + " " + std::to_string(bAllow));
        return bAnswer;
    }
    std::vector<std::string> calls;
    // FALSE plays a refused watch permission; the request is still noted, and CallPlayer is not
    // affected.
    BOOL bAnswer = TRUE;
};

class ListNotify : public CGameNotify {
public:
    // The bytes are copied, so the tests can examine the body after the call has returned.
    void OnCallPlayer(const BYTE* pBody, int nLen) override { calls.emplace_back(pBody, pBody + nLen); }
    std::vector<std::vector<BYTE>> calls;
};

// Hands the panels the recording connection and notify through the usual getters. Both are
// members, so they live exactly as long as the application.
class ListApp : public TestGameApp {
public:
    using TestGameApp::TestGameApp;
    CGameConnection* GetConnection() override { return &connection; }
    CGameNotify* GetNotify() override { return &notify; }
    // The application only borrows the frame; TearDownApp passes null before the frame is deleted.
    void AttachFrame(CGameFrameWnd* frame) { m_pMainFrame = frame; }
    ListConnection connection;
    ListNotify notify;
};

// The side column stand-in: its rectangle bounds the menu; it keeps the chat lines.
class SideColumn : public UIObject {
public:
    DWORD OnEvent(const ObjectEvent& event) override
    {
        // param1 carries a pointer to the text, which is copied here because the sender's buffer
        // need not last.
        if (event.dwEventId == EVENT_CHAT_TEXT)
            lines.emplace_back(ParamPtr<const char>(event.param1));
        return 1;
    }
    std::vector<std::string> lines;
};

// The hall's window, as the lobby offers it to other processes.
class HallWindow : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only the detail request is kept, as the pair of asking window and user id; other
        // messages go on to CWnd, which the window needs for its normal life.
        if (message == HALL_MSG_PLAYER_DETAIL) {
            details.push_back({wParam, lParam});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<WPARAM, LPARAM>> details;
};

// Silver and score follow from the id, so expected values can be worked out: 1001 gives 5000 +
// 1001 = 6001 silver and 1001 % 100 = 1 point. For a watcher, nChairNO is the chair being watched.
PlayerRecord Person(int nUserID, const char* pszName, int nChair, bool bWatcher)
{
    PlayerRecord record{};
    record.nUserID = nUserID;
    // snprintf: a name that fills the field is kept whole and ended, where strncpy warns.
    std::snprintf(record.szUserName, sizeof record.szUserName, "%s", pszName);
    std::snprintf(record.szLevelName, sizeof record.szLevelName, "%s", "新手");
    record.nChairNO = nChair;
    record.nLookOn = bWatcher ? 1 : 0;
    record.nSilver = 5000 + nUserID;
    record.nScore = nUserID % 100;
    record.nTableNO = TABLE_NO;
    return record;
}

// A test body calls Build first and TearDownApp last, both inside RunEngineUi. The raw pointers
// below are valid only between the two.
class UserListTest : public AppFixture {
protected:
    // The application seated at chair 2 (a watcher with bLookOn), players at chairs 0 and 2,
    // a watcher of each; the bar 250 x 160 at (20, 20) with the columns of an ordinary room.
    void Build(bool bLookOn, DWORD dwConfigs, HWND hHall = nullptr)
    {
        const std::string line = std::to_string(22378) + "|127.0.0.1|" + std::to_string(ROOM_ID) + "|" +
                                 std::to_string(HandleToUlong(hHall)) + "|3|" + std::to_string(OWN_ID) + "|" +
                                 std::to_string(TABLE_NO) + "|" + std::to_string(OWN_CHAIR) + "|" +
                                 (bLookOn ? "1" : "0") + "|0|t|0|0|" + std::to_string(dwConfigs) + "|0";
        SetCommandLineA(line.c_str());
        app = std::make_unique<ListApp>(m_name.c_str(), 22378, 1, 2);
        // The line must be set before this call, which reads the own id, table, chair and watcher
        // state that the list depends on.
        ASSERT_TRUE(app->ParseHallCommandLine());
        *app->GetPlayer(0) = Person(PLAYER_ID, "<c=255>张三", 0, false);
        *app->GetPlayer(OWN_CHAIR) = Person(OWN_ID, "我", OWN_CHAIR, false);
        *app->GetWatcher(0) = Person(OWN_WATCHER_ID, "看客甲", OWN_CHAIR, true);
        *app->GetWatcher(1) = Person(OTHER_WATCHER_ID, "看客乙", 0, true);

        frame = new CGameFrameWnd;
        // The qualified name picks the Create of CLumivaneWnd, even if a class in between has one
        // of its own.
        ASSERT_TRUE(frame->CLumivaneWnd::Create("list", WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 300, 200}, nullptr));
        scene = new RecordingScene;
        frame->Init(scene, nullptr);
        app->AttachFrame(frame);
        LoadPanelSkin(*scene);
        // A skin without the row image fails here and not later in some pixel comparison.
        ASSERT_NE(scene->GetImageRef("UserListBlock", 0).record, nullptr);
        // The object module is taken from the frame's core, so this has to follow frame->Init.
        objects = dynamic_cast<ObjectModule*>(frame->GetGameCore()->FindModule(MODULE_ID_OBJECT));
        side = new SideColumn;
        objects->AddObject(side, scene);
        side->SetName("SubSystem");
        // Positions are centres: 300 x 200 around (150, 100) covers the whole window from (0, 0)
        // to (300, 200).
        side->MoveTo(150, 100);
        side->SetSize(300, 200);
        bar = new CUserListBar;
        objects->AddObject(bar, scene);
        // The widths add up to 418, more than the 234 pixels visible beside the vertical scroll
        // bar, so the list can scroll sideways. The columns are added before Init, after which the
        // block is fetched.
        for (const UserListColumn& column : std::vector<UserListColumn>{
                 {0, 138, "用户名"}, {1, 60, "积分"}, {3, 80, "级别"}, {2, 60, "银子"}, {5, 80, "旁观对象"}})
            bar->AddColumn(column.nKind, column.nWidth, column.lpszTitle, 0, 0, 0);
        bar->MoveTo(145, 100);
        bar->SetSize(250, 160);
        bar->Init();
        block = bar->GetBlock();
        ASSERT_NE(block, nullptr);
        Settle();
    }

    // The application lets go of the frame first, then window and frame go, and the application
    // last, so it never holds a dead frame and is still there while the frame is being destroyed.
    // Scene, bar and block must not be touched afterwards.
    void TearDownApp()
    {
        app->AttachFrame(nullptr);
        DestroyWindow(frame->GetSafeHwnd());
        delete frame;
        app.reset();
    }

    void Pump()
    {
        MSG msg;
        // PeekMessage returns at once when the queue is empty, so this drains what is waiting and
        // never blocks.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    void Settle()
    {
        // The clock moves in 25 single steps with the queue drained after each, so that work
        // falling due in one step can post messages for the following ones.
        for (int i = 0; i < 25; ++i) {
            EngineUiClock().Advance(1);
            Pump();
        }
    }
    void Mouse(UINT message, WPARAM keys, LONG x, LONG y)
    {
        // The message is only posted; without the Settle below, the test would look at the list
        // before it was handled. x and y are client coordinates of the frame.
        PostMessageA(frame->GetSafeHwnd(), message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
        Settle();
    }
    void Click(LONG x, LONG y)
    {
        // The move comes first, so the list knows the row under the pointer before the button goes
        // down.
        Mouse(WM_MOUSEMOVE, 0, x, y);
        Mouse(WM_LBUTTONDOWN, MK_LBUTTON, x, y);
        Mouse(WM_LBUTTONUP, 0, x, y);
    }
    void RightClick(LONG x, LONG y)
    {
        Mouse(WM_MOUSEMOVE, 0, x, y);
        Mouse(WM_RBUTTONDOWN, MK_RBUTTON, x, y);
        Mouse(WM_RBUTTONUP, 0, x, y);
    }
    void Wheel(int notches)
    {
        // One notch is 120, carried in the high word. Wheel(-1) puts -120 there, and the cast to
        // WORD keeps its sign from spilling into other bits; negative values scroll down. The
        // point (100, 100) lies inside the bar.
        PostMessageA(frame->GetSafeHwnd(), WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<WORD>(notches * 120)) << 16,
                     MAKELPARAM(100, 100));
        Settle();
    }
    // The screen y of the middle of row i while the rows are not scrolled.
    LONG RowY(int i) const { return 20 + HEADER + ROW * i + ROW / 2; }
    // Blank rows come out as 0, so the list shows the order of the people and the number of blanks
    // at once.
    std::vector<int> RowIds() const
    {
        std::vector<int> ids;
        for (int i = 0; i < block->GetRowCount(); ++i)
            ids.push_back(block->GetRowUserID(i));
        return ids;
    }
    void ClickItem(int nItem)
    {
        CanvasObject* canvas = block->GetMenu()->GetItem(nItem)->GetCanvas();
        // GetY is the middle of the item's height, and 20 pixels in from the right edge is still
        // inside it. The menu must be open for the click to reach the item.
        Click(static_cast<LONG>(canvas->GetRight()) - 20, static_cast<LONG>(canvas->GetY()));
    }
    bool ItemEnabled(int nItem) { return block->GetMenu()->GetItem(nItem)->IsInputEnabled() != FALSE; }
    std::string ItemText(int nItem) { return block->GetMenu()->GetItem(nItem)->GetText(); }

    std::unique_ptr<ListApp> app;
    CGameFrameWnd* frame = nullptr;
    RecordingScene* scene = nullptr;
    ObjectModule* objects = nullptr;
    SideColumn* side = nullptr;
    CUserListBar* bar = nullptr;
    CUserListBlock* block = nullptr;
};

TEST_F(UserListTest, RowsOfPlayersWatchersAndBlanks)
{
    // The total stays at 8 rows whoever is listed: four people leave four blanks, and three leave
    // five. Bit 0x8 in the configuration marks the random-table room.
    const struct {
        const char* what;
        bool bLookOn;
        DWORD dwConfigs;
        std::vector<int> ids;
    } cases[] = {
        {"players by chair, then watchers, blanks up to chairs + 3",
         false,
         0,
         {PLAYER_ID, OWN_ID, OWN_WATCHER_ID, OTHER_WATCHER_ID, 0, 0, 0, 0}},
        {"a random-table player sees only his own seat",
         false,
         0x8,
         {OWN_ID, OWN_WATCHER_ID, OTHER_WATCHER_ID, 0, 0, 0, 0, 0}},
        {"a random-table watcher sees every seat",
         true,
         0x8,
         {PLAYER_ID, OWN_ID, OWN_WATCHER_ID, OTHER_WATCHER_ID, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      SCOPED_TRACE(c.what);
                      Build(c.bLookOn, c.dwConfigs);
                      EXPECT_EQ(RowIds(), c.ids);
                      // The background frames run 1, 2, 1, 2 down the list, blank rows included;
                      // the pixel comparisons of the next test rely on it.
                      for (int i = 0; i < block->GetRowCount(); ++i)
                          EXPECT_EQ(block->GetRow(i)->nBackFrame, i % 2 + 1) << i;
                      EXPECT_EQ(bar->GetRowCount(), 8);
                      EXPECT_DOUBLE_EQ(block->GetHeight(), 8 * ROW);
                      EXPECT_DOUBLE_EQ(block->GetWidth(), 418);
                      EXPECT_EQ(block->GetRowSilver(1), block->GetRow(1)->record.nSilver);
                      // Row numbers outside the list are allowed: 99 gives an empty name and -1
                      // gives id 0.
                      EXPECT_EQ(block->GetRowName(99), "");
                      EXPECT_EQ(block->GetRowUserID(-1), 0);
                      // The viewport: below the header, left of the vertical bar, above the other.
                      RECT clip{};
                      block->GetClipRect(&clip);
                      EXPECT_EQ(clip.left, 20);
                      EXPECT_EQ(clip.top, 20 + HEADER);
                      EXPECT_EQ(clip.right, 270 - 16);
                      EXPECT_EQ(clip.bottom, 180 - 16);
                      EXPECT_EQ(block->RowAtPoint(30, RowY(1)), 1);
                      // Row 4 would span y 170 to 202, but the viewport ends at 164, so y 175 must
                      // hit no row.
                      EXPECT_EQ(block->RowAtPoint(30, 175), -1) << "under the viewport";
                      TearDownApp();
                  }));
    }
}

// Whether two bands of the rows canvas, ROW high, are the same from column x0 to x1.
bool SameBand(CanvasObject* canvas, int rowA, int rowB, int x0, int x1)
{
    // Pixels are compared at the same offset within both rows, with x1 itself left out. Rows 4 and
    // 6, for example, start at y 128 and 192 of the canvas.
    for (int y = 0; y < ROW; ++y)
        for (int x = x0; x < x1; ++x)
            if (canvas->GetPixelColor(x, rowA * ROW + y) != canvas->GetPixelColor(x, rowB * ROW + y))
                return false;
    return true;
}

TEST_F(UserListTest, RowsAreDrawnInTheirColumnsAndFollowTheMouse)
{
    EXPECT_EQ(0, RunEngineUi([&] {
                  Build(false, 0);
                  // The bands are measured on the rows' own canvas, so scrolling the list does not
                  // shift them.
                  auto* canvas = dynamic_cast<CanvasObject*>(block->GetTarget());
                  ASSERT_NE(canvas, nullptr);
                  // 338 is where the last column starts, the one that names the watched player. It
                  // is empty for players, so a difference there comes from the background or the
                  // highlight.
                  const int watchedColumn = 138 + 60 + 80 + 60;
                  // Rows 0, 2, 4 and 6 share a background: blank rows show nothing else.
                  EXPECT_TRUE(SameBand(canvas, 4, 6, 0, 418));
                  EXPECT_FALSE(SameBand(canvas, 0, 4, 0, 138)) << "a player's name";
                  EXPECT_FALSE(SameBand(canvas, 0, 2, 0, 33)) << "the watch icon in place of the picture";
                  EXPECT_TRUE(SameBand(canvas, 0, 4, watchedColumn, 418)) << "a player watches nobody";
                  EXPECT_FALSE(SameBand(canvas, 2, 4, watchedColumn, 418)) << "the watched player's name";
                  TextStyle style{};
                  // Drawing a row leaves its text style on the canvas, so reading the style right
                  // after DrawRow tells how that row was written.
                  block->DrawRow(1);
                  canvas->GetStyle(&style);
                  EXPECT_EQ(style.nWeight, 700) << "the own row is bold";
                  block->DrawRow(0);
                  canvas->GetStyle(&style);
                  EXPECT_EQ(style.nWeight, 400);

                  Mouse(WM_MOUSEMOVE, 0, 60, RowY(1));
                  EXPECT_EQ(block->GetHoverRow(), 1);
                  EXPECT_TRUE(block->GetRow(1)->bHover);
                  // Row 5 is blank and has the same background frame as row 1, so only the
                  // highlight can make them differ here.
                  EXPECT_FALSE(SameBand(canvas, 1, 5, watchedColumn, 418)) << "the highlight";
                  Mouse(WM_MOUSEMOVE, 0, 60, RowY(0));
                  EXPECT_EQ(block->GetHoverRow(), 0);
                  EXPECT_FALSE(block->GetRow(1)->bHover);
                  EXPECT_TRUE(SameBand(canvas, 1, 5, watchedColumn, 418));
                  // The click gives the rows the keyboard focus, which the wheel needs.
                  Click(60, RowY(0));
                  Wheel(-1);
                  Wheel(-1);
                  // Two notches move the rows up by 64, so the middle of row 4 goes from y 186 to
                  // 122, inside the viewport.
                  Mouse(WM_MOUSEMOVE, 0, 60, RowY(4) - 2 * ROW);
                  EXPECT_EQ(block->RowAtPoint(60, RowY(4) - 2 * ROW), 4);
                  EXPECT_EQ(block->GetHoverRow(), 0) << "a blank row keeps the old highlight";
                  // (290, 190) is still in the 300 x 200 window but outside the bar, which ends at
                  // (270, 180).
                  Mouse(WM_MOUSEMOVE, 0, 290, 190); // out of the list
                  EXPECT_EQ(block->GetHoverRow(), -1);
                  EXPECT_TRUE(SameBand(canvas, 0, 4, watchedColumn, 418));
                  TearDownApp();
              }));
}

// Every text stays in its column: a long name is cut before the score column, and an amount
// too wide for its column before the next one. The widest amount fits an amount column whole.
TEST_F(UserListTest, TextsAreCutToTheirColumns)
{
    EXPECT_EQ(0, RunEngineUi([&] {
                  Build(false, 0);
                  auto* canvas = dynamic_cast<CanvasObject*>(block->GetTarget());
                  ASSERT_NE(canvas, nullptr);
                  PlayerRecord longer = Person(PLAYER_ID, "国国国国国国国国国国国国国国国W", 0, false);
                  // As a copy it equals the first record in all but the name and score changed
                  // below, so a difference in any other column would be text running over.
                  PlayerRecord shorter = longer;
                  std::strcpy(shorter.szUserName, "国");
                  // The smallest int has the longest text, 11 characters. It is written as a
                  // subtraction because 2147483648 does not fit an int.
                  shorter.nScore = -2147483647 - 1;
                  block->ClearRows();
                  // Both rows get background frame 1; with the usual alternation the bands would
                  // differ even without text.
                  block->AddRow(UserRow{longer, 1, 0});
                  block->AddRow(UserRow{shorter, 1, 0});
                  block->RedrawAll();
                  const int scoreColumn = 138, levelColumn = 138 + 60, end = 138 + 60 + 80;
                  // The comparison starts at 34, to the right of the picture.
                  EXPECT_FALSE(SameBand(canvas, 0, 1, 34, scoreColumn)) << "the names differ";
                  EXPECT_FALSE(SameBand(canvas, 0, 1, scoreColumn, levelColumn)) << "the scores differ";
                  EXPECT_TRUE(SameBand(canvas, 0, 1, levelColumn, end)) << "neither reaches the level column";
                  // With equal scores the two rows may differ in the name column only, so a long
                  // name reaching into the scores would now show.
                  longer.nScore = shorter.nScore;
                  block->ClearRows();
                  block->AddRow(UserRow{longer, 1, 0});
                  block->AddRow(UserRow{shorter, 1, 0});
                  block->RedrawAll();
                  EXPECT_TRUE(SameBand(canvas, 0, 1, scoreColumn, end)) << "the long name stops before the scores";
                  // 12 pixels high: 6 a digit, the column's text from 4 in to 2 before its end.
                  canvas->SetFont(12, 700, "宋体");
                  // 11 characters of 6 pixels need 66, exactly the 72 - 4 - 2 that are left, so
                  // nothing may be cut.
                  EXPECT_EQ(canvas->CutTextToWidth("-2147483648", 72 - 4 - 2), "-2147483648");
                  TearDownApp();
              }));
}

TEST_F(UserListTest, WheelArrowsAndRefreshesScroll)
{
    EXPECT_EQ(0, RunEngineUi([&] {
                  Build(false, 0);
                  CSkinScrollBar* vbar = bar->GetVerticalBar();
                  CSkinScrollBar* hbar = bar->GetHorizontalBar();
                  const double top = block->GetTop();
                  // RowY(1) is 20 + 22 + 32 + 16 = 90, the middle of the own row.
                  Click(60, RowY(1)); // the rows take the keyboard focus
                  EXPECT_EQ(block->GetMenuRow(), 1);
                  Wheel(1);
                  EXPECT_EQ(vbar->GetPosition(), 0) << "the up notch at the top does nothing";
                  Wheel(-1);
                  EXPECT_EQ(vbar->GetPosition(), ROW);
                  EXPECT_DOUBLE_EQ(block->GetTop(), top - ROW) << "one notch, one row";
                  // The title position is taken before any sideways scrolling, to compare with
                  // after the arrow click.
                  const double headerLeft = bar->GetHeader()->GetLeft();
                  EXPECT_DOUBLE_EQ(bar->GetHeader()->GetTop(), 20) << "the header stays";

                  // The arrows of the horizontal bar move rows and titles together by 10.
                  Button* right = hbar->GetSecondArrow();
                  Click(static_cast<LONG>(right->GetX()), static_cast<LONG>(right->GetY()));
                  EXPECT_EQ(hbar->GetPosition(), 10);
                  EXPECT_DOUBLE_EQ(block->GetLeft(), 20 - 10);
                  EXPECT_DOUBLE_EQ(bar->GetHeader()->GetLeft(), headerLeft - 10);

                  // A refresh keeps both positions, also when the list became shorter than they allow.
                  for (int i = 2; i < 10; ++i)
                      *app->GetWatcher(i) = Person(3000 + i, "看客", 0, true);
                  // Eight more watchers make 12 people. That is above the usual 8 rows, so no
                  // blanks are added.
                  bar->RefreshUsers();
                  EXPECT_EQ(block->GetRowCount(), 12);
                  // The maximum is 12 * 32 - 122 = 262, where 122 is the viewport's height. From
                  // position 32, eight notches would lead to 288, so the last one is cut short.
                  for (int i = 0; i < 8; ++i)
                      Wheel(-1);
                  EXPECT_EQ(vbar->GetPosition(), 12 * ROW - 122) << "stopped at the maximum";
                  Wheel(-1);
                  EXPECT_EQ(vbar->GetPosition(), 12 * ROW - 122);
                  for (int i = 2; i < 10; ++i)
                      app->GetWatcher(i)->nUserID = 0;
                  // Id 0 marks a free place, so the refresh drops the eight watchers again and the
                  // list is back to four people and four blanks.
                  bar->RefreshUsers();
                  EXPECT_EQ(block->GetRowCount(), 8);
                  EXPECT_EQ(vbar->GetPosition(), 12 * ROW - 122);
                  EXPECT_EQ(hbar->GetPosition(), 10);
                  // 42 - 262 = -220: the rows really stand where the bar's kept position says,
                  // above the viewport's top edge.
                  EXPECT_DOUBLE_EQ(block->GetTop(), 20 + HEADER - (12 * ROW - 122));
                  EXPECT_DOUBLE_EQ(block->GetLeft(), 20 - 10);
                  TearDownApp();
              }));
}

TEST_F(UserListTest, ColumnsNarrowerThanTheBarFillItAndCannotScroll)
{
    EXPECT_EQ(0, RunEngineUi([&] {
                  Build(false, 0);
                  // A second bar at the same place, added after the first, with a single column of
                  // 100 pixels.
                  auto* wide = new CUserListBar;
                  objects->AddObject(wide, scene);
                  wide->AddColumn(0, 100, "用户名", 0, 0, 0);
                  wide->MoveTo(145, 100);
                  wide->SetSize(250, 160);
                  wide->Init();
                  // 100 is less than the 234 visible pixels, so the width is raised to 234.
                  // Content and viewport are then equally wide, which leaves the arrow nothing to
                  // scroll.
                  EXPECT_EQ(wide->GetTotalWidth(), 250 - 16);
                  EXPECT_DOUBLE_EQ(wide->GetBlock()->GetWidth(), 250 - 16);
                  Settle();
                  Button* right = wide->GetHorizontalBar()->GetSecondArrow();
                  Click(static_cast<LONG>(right->GetX()), static_cast<LONG>(right->GetY()));
                  EXPECT_EQ(wide->GetHorizontalBar()->GetPosition(), 0);
                  EXPECT_DOUBLE_EQ(wide->GetBlock()->GetLeft(), 20);
                  TearDownApp();
              }));
}

TEST_F(UserListTest, TheRowMenuShowsTheRowAndEnablesWhatApplies)
{
    EXPECT_EQ(0, RunEngineUi([&] {
                  Build(false, 0);
                  RightClick(60, RowY(5));
                  EXPECT_FALSE(block->GetMenu()->IsShown()) << "a blank row opens no menu";
                  // The own row: 6001 silver and 1 point follow from id 1001 as Person computes
                  // them. Calling and permitting are both off, since they apply to others.
                  RightClick(60, RowY(1));
                  ASSERT_TRUE(block->GetMenu()->IsShown());
                  EXPECT_EQ(ItemText(USER_MENU_NAME), "我");
                  EXPECT_EQ(ItemText(USER_MENU_SILVER), "银子：6001两");
                  EXPECT_EQ(ItemText(USER_MENU_SCORE), "积分：1分");
                  EXPECT_EQ(ItemText(USER_MENU_LEVEL), "级别：新手");
                  EXPECT_FALSE(ItemEnabled(USER_MENU_CALL)) << "not on the own row";
                  EXPECT_FALSE(ItemEnabled(USER_MENU_WATCH));
                  EXPECT_TRUE(block->GetMenu()->GetItem(USER_MENU_DETAILS)->IsBold());
                  EXPECT_TRUE(block->GetMenu()->GetItem(USER_MENU_NAME)->HasSeparator());
                  // The side column covers the window's 300 x 200, so its edges are the limits the
                  // menu may not cross.
                  EXPECT_LE(block->GetMenu()->GetRight(), 300) << "pushed inside the side column";
                  EXPECT_LE(block->GetMenu()->GetBottom(), 200);

                  // The name holds a tag-like "<c=255>". The menu shows its opening bracket as the
                  // full-width ＜, so the text stays readable and sets no colour.
                  RightClick(60, RowY(0));
                  EXPECT_EQ(ItemText(USER_MENU_NAME), "＜c=255>张三") << "a name never reads as markup";
                  EXPECT_TRUE(ItemEnabled(USER_MENU_CALL)) << "another chair";
                  RightClick(60, RowY(2));
                  EXPECT_TRUE(ItemEnabled(USER_MENU_CALL)) << "a watcher of the own chair";
                  EXPECT_FALSE(ItemEnabled(USER_MENU_WATCH)) << "no game running";
                  app->SetGameRunning();
                  // The row is clicked again after the game has started, so the item is read from
                  // a menu opened in the new state.
                  RightClick(60, RowY(2));
                  EXPECT_TRUE(ItemEnabled(USER_MENU_WATCH));
                  EXPECT_EQ(ItemText(USER_MENU_WATCH), "允许旁观看牌");
                  RightClick(60, RowY(3));
                  EXPECT_FALSE(ItemEnabled(USER_MENU_WATCH)) << "a watcher of another chair";
                  TearDownApp();
              }));
    // Being a watcher comes from the command line, so this needs an application of its own. Row 2
    // is the one where a seated player could give permission during a game.
    EXPECT_EQ(0, RunEngineUi([&] {
                  Build(true, 0);
                  app->SetGameRunning();
                  RightClick(60, RowY(0));
                  EXPECT_FALSE(ItemEnabled(USER_MENU_CALL)) << "a watcher calls nobody";
                  RightClick(60, RowY(2));
                  EXPECT_FALSE(ItemEnabled(USER_MENU_WATCH)) << "a watcher allows nobody";
                  TearDownApp();
              }));
}

TEST_F(UserListTest, WatchPermissionSendsAndWritesOneLine)
{
    EXPECT_EQ(0, RunEngineUi([&] {
                  Build(false, 0);
                  app->SetGameRunning();
                  RightClick(60, RowY(2));
                  ClickItem(USER_MENU_WATCH);
                  EXPECT_FALSE(block->GetMenu()->IsShown());
                  // The permission is remembered by user id, and the next menu on this row offers
                  // the opposite action.
                  EXPECT_TRUE(block->IsWatchAllowed(OWN_WATCHER_ID));
                  RightClick(60, RowY(2));
                  EXPECT_EQ(ItemText(USER_MENU_WATCH), "禁止旁观看牌");
                  ClickItem(USER_MENU_WATCH);
                  EXPECT_FALSE(block->IsWatchAllowed(OWN_WATCHER_ID));
                  // The second number is the wanted state: 1 allows and 0 forbids.
                  EXPECT_EQ(app->connection.calls,
                            (std::vector<std::string>{"SetWatchPermission 2001 1", "SetWatchPermission 2001 0"}));
                  EXPECT_EQ(side->lines, (std::vector<std::string>{" <c=2906200>我允许看客甲看牌 \r\n",
                                                                   " <c=2906200>我禁止看客甲看牌 \r\n"}));
                  // A refused request changes neither the set nor the chat.
                  app->connection.bAnswer = FALSE;
                  // The connection now answers FALSE. The request goes out, but the block may
                  // record the permission and write its chat line only after a TRUE.
                  RightClick(60, RowY(2));
                  ClickItem(USER_MENU_WATCH);
                  EXPECT_FALSE(block->IsWatchAllowed(OWN_WATCHER_ID));
                  EXPECT_EQ(side->lines.size(), 2u);
                  // The application's 80000056 empties the set.
                  app->connection.bAnswer = TRUE;
                  RightClick(60, RowY(2));
                  ClickItem(USER_MENU_WATCH);
                  EXPECT_TRUE(block->IsWatchAllowed(OWN_WATCHER_ID));
                  // The watcher is still at the table, yet the permission is gone: the set is
                  // emptied, not just matched against the people present.
                  app->RefreshUserListBlock();
                  EXPECT_FALSE(block->IsWatchAllowed(OWN_WATCHER_ID));
                  TearDownApp();
              }));
}

TEST_F(UserListTest, CallingAPlayerSendsAndShowsTheOwnLine)
{
    EXPECT_EQ(0, RunEngineUi([&] {
                  Build(false, 0);
                  RightClick(60, RowY(0));
                  ClickItem(USER_MENU_CALL);
                  EXPECT_EQ(app->connection.calls, std::vector<std::string>{"CallPlayer 1002"});
                  // One click has two effects: the request to the connection, and a body passed to
                  // the own notify so that the caller sees the line too.
                  ASSERT_EQ(app->notify.calls.size(), 1u);
                  ASSERT_EQ(app->notify.calls[0].size(), sizeof(CallPlayerBody));
                  CallPlayerBody body{};
                  // The size was checked just before, so the copy stays within the bytes; copying
                  // also avoids reading the struct from unaligned memory.
                  std::memcpy(&body, app->notify.calls[0].data(), sizeof body);
                  EXPECT_EQ(body.head.nUserId, OWN_ID);
                  EXPECT_EQ(body.head.nRoomId, app->GetRoomID());
                  EXPECT_EQ(body.head.nTableNo, app->GetTableNO());
                  EXPECT_EQ(body.head.nChairNo, OWN_CHAIR);
                  EXPECT_EQ(body.nCalledUserId, PLAYER_ID);
                  EXPECT_EQ(body.nCalledChairNo, 0);
                  TearDownApp();
              }));
    EXPECT_EQ(0, RunEngineUi([&] {
                  Build(true, 0x8); // a random-table room: nobody is called
                  RightClick(60, RowY(0));
                  // The event is sent straight to the block, past the menu item, so this tests
                  // that the handler itself refuses and does not rely on a disabled item.
                  block->SendEvent(ObjectEvent{block->GetId(), EVENT_ROW_CALL, 0, 0});
                  EXPECT_TRUE(app->connection.calls.empty());
                  EXPECT_TRUE(app->notify.calls.empty());
                  TearDownApp();
              }));
}

TEST_F(UserListTest, CopyAndDetailsOfTheMenuRow)
{
    // A runtime folder of its own, so that no other test's windows are seen.
    const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR");
    // The value is copied because setenv may invalidate the text getenv returned. Afterwards the
    // pointer only serves to tell whether the variable was set at all.
    const std::string oldRuntime = pszRuntime ? pszRuntime : "";
    // The variable has to be in place before IpcStartup, so that the hall window is exposed in
    // this folder.
    setenv("XDG_RUNTIME_DIR", (m_dir / "run").c_str(), 1);
    std::filesystem::create_directories(m_dir / "run");
    EXPECT_EQ(0, RunEngineUi([&] {
                  ASSERT_TRUE(IpcStartup());
                  HallWindow hall;
                  ASSERT_TRUE(hall.CreateEx(0, AfxRegisterWndClass(0), "", 0, 0, 0, 0, 0, HWND_MESSAGE, 0));
                  // The exposed handle, not the window's own, goes into the command line, since
                  // that is how the application addresses the hall.
                  const HWND hHall = ExposeWindow(hall.m_hWnd);
                  ASSERT_NE(hHall, nullptr);
                  Build(false, 0, hHall);
                  RightClick(60, RowY(0));
                  ClickItem(USER_MENU_COPY);
                  EXPECT_FALSE(block->GetMenu()->IsShown());
                  ASSERT_TRUE(OpenClipboard(nullptr));
                  HANDLE hText = GetClipboardData(CF_TEXT);
                  ASSERT_NE(hText, nullptr);
                  // The clipboard gets the name as it is, with the plain bracket that the menu
                  // replaces. The text is copied while locked, and the handle still belongs to the
                  // clipboard, so it is not freed here.
                  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(hText))), "<c=255>张三");
                  GlobalUnlock(hText);
                  CloseClipboard();

                  RightClick(60, RowY(0));
                  ClickItem(USER_MENU_DETAILS);
                  // The request travels between processes and may need several rounds to arrive.
                  // After 200 rounds the loop gives up, and the assertion below fails instead of
                  // the test hanging.
                  for (int i = 0; i < 200 && hall.details.empty(); ++i)
                      Settle();
                  ASSERT_EQ(hall.details.size(), 1u);
                  // The hall receives the window to answer to and the id of the player asked
                  // about.
                  EXPECT_EQ(hall.details[0].first, reinterpret_cast<WPARAM>(app->GetMainWindowForHall()));
                  EXPECT_EQ(hall.details[0].second, PLAYER_ID);
                  TearDownApp();
                  // The hall goes last, after the application that holds its handle.
                  hall.DestroyWindow();
              }));
    // A variable that was not set is removed again; setting it to an empty text would not be the
    // same for later tests.
    if (pszRuntime)
        setenv("XDG_RUNTIME_DIR", oldRuntime.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

} // namespace

namespace {

TEST_F(UserListTest, OfflineTheDetailsOfTheRecordAtHandShowAtThePointer)
{
    EXPECT_EQ(0, RunEngineUi([&] {
                  Build(false, 0);
                  app->SetReplayMode(TRUE); // offline: no hall to ask
                  RightClick(60, RowY(0));
                  // Building the scene and opening the menu may have recorded calls too, so the
                  // list is emptied to leave only what the click causes.
                  scene->calls.clear();
                  ClickItem(USER_MENU_DETAILS);
                  // The order counts: the details are shown first and then moved to the pointer.
                  EXPECT_EQ(scene->calls, (std::vector<std::string>{"ShowPlayerDetailEx", "PlacePlayerDetailAt"}));
                  scene->calls.clear();
                  // Without a hall, the details can only come from a record at the table. Nobody
                  // has id 9999, so neither call may be made.
                  scene->RequestPlayerDetail(9999, TRUE); // nobody at the table
                  EXPECT_TRUE(scene->calls.empty());
                  TearDownApp();
              }));
}

} // namespace
