// The scene's boxes and pop-ups on the headless main window with the default skin: where
// they appear, how they stack, what their answers make the scene do, and the notice board,
// the leave request sliding in and the trustee animation.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/PictureObject.h"
#include "engine/richtext/RichEditBox.h"
#include "framework/panels/RequestBoxes.h"
#include "framework/protocol/RequestBodies.h"
#include "framework/scene/SceneEvents.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/framework/scene/SceneTestKit.h"

namespace {

using scenetest::SceneApp;

// Stands in for the live scene by recording two of its side effects: sound names go into sounds,
// and a quit is noted in calls, so a test can compare exact lists without audio or a real exit.
// The accessors hand out the scene's own raw pointers, which stay null until the matching Show
// call has built the object.
class PopupScene : public scenetest::SkinnedScene {
public:
    DWORD PlaySound(const char* name, int32_t, const ObjectEvent*) override
    {
        // Kept in call order with repeats, so a sound played twice shows up as two entries. The
        // other two arguments are dropped.
        sounds.emplace_back(name);
        return 0;
    }
    void QuitGame() override { Note("QuitGame"); }

    CanvasObject* NoticeBoard() const { return m_pNoticeBoard; }
    CanvasObject* SureQuitBoard() const { return m_pSureQuitBoard; }
    PictureObject* AutoPlay() const { return m_pAutoPlayAnimation; }
    // Goes back to null once the box has been answered, so a pointer taken earlier must not be
    // used after that.
    CForceQuitBox* ForceQuitBox() const { return m_pForceQuitBox; }

    std::vector<std::string> sounds;
};

using App = SceneApp<PopupScene>;

// Every registered object of type T, in id order.
template <class T> std::vector<T*> ObjectsOf(ObjectModule* objects)
{
    std::vector<T*> found;
    // Id 0 is skipped, and an object with an id of 20000 or more would be missed. An unused id is
    // expected to give null, which dynamic_cast passes through as null. The match includes types
    // derived from T.
    for (DWORD id = 1; id < 20000; ++id)
        if (T* object = dynamic_cast<T*>(objects->FindObject(id)))
            found.push_back(object);
    return found;
}

bool Overlap(GameObject* a, GameObject* b)
{
    // The comparisons are strict, so boxes that merely touch do not overlap: a right edge at 100
    // against a left edge at 100 gives false.
    return a->GetLeft() < b->GetRight() && b->GetLeft() < a->GetRight() && a->GetTop() < b->GetBottom() &&
           b->GetTop() < a->GetBottom();
}

// Moves the stepped clock in 1 ms steps with the messages (but WM_CLOSE) handled at each.
void Advance(DWORD ms)
{
    // Small steps let handlers see each millisecond value in turn; one jump of 3500 would show
    // them nothing but the final time, and a count-down or slide could not be followed through its
    // stages.
    for (DWORD i = 0; i < ms; ++i) {
        EngineUiClock().Advance(1);
        scenetest::PumpExceptClose();
    }
}

class ScenePopupsTest : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The flag is static and outlives a test, so it is set again here; the test without the
        // board image turns it off and relies on this to restore it for the next one.
        scenetest::SkinnedScene::s_bSkin = true;
    }

    // A fresh application with the scene in its main window, and a MainGame of the given
    // rectangle; the body runs on the UI thread.
    void WithScene(const RECT& main, const std::function<void(App&, PopupScene*, ObjectModule*)>& body)
    {
        const std::string name = m_name;
        // The lambda borrows name and body by reference, which works because RunEngineUi returns
        // its result after the run. Each call builds its own app, so tests that loop over cases
        // start with empty call lists and depth counters.
        EXPECT_EQ(0, RunEngineUi([&] {
                      App app(name.c_str(), 22378, 1, 2);
                      app.SetReplayMode(TRUE);
                      // A fatal assertion leaves just the enclosing lambda, so on failure the body
                      // never runs. One that fails inside the body returns from the body, and the
                      // window is still destroyed below.
                      ASSERT_TRUE(app.CreateMainFrame());
                      PopupScene* scene = app.scene;
                      auto* pMain = new WindowObject;
                      scene->SetMainGame(pMain);
                      pMain->SetRect(main);
                      body(app, scene, scene->GetObjectModule());
                      // The body may already have brought the window down, hence the check before
                      // destroying it.
                      if (IsWindow(app.Hwnd()))
                          DestroyWindow(app.Hwnd());
                  }));
    }

    static RECT View(PopupScene* scene)
    {
        RECT view{};
        scene->GetViewRect(&view);
        return view;
    }
};

