#pragma once
// The side column on a real engine window with the default skin: a seated test application
// (own user 1001 at table 12, chair 2) whose main frame is the window, a recording
// connection, and a system layer named "SubSystem" that keeps every chat line it is asked
// to write. Build it inside RunEngineUi.

#include <functional>
#include <string>
#include <vector>

#include "engine/modules/resource/ResourceModule.h"
#include "engine/objects/ObjectModule.h"
#include "engine/richtext/InlineObject.h"
#include "framework/connection/GameConnection.h"
#include "framework/panels/ChatBox.h"
#include "framework/panels/ChatView.h"
#include "framework/panels/InputBar.h"
#include "framework/panels/SystemLayer.h"
#include "framework/protocol/TextField.h"
#include "framework/scene/GameFrameWnd.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/framework/app/AppFixture.h"
#include "tests/framework/app/StartupBlockBuilder.h"
#include "tests/support/engine/DefaultSkin.h"

// The chat and safe-box requests the column sends, without a server: each safe-box request
// is kept as "name:amount:answer" and answered as the fields say.
class RecordingConnection : public CGameConnection {
public:
    RecordingConnection() : CGameConnection(nullptr, 0, 0, 0) {}
    BOOL SendChat(LPCSTR pszText) override
    {
        sent.emplace_back(pszText);
        return TRUE;
    }
    BOOL QuerySafeBox(std::string&, SafeBoxRecord* pRecord) override
    {
        silver.push_back("query");
        pRecord->nBalance = nBalance;
        return TRUE;
    }
    BOOL QueryProtection(std::string& strError, ProtectionRecord* pRecord, DWORD* pdwReplyCode) override
    {
        silver.push_back("protection");
        *pdwReplyCode = dwProtectionCode;
        pRecord->nMixNumber = nMix;
        strError = dwProtectionCode == 10 ? "" : "refused";
        return dwProtectionCode == 10;
    }
    BOOL SaveToSafeBox(std::string& strError, int32_t* pAmount, DWORD* pdwReplyCode) override
    {
        silver.push_back("save:" + std::to_string(*pAmount));
        *pdwReplyCode = dwSaveCode;
        if (dwSaveCode == 10)
            return TRUE;
        // A refusal that keeps silver in the game lowers the amount to what may move.
        strError = "refused";
        *pAmount = nSaveLowered;
        return FALSE;
    }
    BOOL TakeFromSafeBox(std::string&, int32_t nAmount, int32_t nAnswer) override
    {
        silver.push_back("take:" + std::to_string(nAmount) + ":" + std::to_string(nAnswer));
        return TRUE;
    }
    std::vector<std::string> sent;
    std::vector<std::string> silver;
    int32_t nBalance = 0;
    DWORD dwProtectionCode = 60000;
    int32_t nMix = 0;
    DWORD dwSaveCode = 10;
    int32_t nSaveLowered = 0;
};

class SideColumnApp : public TestGameApp {
public:
    using TestGameApp::TestGameApp;
    void AttachFrame(CGameFrameWnd* frame) { m_pMainFrame = frame; }
    CGameConnection* GetConnection() override { return &connection; }
    BOOL OnChatCommand(LPCSTR lpszLine) override { return commands && commands(lpszLine); }
    BOOL CanTransferSilver() override { return bTransfer; }

    RecordingConnection connection;
    std::function<bool(const std::string&)> commands;
    BOOL bTransfer = FALSE;
};

// A chat box that keeps the markup of every line it is given, and shows it.
class RecordingChatBox : public CChatBox {
public:
    void AddText(const char* pszMarkup) override
    {
        lines.emplace_back(pszMarkup);
        CChatBox::AddText(pszMarkup);
    }
    std::vector<std::string> lines;
};

// The layer with a recording chat box.
class LineLayer : public CSystemLayer {
public:
    void CreateChatBox() override
    {
        box = new RecordingChatBox;
        AddToScene(box);
    }
    RecordingChatBox* box = nullptr;
    using CSystemLayer::FindInputBar;
};

// An event with a record and its length, straight to the layer's handler.
inline void Send(CSystemLayer* layer, DWORD dwEvent, const std::vector<BYTE>& record)
{
    layer->OnEvent(ObjectEvent{0, dwEvent, ParamOf(record.data()), static_cast<EngineParam>(record.size())});
}

