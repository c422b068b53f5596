// The scene's event switch as a table: each event id and what it makes the scene do, on the
// framework's scene in a real main window.

#include <string>
#include <vector>

#include "engine/modules/input/InputState.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "framework/scene/SceneEvents.h"
#include "platform/win/Clock.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/framework/scene/SceneTestKit.h"

namespace {

using scenetest::SceneApp;

// The scene's own operations that the switch calls are recorded too.
class SwitchScene : public PlainScene {
public:
    // The overrides below record text and do not call the base class, so a row in the tables
    // proves which operation the switch chose and with which argument, without running it.
    void RequestSignUp() override { Note("RequestSignUp"); }
    void RequestGiveUp() override { Note("RequestGiveUp"); }
    void OpenShop(int nClothesID) override { Note("OpenShop:" + std::to_string(nClothesID)); }
    void OnShowPlayerInfo(int nUserID) override { Note("OnShowPlayerInfo:" + std::to_string(nUserID)); }
    void OnSettingsButton() override { Note("OnSettingsButton"); }
    void OnHelpButton() override { Note("OnHelpButton"); }
    void OpenShopHome() override { Note("OpenShopHome"); }
    void QuitGame() override { Note("QuitGame"); }
    // The queued bodies: their length and first byte.
    void OnMatchEnd(const BYTE* p, int n) override { Note("OnMatchEnd:" + Body(p, n)); }
    void ShowMatchResult(const BYTE* p, int n) override { Note("ShowMatchResult:" + Body(p, n)); }
    // The length comes first and the leading byte second, so a 40-byte body starting with 7 reads
    // "40,7". A null body gives -1, which no real byte can produce. The conditional promotes the
    // byte to int, so to_string prints it as a number.
    static std::string Body(const BYTE* p, int n) { return std::to_string(n) + "," + std::to_string(p ? p[0] : -1); }

    // Writes the two ids straight into the scene's members. The detail events carry no ids of
    // their own, so the switch has to take them from here.
    void SetDetail(int nUserID, int nClothesID)
    {
        m_nDetailUserId = nUserID;
        m_nDetailClothesId = nClothesID;
    }
    // A stand-in detail board: 100 x 80 centred at (300, 200).
    CanvasObject* MakeDetailBoard()
    {
        // The board goes into the scene's own member because the switch looks for it there. At
        // this size and centre it covers x 250 to 350 and y 160 to 240, so the tests use (300,
        // 200) as a point on it and (10, 10) as a point off it.
        m_pPlayerDetailBoard = CreateCanvas(100, 80, 0xff00ff);
        m_pPlayerDetailBoard->MoveTo(300, 200);
        m_pPlayerDetailBoard->Show();
        return m_pPlayerDetailBoard;
    }
    // Sets the flag directly, so a test can start from a pinned board without going through an
    // event.
    void Pin() { m_bDetailPinned = 1; }
    BOOL IsPinned() const { return m_bDetailPinned; }
    BOOL IsTitleHover() const { return m_bTitleHover; }
    CForceQuitBox* GetForceQuitBox() const { return m_pForceQuitBox; }
};

using App = SceneApp<SwitchScene>;

class SceneEventSwitchTest : public AppFixture {};

// The other fields are zeroed. A hover id left at 0 has a special meaning in the detail board
// table, where a right click row gets the real board's id in its place.
InputState Mouse(LONG x, LONG y, DWORD dwHoverId = 0)
{
    InputState state{};
    state.x = x;
    state.y = y;
    state.dwHoverId = dwHoverId;
    return state;
}

} // namespace