// 600 by 480 and deliberately usable as an offset check: its centre is (303, 265), while a
// position computed without the left and top would come out as (300, 240).
constexpr RECT kMain{3, 25, 603, 505};

} // namespace

TEST_F(ScenePopupsTest, MessageBoxesStackInTheMiddleOfTheView)
{
    WithScene(kMain, [](App&, PopupScene* scene, ObjectModule* objects) {
        const RECT view = View(scene);
        // This event is what the scene receives when the first box is answered with OK; the second
        // box is given no events at all.
        const ObjectEvent first{scene->GetId(), EVENT_SCENE_QUIT, 0, 0};
        scene->ShowMessageBox("第一个", &first, nullptr, 5, 0x35, "pqf疑问");
        scene->ShowMessageBox("<c=255>第二个", nullptr, nullptr, 0, 0x30, nullptr);
        const std::vector<CSystemInfoBox*> boxes = ObjectsOf<CSystemInfoBox>(objects);
        ASSERT_EQ(2u, boxes.size());
        // The expected depths fit 90000 plus twice the box counter held in property 50012. The
        // counter starts at 1, so the first box raises it to 2 and gets 90004, the second raises
        // it to 3 and gets 90006.
        EXPECT_DOUBLE_EQ(90004.0, boxes[0]->GetDepth());
        EXPECT_DOUBLE_EQ(90006.0, boxes[1]->GetDepth()) << "the newer box lies above";
        EXPECT_EQ(3, scene->GetIntProperty(50012));
        for (CSystemInfoBox* box : boxes) {
            // The centre is that of the whole view, not of MainGame, and is measured from the
            // view's own origin. The division is on integers, so an odd width expects the half
            // rounded down.
            EXPECT_DOUBLE_EQ((view.right - view.left) / 2, box->GetX());
            EXPECT_DOUBLE_EQ((view.bottom - view.top) / 2, box->GetY());
            EXPECT_TRUE(box->IsShown());
            // Its parts lie above it.
            EXPECT_GT(box->GetOkButton()->GetDepth(), box->GetDepth());
        }
        EXPECT_EQ((std::vector<std::string>{"Snd_msg", "Snd_msg"}), scene->sounds);
        // The first box's OK is the scene's quit.
        scene->SendEvent(ObjectEvent{boxes[0]->GetId(), EVENT_INFO_BOX_OK, 0, 0});
        // The answer's effects are given some message handling before they are checked: the quit
        // has to arrive and the answered box has to be gone, leaving the other one open.
        Advance(50);
        EXPECT_EQ(std::vector<std::string>{"QuitGame"}, scene->calls);
        EXPECT_EQ(1u, ObjectsOf<CSystemInfoBox>(objects).size());
    });
}

