#include "cardtable/game/VkBrSystemLayer.h"

#include "framework/panels/InputBar.h"

namespace {

const char* const kQuickPhrases[] = {
    "快点吧，我等到花儿也谢了!",      "我是菜鸟，大侠手下留情!",    "晕，打错牌啦!",
    "不要走，再战三百回合!",          "呜呜呜~~~你们都欺负我!",     "这牌打的也太给力了吧!",
    "神马都是浮云，打好牌才是关键。", "真不好意思，我要离开一会。", "下次再玩，我要走了。",
};

} // namespace

void CVkBrSystemLayer::Layout()
{
    CSystemLayer::Layout();
    CInputBar* pInput = FindInputBar();
    GameObject* pTarget = pInput ? pInput->GetTarget() : nullptr;
    if (!pTarget)
        return;
    pTarget->Resize(pInput->GetWidth(), pInput->GetHeight());
    pInput->MoveTo(pInput->GetX(), pInput->GetY());
    pInput->Refresh();
    pInput->Layout();
}

void CVkBrSystemLayer::GetQuickPhrases()
{
    CInputBar* pInput = FindInputBar();
    if (!pInput)
        return;
    for (const char* pszPhrase : kQuickPhrases)
        pInput->AddQuickPhrase(pszPhrase);
}