// One scene serves the whole table. Each row sends one event and compares three results: the
// operations noted by the scene, the requests logged by the connection, and a posted close. An
// empty list is an expectation too, since it says that nothing else happened.
TEST_F(SceneEventSwitchTest, EachIdReachesItsOperation)
{
    // Some rows carry this object's address as their extra word, so it has to outlive the loop
    // that sends them.
    const InputState mouse = Mouse(120, 80);
    const struct {
        DWORD id;
        EngineParam data;
        EngineParam extra;
        std::vector<std::string> scene;
        std::vector<std::string> requests;
        bool close; // WM_CLOSE posted to the main window
    } cases[] = {
        {EVENT_MATCH_BEGIN_ENDED, 0, 0, {}, {"SendRequest201221"}, false},
        {EVENT_LEAVE_ANSWER, 4711, 1, {}, {"AnswerLeaveRequest:4711,1"}, false},
        {EVENT_LEAVE_ANSWER, 4711, 0, {}, {"AnswerLeaveRequest:4711,0"}, false},
        {EVENT_SIGN_UP, 0, 0, {"RequestSignUp"}, {}, false},
        {EVENT_GIVE_UP, 0, 0, {"RequestGiveUp"}, {}, false},
        {EVENT_DETAIL_SHOP, 0, 0, {"OpenShop:37"}, {}, false},
        {EVENT_DETAIL_INFO, 0, 0, {"OnShowPlayerInfo:902"}, {}, false},
        {EVENT_PLAYER_BOARD_LDOWN, 555, ParamOf(&mouse), {"ShowPlayerDetailOf:555,120,80"}, {}, false},
        {EVENT_SETTINGS_BUTTON, 0, 0, {"OnSettingsButton"}, {}, false},
        {EVENT_HELP_BUTTON, 0, 0, {"OnHelpButton"}, {}, false},
        {EVENT_SHOP_BUTTON, 0, 0, {"OpenShopHome"}, {}, false},
        {EVENT_CLOSE_BUTTON, 0, 0, {}, {}, true},
        {EVENT_SCENE_QUIT, 0, 0, {"QuitGame"}, {}, false},
        {EVENT_SCENE_CLOSE, 0, 0, {}, {}, true},
        {EVENT_MAXIMIZE_BUTTON, 0, 0, {"MaximizeWindow"}, {}, false},
        {EVENT_MINIMIZE_BUTTON, 0, 0, {"MinimizeWindow"}, {}, false},
        {EVENT_TITLE_DRAG, 0, 0, {"DragWindow"}, {}, false},
        {EVENT_TITLE_DRAG_BEGIN, 0, ParamOf(&mouse), {"BeginDrag:120,80"}, {}, false},
        {EVENT_TITLE_DRAG_END, 0, 0, {"EndDrag"}, {}, false},
        // Not the scene's: the base handler takes them and nothing happens.
        {80000005, 0, 0, {}, {}, false},
        {80000007, 0, 0, {}, {}, false},
        {80000085, 0, 0, {}, {}, false},
        {80000101, 0, 0, {}, {}, false},
        {79999999, 0, 0, {}, {}, false},
    };
    const std::string name = m_name;
    EXPECT_EQ(0, RunEngineUi([&] {
                  App app(name.c_str(), 22378, 1, 2);
                  app.SetReplayMode(TRUE);
                  ASSERT_TRUE(app.CreateMainFrame());
                  SwitchScene* scene = app.scene;
                  // The shop and info rows send 0 in both data words. The 37 and 902 they expect
                  // can therefore come only from these members.
                  scene->SetDetail(902, 37);
                  for (const auto& c : cases) {
                      // Both logs are emptied before the event, because the comparison is on the
                      // whole list and a leftover entry from the previous row would fail it.
                      scene->calls.clear();
                      app.connection.log.clear();
                      // The result is 1 for the ids the base handler takes as well, so it does not
                      // tell who handled the event. The logs below do.
                      EXPECT_EQ(1u, scene->OnEvent(ObjectEvent{scene->GetId(), c.id, c.data, c.extra})) << c.id;
                      EXPECT_EQ(c.scene, scene->calls) << c.id;
                      EXPECT_EQ(c.requests, app.connection.log) << c.id;
                      // Taking the close also consumes it. The check has to run in each row, or
                      // the close of EVENT_CLOSE_BUTTON would still be pending when
                      // EVENT_SCENE_QUIT expects none.
                      EXPECT_EQ(c.close, app.TakeClose()) << c.id;
                  }
                  // The engine's own events still reach the base handler: the hide event hides.
                  scene->Show();
                  // The scene was shown just before, so the hidden state checked next can only
                  // come from this event.
                  scene->OnEvent(ObjectEvent{scene->GetId(), EVENT_HIDE, 0, 0});
                  EXPECT_FALSE(scene->IsShown());
                  DestroyWindow(app.Hwnd());
              }));
}