// A box after which the player must leave: its count-down ends with its default answer,
// the quit through the server or the close of the window; the client leaves either way.
TEST_F(ScenePopupsTest, ExitBoxesLeaveWhicheverWayTheyEnd)
{
    // In each row exactly one of quits and closes is true. The first two rows differ in nothing
    // but the style, 0x31 against 0x35, and that alone flips which answer the count-down gives.
    const struct {
        const char* what;
        DWORD style;
        DWORD press; // 0: let the count-down run out
        bool quits;
        bool closes;
    } cases[] = {
        {"count-down answers OK", 0x31, 0, true, false},
        {"count-down answers Cancel", 0x35, 0, false, true},
        {"OK", 0x35, EVENT_INFO_BOX_OK, true, false},
        {"Cancel", 0x35, EVENT_INFO_BOX_CANCEL, false, true},
    };
    for (const auto& c : cases) {
        WithScene(kMain, [&](App& app, PopupScene* scene, ObjectModule* objects) {
            scene->ShowExitMessageBox("与服务器连接断开。", 2, c.style, "pqf大哭");
            const std::vector<CSystemInfoBox*> boxes = ObjectsOf<CSystemInfoBox>(objects);
            ASSERT_EQ(1u, boxes.size()) << c.what;
            if (c.press)
                scene->SendEvent(ObjectEvent{boxes[0]->GetId(), c.press, 0, 0});
            else
                Advance(3500);
            // For the rows that press a button this is all the time the answer gets to take
            // effect; for the count-down rows it comes on top of the 3500 ms.
            Advance(50);
            // Comparing two booleans checks both directions: a missing quit fails the rows that
            // expect one, and a stray quit fails the others. A quit noted twice does not equal the
            // list either.
            EXPECT_EQ(c.quits, scene->calls == std::vector<std::string>{"QuitGame"}) << c.what;
            EXPECT_EQ(c.closes, app.TakeClose()) << c.what;
        });
    }
}

TEST_F(ScenePopupsTest, LinkBoxesTakeTheirButtonsAndQuitWithTheFirst)
{
    WithScene(kMain, [](App&, PopupScene* scene, ObjectModule* objects) {
        // Not a web address: the shell opens nothing, whatever the first button does.
        scene->ShowLinkBox("比赛结束", "mailto:nobody", 1, 60, 1, nullptr, "查看成绩", "退出");
        const std::vector<CSystemInfoBox*> boxes = ObjectsOf<CSystemInfoBox>(objects);
        ASSERT_EQ(1u, boxes.size());
        ASSERT_NE(nullptr, boxes[0]->GetOkButton());
        ASSERT_NE(nullptr, boxes[0]->GetCancelButton());
        // The two caption arguments also name the pictures, and a button is as wide as frame 0 of
        // its own picture.
        EXPECT_EQ(scene->GetImageRef("查看成绩", 0).width, static_cast<int>(boxes[0]->GetOkButton()->GetWidth()));
        EXPECT_EQ(scene->GetImageRef("退出", 0).width, static_cast<int>(boxes[0]->GetCancelButton()->GetWidth()));
        // The count-down stands right of the buttons, inside the box, over neither of them.
        CanvasObject* count = boxes[0]->GetCountCanvas();
        ASSERT_NE(nullptr, count);
        for (Button* button : {boxes[0]->GetOkButton(), boxes[0]->GetCancelButton()})
            EXPECT_FALSE(Overlap(count, button))
                << "the number's left edge " << count->GetLeft() << ", the button's right edge " << button->GetRight();
        EXPECT_LE(count->GetRight(), boxes[0]->GetRight());
        scene->SendEvent(ObjectEvent{boxes[0]->GetId(), EVENT_INFO_BOX_OK, 0, 0});
        Advance(50);
        EXPECT_EQ(std::vector<std::string>{"QuitGame"}, scene->calls);
    });
}

