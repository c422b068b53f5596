// The side column with its chat box: the welcome line, received chat and table messages,
// the offline echo, faces, clearing and the column's stacking.

#include <cstring>
#include <string>

#include "engine/objects/Button.h"
#include "engine/objects/ScrollBar.h"
#include "framework/panels/FacePicker.h"
#include "framework/protocol/RequestBodies.h"
#include "tests/framework/panels/SideColumnScene.h"

namespace {

// Runs the side column's layer against a scripted seat and room, and checks what reaches the chat
// box, the chat view and the game connection. Each test goes through the fixture's Run, which
// builds the app and the column and then hands both to the test's body. The bodies mostly send
// events to the layer, then read either the lines recorded by the box or the text and objects held
// by the view. These are separate records: received chat shows up in the view while the box's
// recorded lines stay empty.
constexpr const char* kLine = "22378|127.0.0.1|7|4660|3|1001|12|2|0";

// The body starts zeroed and the copy stops one byte short of the field, so the text stays
// terminated even when it is cut. The record has the full size of the body whatever the text's
// length.
std::vector<BYTE> ChatRecord(int nSender, const char* pszText)
{
    ChatBody body{};
    body.head.nUserId = nSender;
    std::strncpy(body.szText, pszText, sizeof body.szText - 1);
    std::vector<BYTE> record(sizeof body);
    std::memcpy(record.data(), &body, sizeof body);
    return record;
}

// A table message (201212) of a kind from a sender.
std::vector<BYTE> TableMessage(int nSender, int nKind, const char* pszText)
{
    // The zeroed 84 bytes hold the sender at 0, the kind at 8 and the text from 36 on. That leaves
    // 48 bytes, so a text must stay under 48 for a terminating zero to remain.
    std::vector<BYTE> record(84);
    std::memcpy(record.data(), &nSender, 4);
    std::memcpy(record.data() + 8, &nKind, 4);
    std::memcpy(record.data() + 36, pszText, std::strlen(pszText));
    return record;
}

class ChatColumnTest : public AppFixture {
protected:
    // Players, room settings and the offline mode are set before the column is made, so a body
    // can't vary them and needs a Run of its own for each combination. The app and the scene live
    // only as long as the call, so a body must not keep references to them.
    void Run(DWORD dwRoomConfigs, BOOL bOffline, const std::function<void(SideColumnApp&, SideColumn&)>& body,
             DWORD dwOwnFlags = 0)
    {
        const std::string name = m_name;
        // A failed ASSERT inside a body returns from that body alone; the lambda then ends
        // normally and the app is still torn down.
        EXPECT_EQ(0, RunEngineUi([&] {
                      SideColumnApp app(name.c_str(), 22378, 1, 2);
                      SetCommandLineA(kLine);
                      SeatPlayers(app, dwOwnFlags, dwRoomConfigs);
                      app.SetReplayMode(bOffline);
                      SideColumn scene = MakeSideColumn(app);
                      // Each body starts after 5000 ms of engine time have passed on the finished
                      // column.
                      EngineUiClock().Advance(5000);
                      body(app, scene);
                  }));
    }
};

} // namespace

TEST_F(ChatColumnTest, TheWelcomeLineNamesTheRoomAndTheTable)
{
    const struct {
        const char* what;
        DWORD configs;
        std::string line;
    } cases[] = {
        {"a table room", 0, " 欢迎来到 <s=180,c=10715996,e=b>欢迎#<名#>\r\n<> 您的位置：新手#>房 第13桌\r\n"},
        {"a random-table room", ROOM_CONFIG_RANDOM_TABLES,
         " 欢迎来到 <s=180,c=10715996,e=b>欢迎#<名#>\r\n<> 您的位置：新手#>房\r\n"},
    };
    for (const auto& c : cases) {
        // The room settings go in when the players are seated, so each case gets a fresh app and
        // its recorded lines hold one welcome line at most.
        Run(c.configs, FALSE, [&](SideColumnApp&, SideColumn& scene) {
            scene.layer->Startup();
            EXPECT_EQ(std::vector<std::string>{c.line}, scene.layer->box->lines) << c.what;
        });
    }
}