// These events depend on a heap body or on whether a game runs, so they have their own table with
// that state in its columns. The second data word is the body's length.
TEST_F(SceneEventSwitchTest, TheMatchRows)
{
    const std::string name = m_name;
    EXPECT_EQ(0, RunEngineUi([&] {
                  App app(name.c_str(), 22378, 1, 2);
                  app.SetReplayMode(TRUE);
                  ASSERT_TRUE(app.CreateMainFrame());
                  SwitchScene* scene = app.scene;
                  const struct {
                      DWORD id;
                      // Doubles as the switch for allocating a body: with 0 the event carries a
                      // null pointer and the length 0.
                      BYTE first; // of a queued body (0: none)
                      int length;
                      // Decides the elimination timeout rows: the same event asks the server with
                      // TRUE and does nothing with FALSE.
                      BOOL running;
                      std::vector<std::string> scene;
                      std::vector<std::string> requests;
                  } cases[] = {
                      // The queue's heap copies are freed by the scene (ASan sees a leak otherwise).
                      {EVENT_MATCH_RANKING_QUEUED, 7, 40, FALSE, {"OnMatchEnd:40,7"}, {}},
                      {EVENT_MATCH_RESULT_QUEUED, 9, 224, FALSE, {"ShowMatchResult:224,9"}, {}},
                      {EVENT_ELIMINATION_TIMEOUT, 0, 0, TRUE, {}, {"SendRequest201161"}},
                      {EVENT_ELIMINATION_TIMEOUT, 0, 0, FALSE, {}, {}},
                      // Outside a match room they find no widgets and no award to open.
                      {EVENT_MATCH_COUNTDOWN, 0, 0, FALSE, {}, {}},
                      {EVENT_CLAIM_AWARD, 0, 0, FALSE, {}, {}},
                      {EVENT_AWARD_EXCHANGE, 0, 0, FALSE, {}, {}},
                  };
                  for (const auto& c : cases) {
                      scene->calls.clear();
                      app.connection.log.clear();
                      // The state is set in both directions, so a row does not inherit it. The
                      // timeout row with FALSE directly follows the one with TRUE.
                      if (c.running)
                          app.SetGameRunning();
                      else
                          app.ClearGameRunning();
                      BYTE* pCopy = nullptr;
                      if (c.first) {
                          // A new zeroed array for each row that needs one. Ownership passes to
                          // the scene with the event, so the test must neither read nor delete the
                          // copy afterwards.
                          pCopy = new BYTE[c.length]();
                          pCopy[0] = c.first;
                      }
                      // The address travels in the first data word and the length in the second.
                      // For the ranking row that is a 40-byte body beginning with 7, which the
                      // recorder turns into "OnMatchEnd:40,7".
                      EXPECT_EQ(1u, scene->OnEvent(ObjectEvent{scene->GetId(), c.id, ParamOf(pCopy),
                                                               static_cast<EngineParam>(c.length)}))
                          << c.id;
                      EXPECT_EQ(c.scene, scene->calls) << c.id;
                      EXPECT_EQ(c.requests, app.connection.log) << c.id;
                  }
                  DestroyWindow(app.Hwnd());
              }));
}

