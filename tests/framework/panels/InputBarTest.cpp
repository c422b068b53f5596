// The input bar of the side column: its buttons and row, the send button and the edit
// line's submit, the quick phrases, and the operate bar's items.

#include <string>

#include "engine/objects/Button.h"
#include "engine/objects/MenuItem.h"
#include "engine/objects/PopupMenu.h"
#include "engine/richtext/RichEditBox.h"
#include "framework/panels/OperateBar.h"
#include "tests/framework/panels/SideColumnScene.h"

namespace {

constexpr const char* kLine = "22378|127.0.0.1|7|4660|3|1001|12|2|0";

class InputBarTest : public AppFixture {
protected:
    void Run(BOOL bTransfer, const std::function<void(SideColumnApp&, SideColumn&)>& body)
    {
        const std::string name = m_name;
        EXPECT_EQ(0, RunEngineUi([&] {
                      SideColumnApp app(name.c_str(), 22378, 1, 2);
                      SetCommandLineA(kLine);
                      SeatPlayers(app);
                      app.bTransfer = bTransfer;
                      SideColumn scene = MakeSideColumn(app);
                      EngineUiClock().Advance(5000);
                      body(app, scene);
                  }));
    }
};

// A plain object of a given size, to stand in a row.
GameObject* SizedObject(SideColumn& scene, double width, double height)
{
    auto* object = new UIObject;
    scene.objects->AddObject(object, scene.layer);
    object->SetSize(width, height);
    return object;
}

int ItemCount(CInputBar* bar)
{
    int n = 0;
    for (int i = 0; i < INPUT_BAR_ITEMS; ++i)
        n += bar->GetBarItem(i) != nullptr;
    return n;
}

// A class that lets the test set the operate bar's items.
class ItemsOperateBar : public COperateBar {
public:
    void SetItems(GameObject* a, GameObject* b, GameObject* c)
    {
        m_pItems[0] = a;
        m_pItems[1] = b;
        m_pItems[2] = c;
    }
};

} // namespace

TEST_F(InputBarTest, TheSafeBoxButtonOnlyWhereSilverMoves)
{
    for (const BOOL bTransfer : {FALSE, TRUE}) {
        Run(bTransfer, [&](SideColumnApp&, SideColumn& scene) {
            CInputBar* bar = scene.InputBar();
            ASSERT_NE(nullptr, bar);
            EXPECT_EQ(bTransfer ? 5 : 4, ItemCount(bar));
            EXPECT_NE(nullptr, scene.objects->FindObjectByName("系统栏表情按钮"));
            EXPECT_EQ(bTransfer != FALSE, scene.objects->FindObjectByName("系统栏划银按钮") != nullptr);
            // The buttons sit in a row from 20 pixels in, 10 apart, 6 below the bar's top.
            GameObject* first = bar->GetBarItem(0);
            GameObject* second = bar->GetBarItem(1);
            EXPECT_DOUBLE_EQ(bar->GetLeft() + 20, first->GetX());
            EXPECT_DOUBLE_EQ(bar->GetTop() + first->GetHeight() / 2 + 6, first->GetY());
            EXPECT_DOUBLE_EQ(static_cast<int>(20 + first->GetWidth() + 10) + bar->GetLeft(), second->GetX());
        });
    }
}

TEST_F(InputBarTest, RowPlacesItemsAndRefusesTheTwentyFirst)
{
    Run(FALSE, [&](SideColumnApp&, SideColumn& scene) {
        auto* bar = new CInputBar;
        scene.objects->AddObject(bar, scene.layer);
        GameObject* items[] = {SizedObject(scene, 30, 10), SizedObject(scene, 40, 10), SizedObject(scene, 50, 10)};
        for (GameObject* item : items)
            EXPECT_EQ(1, bar->AddBarItem(item));
        EXPECT_DOUBLE_EQ(bar->GetLeft() + 20, items[0]->GetX());
        EXPECT_DOUBLE_EQ(bar->GetLeft() + 60, items[1]->GetX());
        EXPECT_DOUBLE_EQ(bar->GetLeft() + 110, items[2]->GetX());
        for (int i = 3; i < INPUT_BAR_ITEMS; ++i)
            EXPECT_EQ(1, bar->AddBarItem(SizedObject(scene, 1, 1)));
        EXPECT_EQ(0, bar->AddBarItem(SizedObject(scene, 1, 1)));
        EXPECT_EQ(INPUT_BAR_ITEMS, ItemCount(bar));
    });
}

TEST_F(InputBarTest, TheSendButtonSubmitsTheTypedLine)
{
    Run(FALSE, [&](SideColumnApp& app, SideColumn& scene) {
        CInputBar* bar = scene.InputBar();
        bar->AppendInputText("大家好");
        EXPECT_EQ(3, bar->GetInputLength());
        // The send button's click goes to the layer, which asks the bar to submit.
        const ObjectEvent& click = bar->GetSendButton()->GetClickEvent();
        EXPECT_EQ(scene.layer->GetId(), click.dwTargetId);
        EXPECT_EQ(EVENT_SIDE_SEND_BUTTON, click.dwEventId);
        scene.layer->SendEvent(click);
        EXPECT_EQ(std::vector<std::string>{"大家好"}, app.connection.sent);
        EXPECT_EQ(0, bar->GetInputLength());
        // Nothing typed: nothing goes out.
        EngineUiClock().Advance(3000);
        scene.layer->SendEvent(click);
        EXPECT_EQ(1u, app.connection.sent.size());
    });
}

