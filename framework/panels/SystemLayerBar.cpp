// The system bar: the input bar and its buttons, the operations the buttons trigger, the
// face picker's hand-off and the built-in quick phrases.

#include <ctime>
#include <iterator>
#include <string>

#include "engine/objects/Button.h"
#include "engine/objects/ToolTip.h"
#include "engine/util/FormatText.h"
#include "framework/app/GameApp.h"
#include "framework/panels/InputBar.h"
#include "framework/panels/SceneHost.h"
#include "framework/panels/SystemLayer.h"
#include "framework/web/Screenshot.h"

namespace {

constexpr int TIP_WIDTH = 120;
constexpr int QUICK_SILVER_ITEM_WIDTH = 100;
constexpr int QUICK_SILVER_ITEM_HEIGHT = 20;

struct BarButton {
    const char* image;
    DWORD event;
    const char* name; // null: none
    const char* tip;
};

constexpr BarButton kButtons[] = {
    {"btnFace", EVENT_SYSTEM_FACES, "系统栏表情按钮", " 表情 "},
    {"lx清屏按钮", EVENT_SYSTEM_CLEAR_CHAT, nullptr, "清除聊天"},
    {"lx截屏按钮", EVENT_SYSTEM_SCREENSHOT, nullptr, " 截图 "},
    {"lx投诉按钮", EVENT_SYSTEM_COMPLAINT, nullptr, " 投诉 "},
    {"lx保险箱按钮", EVENT_SYSTEM_QUICK_SILVER, "系统栏划银按钮", " 保险箱 "},
};
// The last button is the safe box's, only where silver can be moved.
constexpr size_t PLAIN_BUTTONS = std::size(kButtons) - 1;

constexpr const char* kQuickPhrases[] = {
    "快点吧，我等到花儿也谢了!",  "我是菜鸟，大侠手下留情!", "小意思，这些赏你的。",  "晕，打错牌啦!",
    "不要走，再战三百回合!",      "555~~~你们都欺负我!",     "这牌打的也太给力了吧!", "神马都是浮云，打好牌才是关键。",
    "真不好意思，我要离开一会。", "下次再玩，我要走了。",
};

} // namespace

void CSystemLayer::CreateSystemBar()
{
    auto* pBar = new CInputBar;
    AddToScene(pBar);
    CGameApp* pApp = CGameApp::Current();
    const bool bSafeBox = pApp && pApp->CanTransferSilver();
    const size_t nButtons = bSafeBox ? std::size(kButtons) : PLAIN_BUTTONS;
    for (size_t i = 0; i < nButtons; ++i) {
        const BarButton& spec = kButtons[i];
        auto* pButton = new Button;
        AddToScene(pButton);
        const ImageRef image = GetImageRef(spec.image, 0);
        const ObjectEvent click{GetId(), spec.event, 0, 0};
        pButton->Create(&image, &click, 0, 0);
        pButton->SetSound(1, "SndTouchButton");
        pButton->SetSound(2, "SndHitButton");
        pButton->Show();
        if (spec.name)
            pButton->SetName(spec.name);
        auto* pTip = new ToolTip;
        AddToScene(pTip);
        pTip->AttachTo(pButton, spec.tip, TIP_WIDTH);
        pBar->AddBarItem(pButton);
    }
    if (bSafeBox)
        PrepareQuickSilver();
    GetQuickPhrases();
}

void CSystemLayer::GetQuickPhrases()
{
    CInputBar* pBar = FindInputBar();
    if (!pBar)
        return;
    for (const char* pszPhrase : kQuickPhrases)
        pBar->AddQuickPhrase(pszPhrase);
}

void CSystemLayer::OpenQuickSilver()
{
    CInputBar* pBar = FindInputBar();
    if (!pBar)
        return;
    pBar->ShowQuickSilverPanel(TRUE);
    pBar->LoadQuickSilverPresets();
    pBar->RefreshQuickSilverPanel();
}

void CSystemLayer::PrepareQuickSilver()
{
    CInputBar* pBar = FindInputBar();
    if (!pBar)
        return;
    pBar->LoadQuickSilverPresets();
    pBar->BuildQuickSilverPanel(QUICK_SILVER_ITEM_WIDTH, QUICK_SILVER_ITEM_HEIGHT);
}

void CSystemLayer::OnFacePicked(LPCSTR lpszCode, int, BOOL bToInput)
{
    CInputBar* pBar = FindInputBar();
    if (bToInput) {
        if (pBar)
            pBar->AppendInputText(lpszCode);
        return;
    }
    if (pBar && pBar->GetInputLength() != 0)
        pBar->AppendInputText(lpszCode);
    else if (HasChatBox())
        SendChat(lpszCode);
}

void CSystemLayer::OpenComplaintPage()
{
    CGameApp* pApp = CGameApp::Current();
    const std::string base = pApp ? pApp->GetAdviceUrl() : std::string();
    if (base.empty())
        return;
    const std::string url = base + FormatText("/advice.aspx?gameid=%d", pApp->GetHallArg1());
    pApp->SendHallRecord(url.c_str(), HALL_OPEN_PAGE);
}

void CSystemLayer::SaveScreenshot()
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    const std::time_t now = std::time(nullptr);
    // UI thread only: the C library's one buffer is not shared.
    const std::tm* pLocal = std::localtime(&now);
    const std::tm local = pLocal ? *pLocal : std::tm{};
    CSceneHost* pScene = FindSceneHost();
    AddChatText(
        TakeScreenshot(pScene ? pScene->GetFrameWindow() : nullptr, pApp->GetGameCodeName(), pApp->GetUserID(), local));
}