// Follows the request counter from 0 over 1 to 2 in a single session, so the order of the steps
// matters. The reason text needs an execution character set with two bytes for each of its three
// characters, as in GBK: 6 bytes and the terminator fill the array of 7, while UTF-8 would need 10
// and not compile.
TEST_F(SceneEventSwitchTest, ForcedExitRequestsCountEvenWhenTheirSendFails)
{
    const std::string name = m_name;
    EXPECT_EQ(0, RunEngineUi([&] {
                  App app(name.c_str(), 22378, 1, 2);
                  app.SetReplayMode(TRUE);
                  ASSERT_TRUE(app.CreateMainFrame());
                  SwitchScene* scene = app.scene;
                  // Holds with no request made and again after the first one below. It turns false
                  // with the second.
                  EXPECT_TRUE(app.CanQuitDirectly());
                  scene->ShowForceQuitBoard();
                  ASSERT_NE(nullptr, scene->GetForceQuitBox());
                  // The reason is the box's heap text; the scene frees it (ASan sees a leak or a
                  // double free otherwise).
                  char* pszReason = new char[7]{"有急事"};
                  // Read before the event and compared for equality afterwards. That works only if
                  // the tick stands still between the two and moves with EngineUiClock, which the
                  // later check for dwFirst + 1500 relies on as well.
                  const DWORD dwFirst = GetTickCount();
                  // After this call the reason belongs to the scene and pszReason must not be used
                  // again. The request also removes the box, so a later ShowForceQuitBoard has to
                  // make a new one.
                  scene->OnEvent(ObjectEvent{scene->GetId(), EVENT_FORCE_QUIT_REQUEST, ParamOf(pszReason), 0});
                  EXPECT_EQ(std::vector<std::string>{"RequestLeaveWithReason:有急事"}, app.connection.log);
                  EXPECT_EQ(1, app.data.GetForceQuitCount());
                  EXPECT_EQ(dwFirst, app.data.GetExitRequestTick());
                  EXPECT_EQ(nullptr, scene->GetForceQuitBox());
                  EXPECT_TRUE(app.CanQuitDirectly());

                  // From here on the connection reports its sends as failed. The counter and the
                  // tick must move all the same, because they record that the player asked, not
                  // that the server was told.
                  app.connection.bSent = FALSE;
                  EngineUiClock().Advance(1500);
                  // A first data word of 0 is a request without a reason text, and there is no box
                  // open at this point. Both must be accepted.
                  scene->OnEvent(ObjectEvent{scene->GetId(), EVENT_FORCE_QUIT_REQUEST, 0, 0});
                  EXPECT_EQ(2, app.data.GetForceQuitCount());
                  EXPECT_EQ(dwFirst + 1500, app.data.GetExitRequestTick());
                  EXPECT_FALSE(app.CanQuitDirectly()) << "two requests made: no third box";

                  // Showing the board does not look at the counter itself: the box appears
                  // although two requests were made. The limit lies in CanQuitDirectly, which a
                  // caller has to ask first.
                  scene->ShowForceQuitBoard();
                  ASSERT_NE(nullptr, scene->GetForceQuitBox());
                  scene->OnEvent(ObjectEvent{scene->GetId(), EVENT_FORCE_QUIT_CANCEL, 0, 0});
                  EXPECT_EQ(nullptr, scene->GetForceQuitBox());
                  EXPECT_EQ(2, app.data.GetForceQuitCount()) << "a cancel is no request";
                  // Clears the counter together with the tick. If one stayed behind, a new session
                  // would start with the requests of the old one.
                  app.data.Reset();
                  EXPECT_EQ(0, app.data.GetForceQuitCount());
                  EXPECT_EQ(0u, app.data.GetExitRequestTick());
                  DestroyWindow(app.Hwnd());
              }));
}