TEST_F(ScenePopupsTest, TheNoticeBoardIsMadeOnceAndRedrawnInPlace)
{
    WithScene(kMain, [](App&, PopupScene* scene, ObjectModule*) {
        scene->ShowNoticeBoard("恭喜您，报名成功！", 0xffffff, 16);
        CanvasObject* board = scene->NoticeBoard();
        ASSERT_NE(nullptr, board);
        const ImageRef image = scene->GetImageRef("bit_systemboard", 0);
        EXPECT_EQ(image.width, static_cast<int>(board->GetWidth()));
        // X and Y are the centre of an object, not its corner. The board sits in the middle across
        // and a third of the way down MainGame: 3 + 300 = 303 and 25 + 160 = 185.
        EXPECT_DOUBLE_EQ(kMain.left + (kMain.right - kMain.left) / 2, board->GetX());
        EXPECT_DOUBLE_EQ(kMain.top + (kMain.bottom - kMain.top) / 3, board->GetY());
        EXPECT_TRUE(board->IsShown());
        EXPECT_EQ(std::vector<std::string>{"snd_dang"}, scene->sounds);
        // 1 is the counter's starting value, so message boxes opened later get the same depths as
        // if no notice had been shown.
        EXPECT_EQ(1, scene->GetIntProperty(50012)) << "the notice board takes no depth";

        board->MoveTo(200, 150); // dragged away
        scene->ShowNoticeBoard("您已退赛！", 0xffffff, 16);
        // The same pointer shows that the second notice reuses the existing board instead of
        // stacking another on it.
        EXPECT_EQ(board, scene->NoticeBoard());
        EXPECT_TRUE(board->IsShown());
        // Its OK hides it: one press.
        Button* ok = nullptr;
        // The board offers no accessor for its button, so it is looked up among the children by
        // type.
        for (const ChildLink& link : board->GetChildLinks())
            if (auto* button = dynamic_cast<Button*>(link.pChild))
                ok = button;
        ASSERT_NE(nullptr, ok);
        ok->SendClickEvent();
        EXPECT_FALSE(board->IsShown());
        EXPECT_FALSE(ok->IsShown());
    });
}

TEST_F(ScenePopupsTest, WithoutTheBoardImageNoNoticeIsShown)
{
    // Must come before WithScene, which builds the scene; SetUp has already switched the skin on
    // by this point.
    scenetest::SkinnedScene::s_bSkin = false;
    WithScene(kMain, [](App&, PopupScene* scene, ObjectModule*) {
        scene->ShowNoticeBoard("报名失败,请重试!", 0xffffff, 16);
        EXPECT_EQ(nullptr, scene->NoticeBoard());
        EXPECT_TRUE(scene->sounds.empty());
    });
}