TEST_F(ChatColumnTest, ReceivedLinesShowTheSenderAndOnlyHarmlessMarkup)
{
    Run(0, FALSE, [&](SideColumnApp&, SideColumn& scene) {
        CChatView* view = scene.layer->box->GetView();
        const struct {
            const char* what;
            DWORD event;
            std::vector<BYTE> record;
            std::string shown;
        } cases[] = {
            {"a link is not made", EVENT_SIDE_CHAT_RECEIVED, ChatRecord(ODD_NAME_USER, "<url=http://x.example>点我"),
             " <丙>说: 点我\n"},
            {"a record cut short shows what it holds", EVENT_SIDE_CHAT_RECEIVED,
             [] {
                 // The cut falls before the end of the second character, so the zeros behind the
                 // text are gone too. The reader has to stop at the record's length, and only the
                 // first character is shown.
                 auto r = ChatRecord(ODD_NAME_USER, "你好");
                 r.resize(50);
                 return r;
             }(),
             " <丙>说: 你\n"},
            {"another's table chat", EVENT_SIDE_TABLE_MESSAGE, TableMessage(ODD_NAME_USER, 8, "出牌"),
             " <丙>说: 出牌\n"},
            {"own table chat", EVENT_SIDE_TABLE_MESSAGE, TableMessage(OWN_USER, 8, "好"), " 我说: 好\n"},
            {"a table notice as it is", EVENT_SIDE_TABLE_MESSAGE, TableMessage(0, 2, "<c=255>开局"), "开局"},
            {"an unknown sender's table chat", EVENT_SIDE_TABLE_MESSAGE, TableMessage(4444, 8, "好"), ""},
            {"other kinds", EVENT_SIDE_TABLE_MESSAGE, TableMessage(ODD_NAME_USER, 3, "好"), ""},
        };
        for (const auto& c : cases) {
            // Without this the view would still hold the previous case's line, and the cases that
            // expect an empty text would fail.
            view->Clear();
            Send(scene.layer, c.event, c.record);
            EXPECT_EQ(c.shown, ViewText(scene.objects, view)) << c.what;
            // This holds only the received chat records to having no objects in the view; table
            // messages pass whatever they show.
            EXPECT_TRUE(view->GetShownObjects().empty() || c.event != EVENT_SIDE_CHAT_RECEIVED) << c.what;
        }
        // The road of received lines writes no line through the chat box's reset.
        EXPECT_TRUE(scene.layer->box->lines.empty());
    });
}

TEST_F(ChatColumnTest, TheOfflineTestEchoesTheOwnLine)
{
    // Plain, member and unthrottled players differ in the expected start of the line. With flags 0
    // it is " <c=1341440>我说: <c=1341440>"; a member has the badge in place of the leading space,
    // and an unthrottled player has another style after the colon.
    for (const DWORD flags : {DWORD{0}, PLAYER_FLAG_MEMBER, PLAYER_FLAG_UNTHROTTLED}) {
        Run(
            0, TRUE,
            [&](SideColumnApp& app, SideColumn& scene) {
                scene.layer->SendChat("<url=http://x.example>嗨");
                // The echo does not replace the sending: the line still goes to the connection
                // once.
                EXPECT_EQ(1u, app.connection.sent.size());
                const std::string badge = flags == PLAYER_FLAG_MEMBER ? "<m=lx蓝钻>" : " ";
                const std::string style = flags == PLAYER_FLAG_UNTHROTTLED ? "<c=255,e=b,s=240>" : "<c=1341440>";
                ASSERT_EQ(1u, scene.layer->box->lines.size());
                const std::string& line = scene.layer->box->lines[0];
                // Position 0 means the line begins with the prefix; finding it further in would
                // not do.
                EXPECT_EQ(0u, line.find(badge + "<c=1341440>我说: " + style)) << line;
                EXPECT_EQ(std::string::npos, line.find("url=")) << line;
                EXPECT_NE(std::string::npos, line.find("<><>\r\n")) << line;
            },
            flags);
    }
}

TEST_F(ChatColumnTest, ASingleClickOnAFaceSaysItWhenNothingIsTyped)
{
    Run(0, FALSE, [&](SideColumnApp& app, SideColumn& scene) {
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SIDE_FACE_PICKED, ParamOf("#微笑"), 0});
        // The face's code itself is sent as the chat text, and the input line stays empty.
        EXPECT_EQ(std::vector<std::string>{"#微笑"}, app.connection.sent);
        EXPECT_EQ(0, scene.InputBar()->GetInputLength());
        // A double click puts it into the line instead.
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SIDE_FACE_TO_INPUT, ParamOf("#微笑"), 0});
        EXPECT_GT(scene.InputBar()->GetInputLength(), 0);
        // Still the one line from the first event, so putting a face into the input sends nothing.
        EXPECT_EQ(1u, app.connection.sent.size());
    });
}

TEST_F(ChatColumnTest, TheClearButtonEmptiesTheView)
{
    Run(0, FALSE, [&](SideColumnApp&, SideColumn& scene) {
        CChatView* view = scene.layer->box->GetView();
        // The table change is used here to put some text into the view; otherwise the check for an
        // empty view after clearing would prove nothing.
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SIDE_TABLE_CHANGED, 0, 0});
        EXPECT_GT(view->GetElementCount(), 0);
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SYSTEM_CLEAR_CHAT, 0, 0});
        EXPECT_EQ(0, view->GetElementCount());
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SIDE_TABLE_CHANGED, 0, 0});
        // A second event clears the view as well, so the view is filled again first.
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SIDE_CLEAR_VIEW, 0, 0});
        EXPECT_EQ(0, view->GetElementCount());
    });
}