// The table covers the events that depend on the detail board and its pin. The second part covers
// the title hover flag and the fade, which need several events in a row on one scene.
TEST_F(SceneEventSwitchTest, TitleHoverAndTheDetailBoardRows)
{
    // The board and pinned columns give the state before the event, the last two columns the state
    // after it.
    const struct {
        const char* what;
        bool board;
        bool pinned;
        DWORD id;
        InputState mouse;
        // The number in the recorded text shows where the id came from: 555 is the event's own
        // first data word, 902 the user set with SetDetail. A right click passes on the former, a
        // leave the latter.
        std::vector<std::string> calls;
        // Stays true in the rows that expect HidePlayerDetail, because that call is recorded here
        // and the board itself is left alone. The close event hides the board directly and records
        // no call. Without a board the column is not checked.
        bool shownAfter;
        bool pinnedAfter;
    } cases[] = {
        {"right click without a board", false, false, EVENT_PLAYER_BOARD_RDOWN, Mouse(10, 10), {}, false, false},
        {"right click elsewhere hides",
         true,
         false,
         EVENT_PLAYER_BOARD_RDOWN,
         Mouse(10, 10, 77),
         {"HidePlayerDetail:555"},
         true,
         false},
        {"right click on the board itself", true, false, EVENT_PLAYER_BOARD_RDOWN, Mouse(300, 200, 0), {}, true, false},
        {"leave to a point off the board",
         true,
         false,
         EVENT_DETAIL_LEAVE,
         Mouse(10, 10),
         {"HidePlayerDetail:902"},
         true,
         false},
        {"leave to a point still on it", true, false, EVENT_DETAIL_LEAVE, Mouse(300, 200), {}, true, false},
        {"leave while pinned", true, true, EVENT_DETAIL_LEAVE, Mouse(10, 10), {}, true, true},
        {"leave without a board", false, false, EVENT_DETAIL_LEAVE, Mouse(10, 10), {}, false, false},
        {"close hides and unpins", true, true, EVENT_DETAIL_CLOSE, Mouse(0, 0), {}, false, false},
        {"close without a board still unpins", false, true, EVENT_DETAIL_CLOSE, Mouse(0, 0), {}, false, false},
    };
    const std::string name = m_name;
    // A new app and scene for each row, since the pin and the board live in the scene and would
    // carry over into the next row. This is also why the call log needs no clearing.
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      App app(name.c_str(), 22378, 1, 2);
                      app.SetReplayMode(TRUE);
                      ASSERT_TRUE(app.CreateMainFrame());
                      SwitchScene* scene = app.scene;
                      scene->SetDetail(902, 37);
                      CanvasObject* board = c.board ? scene->MakeDetailBoard() : nullptr;
                      // A copy, because the row is const and the board's id is not known until the
                      // board has been made.
                      InputState mouse = c.mouse;
                      // A hover id of 0 in a right click row means the board itself. The row with
                      // 77 keeps its foreign id, and the leave rows keep their 0.
                      if (board && c.id == EVENT_PLAYER_BOARD_RDOWN && mouse.dwHoverId == 0)
                          mouse.dwHoverId = board->GetId();
                      if (c.pinned)
                          scene->Pin();
                      scene->OnEvent(ObjectEvent{scene->GetId(), c.id, 555, ParamOf(&mouse)});
                      EXPECT_EQ(c.calls, scene->calls) << c.what;
                      EXPECT_EQ(c.pinnedAfter, scene->IsPinned() != 0) << c.what;
                      if (board) {
                          EXPECT_EQ(c.shownAfter, board->IsShown() != 0) << c.what;
                      }
                      DestroyWindow(app.Hwnd());
                  }));
    }
    EXPECT_EQ(0, RunEngineUi([&] {
                  App app(name.c_str(), 22378, 1, 2);
                  app.SetReplayMode(TRUE);
                  ASSERT_TRUE(app.CreateMainFrame());
                  SwitchScene* scene = app.scene;
                  scene->OnEvent(ObjectEvent{scene->GetId(), EVENT_TITLE_HOVER, 0, 0});
                  EXPECT_TRUE(scene->IsTitleHover());
                  scene->OnEvent(ObjectEvent{scene->GetId(), EVENT_TITLE_HOVER_END, 0, 0});
                  EXPECT_FALSE(scene->IsTitleHover());
                  // Entering the board fades it in unless pinned.
                  CanvasObject* board = scene->MakeDetailBoard();
                  // The pinned pass comes first and relies on the close event at the end of the
                  // loop to unpin, so that the second pass starts unpinned.
                  for (const bool pinned : {true, false}) {
                      // A starting value away from both ends: if the alpha is still 0.2 later, no
                      // fade ran, and 1.0 means that one ran to its end.
                      board->SetAlpha(0.2);
                      if (pinned)
                          scene->Pin();
                      scene->OnEvent(ObjectEvent{scene->GetId(), EVENT_DETAIL_ENTER, 0, 0});
                      // Steps of 1 ms with the messages handled after each one, so the timed fade
                      // can progress. It has to be complete within these 400 ms.
                      for (int i = 0; i < 400; ++i) {
                          EngineUiClock().Advance(1);
                          scenetest::PumpExceptClose();
                      }
                      EXPECT_DOUBLE_EQ(pinned ? 0.2 : 1.0, board->GetAlpha()) << pinned;
                      scene->OnEvent(ObjectEvent{scene->GetId(), EVENT_DETAIL_CLOSE, 0, 0});
                  }
                  DestroyWindow(app.Hwnd());
              }));
}
