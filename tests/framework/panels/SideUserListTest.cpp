// The user list in the side column: its columns by room, its place above the chat box, its
// refresh when the table's people change, and a click on a row that names the player in the
// chat input.

#include <string>
#include <vector>

#include "engine/objects/CanvasObject.h"
#include "engine/richtext/RichEditBox.h"
#include "framework/panels/SkinScrollBar.h"
#include "framework/panels/UserListBar.h"
#include "framework/panels/UserListBlock.h"
#include "tests/framework/panels/SideColumnScene.h"

namespace {

constexpr const char* kLine = "22378|127.0.0.1|7|4660|3|1001|12|2|0";
// Outside the ids 1000 to 1003 that SeatPlayers uses, as is NEW_WATCHER + 1, so a row found for
// either can only come from the watcher a test adds.
constexpr int NEW_WATCHER = 2000;

std::string EditText(CInputBar* bar)
{
    // The array belongs to the caller, hence the delete[] after the copy; null becomes an empty
    // string.
    char* text = bar->GetEditLine()->GetPlainText();
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

class SideUserListTest : public AppFixture {
protected:
    // Builds the application and column for one room kind, hands them to body with the list bar,
    // then takes the window down. An ASSERT that fails in body returns from body alone, so the
    // teardown still runs.
    void Run(DWORD dwRoomOptions, const std::function<void(SideColumnApp&, SideColumn&, CUserListBar*)>& body)
    {
        const std::string name = m_name;
        EXPECT_EQ(0, RunEngineUi([&] {
                      SideColumnApp app(name.c_str(), 22378, 1, 2);
                      SetCommandLineA(kLine);
                      SeatPlayers(app);
                      // Comes after SeatPlayers, whose startup block sets ROOM_OPTION_SILVER and
                      // would overwrite the options, and before MakeSideColumn, so that the layer
                      // is built for the room under test.
                      app.SetRoomOptions(dwRoomOptions);
                      SideColumn scene = MakeSideColumn(app);
                      auto* bar = dynamic_cast<CUserListBar*>(scene.layer->FindObjectByName(USER_LIST_BAR_NAME));
                      ASSERT_NE(nullptr, bar);
                      ASSERT_NE(nullptr, bar->GetBlock());
                      body(app, scene, bar);
                      // The application keeps a plain pointer to the frame, so it is cleared
                      // before the frame is deleted.
                      app.AttachFrame(nullptr);
                      DestroyWindow(scene.frame->GetSafeHwnd());
                      delete scene.frame;
                  }));
    }
};

// Gives the first row that holds the user, or -1 if there is none. The scan also passes over the
// blank rows that GetRowCount includes.
int RowOf(CUserListBlock* block, int nUserID)
{
    for (int i = 0; i < block->GetRowCount(); ++i)
        if (block->GetRowUserID(i) == nUserID)
            return i;
    return -1;
}

// Empties the thread's message queue without waiting: PeekMessage returns at once when nothing is
// left, where GetMessage would block the test.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Posts one mouse message, then moves the engine's clock 25 ms in steps of 1 ms and pumps after
// each, so that work due at any of these ticks is handled before the caller checks a result.
void Mouse(HWND hWnd, UINT message, WPARAM keys, LONG x, LONG y)
{
    PostMessageA(hWnd, message, keys, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
    for (int i = 0; i < 25; ++i) {
        EngineUiClock().Advance(1);
        Pump();
    }
}

} // namespace

TEST_F(SideUserListTest, TheListTakesTheRoomsColumnsAndSitsAboveTheChatBox)
{
    // Kinds and widths run in parallel, and a kind keeps its width in both rooms: 138 for kind 0,
    // 72 for 1 and 2, 80 for the others. The other room lacks kind 4 and shows kind 3 before 2.
    // The widths add up to 522 and 442, both more than the list's 280 pixels.
    const struct {
        const char* what;
        DWORD options;
        std::vector<int> kinds;
        std::vector<int> widths;
    } cases[] = {
        {"silver room", ROOM_OPTION_SILVER, {0, 2, 1, 4, 3, 5}, {138, 72, 72, 80, 80, 80}},
        {"other room", 0, {0, 1, 3, 2, 5}, {138, 72, 80, 72, 80}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Run(c.options, [&](SideColumnApp&, SideColumn& scene, CUserListBar* bar) {
            std::vector<int> kinds, widths;
            for (const UserListColumn& column : bar->GetColumns()) {
                kinds.push_back(column.nKind);
                widths.push_back(column.nWidth);
            }
            EXPECT_EQ(c.kinds, kinds);
            EXPECT_EQ(c.widths, widths);
            EXPECT_STREQ("用户名", bar->GetColumns().front().lpszTitle);

            // No operate bar: the list starts under the advert bar, one pixel in.
            const int advert = scene.layer->GetAdvertBarHeight();
            const int list = scene.layer->GetUserListBarHeight();
            const int input = scene.layer->GetInputBarHeight();
            // With a height of 0 the sums below could hold for a list that was not laid out at
            // all.
            ASSERT_GT(list, 0);
            ASSERT_GT(advert, 0);
            EXPECT_TRUE(bar->IsShown());
            EXPECT_DOUBLE_EQ(advert, bar->GetTop());
            EXPECT_DOUBLE_EQ(list, bar->GetHeight());
            EXPECT_DOUBLE_EQ(1, bar->GetLeft());
            // The column is 282 wide, so one pixel stays free on each side and the right edge lies
            // at 281.
            EXPECT_DOUBLE_EQ(280, bar->GetWidth());
            // Its own layout followed: the header spans the list and the scroll bars close it.
            ASSERT_NE(nullptr, bar->GetHeader());
            EXPECT_DOUBLE_EQ(1, bar->GetHeader()->GetLeft());
            EXPECT_DOUBLE_EQ(advert + list, bar->GetHorizontalBar()->GetBottom());
            EXPECT_DOUBLE_EQ(281, bar->GetVerticalBar()->GetRight());

            // The chat box takes the rest down to the input bar.
            RecordingChatBox* box = scene.layer->box;
            // The last 1 is the gap between list and box: the box runs from advert + list + 1 down
            // to 600 - input.
            EXPECT_EQ(600 - advert - list - input - 1, scene.layer->GetChatBoxHeight());
            EXPECT_DOUBLE_EQ(600 - input, box->GetBottom());
            EXPECT_DOUBLE_EQ(advert + list + 1, box->GetTop());

            // A taller column keeps the list's place and gives the box the difference.
            scene.layer->SetRect(RECT{0, 0, 282, 700});
            EXPECT_DOUBLE_EQ(advert, bar->GetTop());
            EXPECT_DOUBLE_EQ(700 - input, box->GetBottom());
            EXPECT_DOUBLE_EQ(advert + list + 1, box->GetTop());
        });
    }
}

// The rows are a copy taken at a refresh: adding a watcher to the application shows nothing until
// the users-changed event or Startup makes the list read the people again.
TEST_F(SideUserListTest, TheListRefreshesAtStartupAndWhenThePeopleChange)
{
    Run(ROOM_OPTION_SILVER, [&](SideColumnApp& app, SideColumn& scene, CUserListBar* bar) {
        CUserListBlock* block = bar->GetBlock();
        EXPECT_NE(-1, RowOf(block, PRIVILEGED_WATCHER));
        app.AddWatcher(MakePlayer(NEW_WATCHER, 0, "丁", 0, 1));
        EXPECT_EQ(-1, RowOf(block, NEW_WATCHER)) << "nothing before the event";
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SIDE_USERS_CHANGED, 0, 0});
        EXPECT_NE(-1, RowOf(block, NEW_WATCHER));
        // The row is looked up again by user id, since a refresh may place people in other rows.
        EXPECT_EQ("丁", block->GetRowName(RowOf(block, NEW_WATCHER)));

        // A new watcher appears at start-up too.
        app.AddWatcher(MakePlayer(NEW_WATCHER + 1, 0, "戊", 0, 1));
        scene.layer->Startup();
        EXPECT_NE(-1, RowOf(block, NEW_WATCHER + 1));
    });
}

TEST_F(SideUserListTest, AClickOrADoubleClickOnARowNamesThePlayerOnceInTheInputAsPlainText)
{
    Run(ROOM_OPTION_SILVER, [&](SideColumnApp& app, SideColumn& scene, CUserListBar* bar) {
        CUserListBlock* block = bar->GetBlock();
        // The name starts with what the rich text would take for a colour tag, so it would lose
        // those characters if it were inserted as markup.
        app.AddWatcher(MakePlayer(NEW_WATCHER, 0, "<c=255>丁", 0, 1));
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SIDE_USERS_CHANGED, 0, 0});
        const HWND hWnd = scene.frame->GetSafeHwnd();
        const auto click = [&](int nRow) {
            const LONG x = 40;
            // Aims at the middle of the row, with row 0 starting at the target's top: for row 2
            // that is the top plus two and a half row heights.
            const LONG y = static_cast<LONG>(block->GetTarget()->GetTop()) + block->GetRowHeight() * nRow +
                           block->GetRowHeight() / 2;
            Mouse(hWnd, WM_MOUSEMOVE, 0, x, y);
            Mouse(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, x, y);
            Mouse(hWnd, WM_LBUTTONUP, 0, x, y);
        };
        const int nRow = RowOf(block, NEW_WATCHER);
        // Row -1 would put the click half a row above the list.
        ASSERT_NE(-1, nRow);
        click(nRow);
        // The clicked row is also remembered as the one the menu refers to.
        EXPECT_EQ(nRow, block->GetMenuRow());
        EXPECT_EQ("<c=255>丁，", EditText(scene.InputBar())) << "the name's markup stays text";

        // A blank row adds nothing.
        click(block->GetRowCount() - 1);
        EXPECT_EQ("<c=255>丁，", EditText(scene.InputBar()));

        // A double click names the player once: its second press picks nothing more.
        click(nRow);
        click(nRow);
        // Three clicks on the row so far, but two names: the last two clicks count as one double
        // click.
        EXPECT_EQ("<c=255>丁，<c=255>丁，", EditText(scene.InputBar()));
    });
}