// The characters and object descriptions the chat view shows, in order.
inline std::string ViewText(ObjectModule* objects, CChatView* view)
{
    std::string text;
    for (RichElement* e = view->GetHead(); e; e = e->next) {
        if (!e->IsObject()) {
            text += e->text;
        } else if (auto* object = dynamic_cast<InlineObject*>(objects->FindObject(e->dwObjectId))) {
            text += object->GetDescription();
        }
    }
    return text;
}

constexpr int OWN_USER = 1001;
constexpr int MEMBER_USER = 1000;
constexpr int ODD_NAME_USER = 1002;
constexpr int PRIVILEGED_WATCHER = 1003;
constexpr int OWN_TABLE = 12;

struct SideColumn {
    CGameFrameWnd* frame = nullptr;
    ObjectModule* objects = nullptr;
    LineLayer* layer = nullptr;

    CInputBar* InputBar() { return layer->FindInputBar(); }
};

// Seats the players: 1000 a member on chair 0, 1002 named "<丙>" on chair 1, the own user
// on chair 2, and the privileged watcher 1003.
inline void SeatPlayers(SideColumnApp& app, DWORD dwOwnFlags = 0, DWORD dwRoomConfigs = 0)
{
    EXPECT_TRUE(app.ParseHallCommandLine());
    StartupBlockBuilder b;
    b.room.dwOptions = ROOM_OPTION_SILVER;
    b.room.dwConfigs = dwRoomConfigs;
    SetFieldText(b.room.szRoomName, "新手>房");
    SetFieldText(b.room.szWelcomeName, "欢迎<名>");
    b.table.nTableNO = OWN_TABLE;
    b.players = {MakePlayer(MEMBER_USER, 0, "甲"), MakePlayer(ODD_NAME_USER, 1, "<丙>"), MakePlayer(OWN_USER, 2, "乙")};
    b.players[0].dwFlags = PLAYER_FLAG_MEMBER;
    b.players[2].dwFlags = dwOwnFlags;
    for (PlayerRecord& player : b.players)
        player.nTableNO = OWN_TABLE;
    b.watchers = {MakePlayer(PRIVILEGED_WATCHER, 0, "观", 0, 1)};
    b.watchers[0].dwFlags = PLAYER_FLAG_UNTHROTTLED;
    const auto block = b.Build();
    EXPECT_TRUE(app.ImportStartupBlock(block.data(), static_cast<int>(block.size())));
}

// The window, the default skin and the layer over the window's 282 x 600 client area, with
// the scene's properties.
inline SideColumn MakeSideColumn(SideColumnApp& app)
{
    SideColumn scene;
    scene.frame = new CGameFrameWnd;
    EXPECT_TRUE(scene.frame->CLumivaneWnd::Create("side", WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 282, 600}, nullptr));
    auto* root = new CountingRoot;
    scene.frame->Init(root, nullptr);
    app.AttachFrame(scene.frame);
    GameCore* core = scene.frame->GetGameCore();
    auto* resources = dynamic_cast<ResourceModule*>(core->FindModule(MODULE_ID_RESOURCE));
    EXPECT_EQ(6, LoadDefaultSkin(*resources));
    scene.objects = dynamic_cast<ObjectModule*>(core->FindModule(MODULE_ID_OBJECT));
    // The sizes and colours of the game frame scene and the card table.
    root->SetIntProperty(50007, 28);
    root->SetIntProperty(50009, 26);
    root->SetIntProperty(50010, 70);
    root->SetIntProperty(50008, 22);
    const char* pszHorzBack = root->GetStringProperty(27);
    const ImageRef horzBack = root->GetImageRef(pszHorzBack ? pszHorzBack : "", 0);
    root->SetIntProperty(50011, horzBack.record ? horzBack.height : 0);
    root->SetIntProperty(50013, 0x147800);
    root->SetIntProperty(50014, 0xe6641e);
    root->SetIntProperty(50015, 0x333333);
    scene.layer = new LineLayer;
    scene.layer->SetName("SubSystem");
    scene.objects->AddObject(scene.layer, root);
    scene.layer->SetRect(RECT{0, 0, 282, 600});
    return scene;
}