TEST_F(ChatColumnTest, TheChatBoxFillsTheColumnAboveTheInputBar)
{
    Run(0, FALSE, [&](SideColumnApp&, SideColumn& scene) {
        CInputBar* bar = scene.InputBar();
        RecordingChatBox* box = scene.layer->box;
        const int input = scene.layer->GetInputBarHeight();
        ASSERT_GT(input, 0);
        // The box runs from under the advert bar and the user list down.
        const int advert = scene.layer->GetAdvertBarHeight();
        const int list = scene.layer->GetUserListBarHeight();
        ASSERT_GT(list, 0);
        ASSERT_GT(advert, 0);
        // The column is 600 high, and the box gets what the advert bar, the user list and the
        // input bar leave, less one pixel. The box's bottom meets the input bar's top exactly, so
        // that pixel is not lost between those two.
        EXPECT_EQ(600 - advert - list - input - 1, scene.layer->GetChatBoxHeight());
        EXPECT_DOUBLE_EQ(600 - input, box->GetBottom());
        EXPECT_DOUBLE_EQ(282, box->GetWidth());
        EXPECT_DOUBLE_EQ(600, bar->GetBottom());
        EXPECT_DOUBLE_EQ(283, bar->GetWidth());
        EXPECT_TRUE(box->IsShown());
        // A column too short for the box hides it.
        scene.layer->SetRect(RECT{0, 0, 282, input});
        // With the column only as high as the input bar, the sum for the box's height falls below
        // zero.
        EXPECT_FALSE(box->IsShown());
    });
}

TEST_F(ChatColumnTest, TheSystemBarButtonsReachTheirOperations)
{
    Run(0, FALSE, [&](SideColumnApp&, SideColumn& scene) {
        RecordingChatBox* box = scene.layer->box;
        // Faces: the first press opens the picker and latches the face button.
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SYSTEM_FACES, 0, 0});
        ASSERT_NE(nullptr, box->GetFacePicker());
        EXPECT_TRUE(box->GetFacePicker()->IsShown());
        auto* faceButton = dynamic_cast<Button*>(scene.objects->FindObjectByName("系统栏表情按钮"));
        ASSERT_NE(nullptr, faceButton);
        EXPECT_TRUE(faceButton->IsChecked());
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SYSTEM_FACES, 0, 0});
        EXPECT_FALSE(box->GetFacePicker()->IsShown());

        // The screenshot: a line saying where the picture went, or that it failed; never both.
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SYSTEM_SCREENSHOT, 0, 0});
        ASSERT_EQ(1u, box->lines.size());
        // Only the start is compared, because the rest depends on whether the picture could be
        // saved.
        EXPECT_EQ(0u, box->lines[0].find(" <z=lx系统通知><c=255> 游戏截图")) << box->lines[0];

        // A server notice goes to the chat box's notice road.
        box->GetView()->Clear();
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SIDE_NOTICE, ParamOf("今晚维护"), 0});
        EXPECT_EQ("今晚维护", ViewText(scene.objects, box->GetView()));

        // The complaint page needs its address: without one nothing goes to the hall.
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SYSTEM_COMPLAINT, 0, 0});
        // Events with nothing to do change nothing.
        const size_t lines = box->lines.size();
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SYSTEM_NOTHING, 0, 0});
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SIDE_MATCH_ENTERED, 0, 0});
        scene.layer->OnEvent(ObjectEvent{0, EVENT_SIDE_ADVERT_PAGE, ParamOf(new char[8]{"http://"}), 0});
        EXPECT_EQ(lines, box->lines.size());
    });
}

TEST_F(ChatColumnTest, AnOverflowingChatKeepsItsScrollBarAndPicturesAtTheirOwnSizes)
{
    Run(0, FALSE, [&](SideColumnApp&, SideColumn& scene) {
        CChatView* view = scene.layer->box->GetView();
        ScrollBar* bar = view->GetVerticalBar();
        ASSERT_NE(bar, nullptr);
        // Both widths are taken while the chat is still empty, as the measure for the checks after
        // the overflow.
        const double barWidth = bar->GetWidth();
        const int viewWidth = view->GetViewWidth();
        ASSERT_GT(barWidth, 0);
        for (int i = 0; i < 30; ++i)
            scene.layer->box->AddText(" <c=255>[x]   <c=255>+4分\r\n");
        scene.layer->box->AddText(" <z=lx系统通知> 本局结束\r\n");
        view->Redraw(false);
        ASSERT_TRUE(bar->IsShown());
        EXPECT_EQ(bar->GetWidth(), barWidth);
        // The shown bar takes its own width from the text area, so lines wrap beside it and not
        // beneath it.
        EXPECT_EQ(view->GetViewWidth(), viewWidth - static_cast<int>(barWidth));
        // The thirty score lines make no objects; the single one is the badge of the last line.
        ASSERT_EQ(view->GetShownObjects().size(), 1u);
        GameObject* badge = view->FindObject(view->GetShownObjects()[0]);
        ASSERT_NE(badge, nullptr);
        const ImageRef image = view->GetImageRef("lx系统通知", 0);
        // The badge must have its image's own width and height, even with the view narrowed by the
        // bar.
        EXPECT_EQ(badge->GetWidth(), image.width);
        EXPECT_EQ(badge->GetHeight(), image.height);
    });
}