// Another player's leave request slides into the bottom-right corner above every box; its
// reason is read within its field and the body, however the peer filled them.
TEST_F(ScenePopupsTest, LeaveRequestsSlideInAboveTheBoxes)
{
    const struct {
        const char* what;
        int length;   // of the body, exactly as allocated
        int32_t user; // the asker
        bool shown;
    } cases[] = {
        {"a whole body whose reason fills its field", 84, 3101, true},
        {"a body cut inside the reason", 30, 3101, true},
        {"an asker at no seat and not watching", 84, 9999, false},
        {"a body too short for the asker", 3, 3101, false},
    };
    for (const auto& c : cases) {
        WithScene(kMain, [&](App& app, PopupScene* scene, ObjectModule* objects) {
            PlayerRecord asker{};
            asker.nUserID = 3101;
            std::memset(asker.szUserName, 'N', sizeof asker.szUserName); // no terminator either
            asker.nCharacterID = 12;
            // Being a watcher is what makes user 3101 known to the scene. No one is added as 9999,
            // so that row's request is ignored.
            app.AddWatcher(asker);
            // Opened first to raise the depth counter to 2, so that the request has a box to lie
            // above.
            scene->ShowMessageBox("先开的框", nullptr, nullptr, 0, 0x30, nullptr);
            // No terminator anywhere: a reader past the body's end is caught by ASan.
            std::unique_ptr<BYTE[]> body(new BYTE[c.length]);
            std::memset(body.get(), 'r', c.length);
            // The asker's id takes the first four bytes. The 3-byte body has no room for it, and
            // copying would write past the allocation.
            if (c.length >= 4)
                std::memcpy(body.get(), &c.user, 4);
            // Drops the message box's own sound, so the list below holds the request's alone.
            scene->sounds.clear();
            scene->ShowLeaveRequest(body.get(), c.length);
            const std::vector<CLeaveRequestBox*> boxes = ObjectsOf<CLeaveRequestBox>(objects);
            ASSERT_EQ(c.shown ? 1u : 0u, boxes.size()) << c.what;
            if (!c.shown)
                return;
            CLeaveRequestBox* box = boxes[0];
            EXPECT_EQ(std::vector<std::string>{"SndHi"}, scene->sounds) << c.what;
            // The request steps by 10 per count where message boxes step by 2: the counter is now
            // 3, giving 90030, well above the first box's 90004.
            EXPECT_DOUBLE_EQ(90000.0 + 10 * 3, box->GetDepth()) << c.what;
            const RECT view = View(scene);
            const double w = box->GetWidth(), h = box->GetHeight();
            // X is the centre, so half the width plus a margin of 4 is taken off. In a view 1000
            // wide, a box 200 wide gets 1000 - 100 - 4 = 896, and its right edge ends at 996.
            const double x = view.right - view.left - w / 2 - 4;
            EXPECT_DOUBLE_EQ(x, box->GetX()) << c.what;
            // With the centre half a height below the view's bottom, the top edge just touches it
            // and nothing of the box is visible yet.
            EXPECT_DOUBLE_EQ(view.bottom - view.top + h / 2, box->GetY()) << c.what << ": starts below the view";
            Advance(3000);
            // The resting place is compared in whole units, so a fraction left over from the slide
            // does not matter. Across, it has not moved; down, it ends 4 above the bottom edge.
            EXPECT_EQ(static_cast<int>(x), static_cast<int>(box->GetX())) << c.what;
            EXPECT_EQ(static_cast<int>(view.bottom - view.top - h / 2 - 4), static_cast<int>(box->GetY())) << c.what;
            // Its answers reach the server through the scene: agree carries 1.
            scene->SendEvent(ObjectEvent{box->GetId(), EVENT_INFO_BOX_OK, 0, 0});
            EXPECT_EQ(std::vector<std::string>{"AnswerLeaveRequest:3101,1"}, app.connection.log) << c.what;
        });
    }
}

TEST_F(ScenePopupsTest, TheTrusteeAnimationIsMadeOnceOverTheTable)
{
    WithScene(kMain, [](App&, PopupScene* scene, ObjectModule*) {
        // Asking to hide it still creates the picture, merely unshown, so later calls just switch
        // its visibility.
        scene->ShowAutoPlay(FALSE);
        PictureObject* picture = scene->AutoPlay();
        ASSERT_NE(nullptr, picture);
        EXPECT_FALSE(picture->IsShown());
        // Below the 90000 at which the boxes begin, so an open box covers the animation.
        EXPECT_DOUBLE_EQ(52000.0, picture->GetDepth());
        EXPECT_DOUBLE_EQ(kMain.left + (kMain.right - kMain.left) / 2, picture->GetX());
        EXPECT_DOUBLE_EQ(kMain.top + (kMain.bottom - kMain.top) / 2, picture->GetY());
        scene->ShowAutoPlay(TRUE);
        EXPECT_EQ(picture, scene->AutoPlay());
        EXPECT_TRUE(picture->IsShown());
        scene->ShowAutoPlay(FALSE);
        EXPECT_FALSE(picture->IsShown());
    });
}