TEST_F(InputBarTest, QuickPhrasesOpenAboveTheButtonAndSendThePick)
{
    Run(FALSE, [&](SideColumnApp& app, SideColumn& scene) {
        CInputBar* bar = scene.InputBar();
        ASSERT_EQ(10u, bar->GetPhrases().size());
        EXPECT_EQ("快点吧，我等到花儿也谢了!", bar->GetPhrases().front());
        EXPECT_EQ("下次再玩，我要走了。", bar->GetPhrases().back());
        PopupMenu* menu = bar->GetPhraseMenu();
        ASSERT_NE(nullptr, menu);
        EXPECT_FALSE(menu->IsShown());

        // The quick-chat button fires on the press and toggles the menu through the layer.
        Button* quick = bar->GetQuickChatButton();
        EXPECT_TRUE(quick->GetButtonFlags() & BUTTON_FIRE_ON_PRESS);
        scene.layer->SendEvent(quick->GetClickEvent());
        EXPECT_TRUE(menu->IsShown());
        EXPECT_DOUBLE_EQ(quick->GetRight(), menu->GetRight());
        EXPECT_DOUBLE_EQ(quick->GetTop(), menu->GetBottom());
        scene.layer->SendEvent(quick->GetClickEvent());
        EXPECT_FALSE(menu->IsShown());
        // In the narrowest side column the menu stays over the bar: its left edge on the bar's.
        scene.layer->SetRect(RECT{0, 0, 250, 600});
        scene.layer->SendEvent(quick->GetClickEvent());
        ASSERT_LT(quick->GetRight() - menu->GetWidth(), bar->GetLeft()) << "less room left of the button than the menu";
        EXPECT_DOUBLE_EQ(bar->GetLeft(), menu->GetLeft());
        EXPECT_DOUBLE_EQ(quick->GetTop(), menu->GetBottom());
        scene.layer->SendEvent(quick->GetClickEvent());
        scene.layer->SetRect(RECT{0, 0, 282, 600});

        // A pick sends the bar's own copy of the phrase and closes the menu.
        scene.layer->SendEvent(quick->GetClickEvent());
        MenuItem* third = menu->GetItem(2);
        ASSERT_NE(nullptr, third);
        EXPECT_EQ("小意思，这些赏你的。", third->Caption());
        const ObjectEvent& pick = third->GetClickEvent();
        EXPECT_EQ(EVENT_SIDE_PHRASE_PICKED, pick.dwEventId);
        EXPECT_EQ(ParamOf(bar->GetPhrases()[2].c_str()), pick.param1);
        third->OnClick();
        EXPECT_EQ(std::vector<std::string>{"小意思，这些赏你的。"}, app.connection.sent);
        EXPECT_FALSE(menu->IsShown());

        // A bar without phrases has no menu to toggle.
        auto* bare = new CInputBar;
        scene.objects->AddObject(bare, scene.layer);
        bare->ToggleQuickPhraseMenu();
        EXPECT_EQ(nullptr, bare->GetPhraseMenu());
    });
}

TEST_F(InputBarTest, AFaceGoesIntoTheTypedLine)
{
    Run(FALSE, [&](SideColumnApp& app, SideColumn& scene) {
        CInputBar* bar = scene.InputBar();
        bar->AppendInputText("看");
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SIDE_FACE_PICKED, ParamOf("#微笑"), 0});
        const int nAfterOne = bar->GetInputLength();
        EXPECT_GT(nAfterOne, 1);
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SIDE_FACE_TO_INPUT, ParamOf("#大笑"), 0});
        EXPECT_GT(bar->GetInputLength(), nAfterOne);
        EXPECT_TRUE(app.connection.sent.empty());
    });
}

TEST_F(InputBarTest, OperateBarSpreadsItsThreeItems)
{
    Run(FALSE, [&](SideColumnApp&, SideColumn& scene) {
        auto* bar = new ItemsOperateBar;
        scene.objects->AddObject(bar, scene.layer);
        bar->SetSize(300, 40);
        bar->MoveTo(150 + 7, 50);
        bar->LayoutItems(); // no items: nothing to do
        GameObject* items[] = {SizedObject(scene, 60, 20), SizedObject(scene, 60, 20), SizedObject(scene, 60, 20)};
        bar->SetItems(items[0], items[1], items[2]);
        bar->LayoutItems();
        const double left = bar->GetLeft();
        EXPECT_DOUBLE_EQ(left + 60, items[0]->GetX());
        EXPECT_DOUBLE_EQ(left + 150, items[1]->GetX());
        EXPECT_DOUBLE_EQ(left + 240, items[2]->GetX());
        EXPECT_DOUBLE_EQ(bar->GetY() - 2, items[0]->GetY());
        EXPECT_EQ(bar, scene.objects->FindObjectByName(OPERATE_BAR_NAME));
        EXPECT_TRUE(bar->IsShown());
    });
}