TEST_F(ScenePopupsTest, TheForcedExitBoxIsOneAtATime)
{
    WithScene(kMain, [](App& app, PopupScene* scene, ObjectModule* objects) {
        scene->ShowForceQuitBoard();
        CForceQuitBox* box = scene->ForceQuitBox();
        ASSERT_NE(nullptr, box);
        // A fixed depth without the counter, which puts it under message boxes, whose first depth
        // is 90004.
        EXPECT_DOUBLE_EQ(90000.0, box->GetDepth());
        EXPECT_DOUBLE_EQ(kMain.left + (kMain.right - kMain.left) / 2, box->GetX());
        EXPECT_DOUBLE_EQ(kMain.top + (kMain.bottom - kMain.top) / 2, box->GetY());
        ASSERT_NE(nullptr, box->GetReasonBox());
        EXPECT_EQ(60, box->GetReasonBox()->GetMaxLength());
        EXPECT_EQ(std::vector<std::string>{"SndHi"}, scene->sounds);
        scene->ShowForceQuitBoard();
        EXPECT_EQ(1u, ObjectsOf<CForceQuitBox>(objects).size()) << "a second close opens no second box";
        // Its OK hands the typed reason to the scene, which sends it and counts it.
        box->GetReasonBox()->AddText("家里有事");
        scene->SendEvent(ObjectEvent{box->GetId(), EVENT_INFO_BOX_OK, 0, 0});
        EXPECT_EQ(std::vector<std::string>{"RequestLeaveWithReason:家里有事"}, app.connection.log);
        EXPECT_EQ(1, app.data.GetForceQuitCount());
        // No messages are handled between the answer and this check, so the scene has to clear its
        // pointer while it processes the event. Were it left set, the next close could not open a
        // new box.
        EXPECT_EQ(nullptr, scene->ForceQuitBox());
        scene->ShowForceQuitBoard();
        EXPECT_NE(nullptr, scene->ForceQuitBox()) << "once answered, the next close asks again";
    });
}

TEST_F(ScenePopupsTest, TheKeepPlayingBoardClosesOrHides)
{
    WithScene(kMain, [](App& app, PopupScene* scene, ObjectModule*) {
        scene->ShowSureQuitBoard();
        CanvasObject* board = scene->SureQuitBoard();
        ASSERT_NE(nullptr, board);
        EXPECT_TRUE(board->IsShown());
        EXPECT_EQ(scene->GetImageRef("bit_systemboard", 0).width, static_cast<int>(board->GetWidth()));
        EXPECT_DOUBLE_EQ(kMain.left + (kMain.right - kMain.left) / 2, board->GetX());
        // Child order matters below: the first button is taken as OK and the second as cancel, and
        // the edge comparison confirms they stand in that order from left to right.
        std::vector<Button*> buttons;
        for (const ChildLink& link : board->GetChildLinks())
            if (auto* button = dynamic_cast<Button*>(link.pChild))
                buttons.push_back(button);
        ASSERT_EQ(2u, buttons.size());
        // The answers stand as a pair centred just under the question (drawn at 67 with its
        // picture's height), not at the board's foot.
        const double question = board->GetTop() + 67 + scene->GetImageRef("bit_SureQuit", 0).height;
        for (Button* button : buttons) {
            EXPECT_GE(button->GetTop() - question, 8);
            EXPECT_LE(button->GetTop() - question, 20);
        }
        EXPECT_DOUBLE_EQ(buttons[0]->GetY(), buttons[1]->GetY());
        EXPECT_LT(buttons[0]->GetRight(), buttons[1]->GetLeft());
        // The midpoint of the pair's outer edges, so buttons of unequal width still count as
        // centred; rounding may shift it by up to 1.
        EXPECT_NEAR((buttons[0]->GetLeft() + buttons[1]->GetRight()) / 2, board->GetX(), 1.0);
        // Cancel goes first because it leaves the window open. The saved button pointers are used
        // again afterwards, which holds because the second Show call brings back the same board.
        buttons[1]->SendClickEvent();
        EXPECT_FALSE(board->IsShown()) << "cancel hides";
        EXPECT_FALSE(app.TakeClose());
        scene->ShowSureQuitBoard();
        EXPECT_EQ(board, scene->SureQuitBoard());
        EXPECT_TRUE(board->IsShown());
        buttons[0]->SendClickEvent();
        EXPECT_TRUE(app.TakeClose()) << "OK closes the window";
    });
}
