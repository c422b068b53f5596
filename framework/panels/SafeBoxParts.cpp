#include "framework/panels/SafeBoxParts.h"

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "framework/app/GameApp.h"
#include "platform/afx/WinApp.h"

namespace safebox {

namespace {

constexpr const char* TEMPLATE = "系统信息框模板";
constexpr const char* FACE = "pqf打牌";
constexpr int BOX_SECONDS = 10;
constexpr int TITLE_X = 5;
constexpr int TITLE_Y = 6;
constexpr int LINE_GAP = 4;
constexpr int MARGIN = 15;
constexpr int CLOSE_RIGHT_GAP = 7;
constexpr int CLOSE_TOP_GAP = 1;
constexpr int OK_CANCEL_GAP = 12;

} // namespace

int OwnSilver()
{
    CGameApp* pApp = CGameApp::Current();
    const PlayerRecord* pOwn = pApp ? pApp->GetPlayer(pApp->GetChairNO()) : nullptr;
    return pOwn ? pOwn->nSilver : 0;
}

void CreateFrame(DialogObject& dialog, int nClientWidth, int nClientHeight, const char* pszTitle)
{
    const ImageRef frame = dialog.GetImageRef(TEMPLATE, 0);
    const ImageRef background = dialog.GetImageRef(TEMPLATE, 1);
    dialog.CreateWithBackground(&frame, &background, nClientWidth, nClientHeight);
    dialog.SetTitle(pszTitle);
}

void DrawTitle(CanvasObject* pTitle, const std::string& title)
{
    if (!pTitle)
        return;
    pTitle->Clear();
    SetTextFont(pTitle, TEXT_FONT, 400, 0);
    pTitle->DrawText(TITLE_X, TITLE_Y, title.c_str());
}

void DrawRuledClient(CanvasObject* pCanvas, const std::function<int(int nWidth, int nHeight)>& drawTexts)
{
    if (!pCanvas)
        return;
    const int W = static_cast<int>(pCanvas->GetWidth());
    const int H = static_cast<int>(pCanvas->GetHeight());
    pCanvas->Clear();
    SetTextFont(pCanvas, TEXT_FONT, 400, 0);
    const int y = drawTexts(W, H);
    pCanvas->SetColor(RULE_COLOUR, 1.0);
    pCanvas->DrawLine(0, y, W, y);
    pCanvas->Refresh();
}

CanvasObject* CreateMarginCanvas(DialogObject& dialog)
{
    RECT client{};
    dialog.GetClientRect(&client);
    const int nWidth = client.right - client.left - 2 * MARGIN;
    const int nHeight = client.bottom - client.top - 2 * MARGIN;
    CanvasObject* pCanvas = dialog.CreateCanvas(nWidth > 0 ? nWidth : 1, nHeight > 0 ? nHeight : 1, KEY_COLOR_MAGENTA);
    if (!pCanvas)
        return nullptr;
    pCanvas->SetColor(0, 1.0);
    pCanvas->MoveTo(dialog.GetLeft() + (client.left + client.right) / 2.0,
                    dialog.GetTop() + (client.top + client.bottom) / 2.0);
    dialog.SetClientObject(pCanvas);
    return pCanvas;
}

void SetTextFont(CanvasObject* pCanvas, int nSize, int nWeight, int nGap)
{
    pCanvas->SetFont(nSize, nWeight, "宋体");
    pCanvas->SetColor(0, 1.0);
    pCanvas->SetSpacing(nGap, LINE_GAP);
}

Button* MakeButton(DialogObject& dialog, GameObject* pParent, const char* pszImage, DWORD dwEvent, EngineParam param,
                   const char* pszCaption, double x, double y)
{
    auto* pButton = new Button;
    dialog.AddToScene(pButton);
    if (!pButton->IsRegistered()) {
        delete pButton;
        return nullptr;
    }
    const ImageRef image = dialog.GetImageRef(pszImage, 0);
    const ObjectEvent click{dialog.GetId(), dwEvent, param, 0};
    pButton->Create(&image, &click, 0, 4);
    pButton->SetSound(1, "SndTouchButton");
    pButton->SetSound(2, "SndHitButton");
    pButton->SetDepth(dialog.GetDepth() + PART_DEPTH);
    pButton->MoveTo(x, y);
    if (pszCaption)
        pButton->SetCaption(pszCaption, CAPTION_COLOR, TEXT_FONT);
    pParent->AddChild(pButton, BOX_PART_LINKS);
    return pButton;
}

Button* MakeCloseButton(DialogObject& dialog, DWORD dwEvent)
{
    Button* pClose = MakeButton(dialog, &dialog, "系统信息框_关闭", dwEvent, 0, nullptr, 0, 0);
    if (pClose)
        pClose->MoveTo(dialog.GetRight() - CLOSE_RIGHT_GAP - pClose->GetWidth() / 2,
                       dialog.GetTop() + pClose->GetHeight() / 2 + CLOSE_TOP_GAP);
    return pClose;
}

Button* MakeOkCancel(DialogObject& dialog, CanvasObject* pCanvas, double y, DWORD dwOk, DWORD dwCancel)
{
    const ImageRef image = dialog.GetImageRef("系统通知框_按钮", 0);
    const double dHalf = (image.record ? image.width : 0) / 2.0;
    const double dCentre = pCanvas->GetX();
    Button* pOk = MakeButton(dialog, pCanvas, "系统通知框_按钮", dwOk, 0, "确定", dCentre - OK_CANCEL_GAP - dHalf, y);
    MakeButton(dialog, pCanvas, "系统通知框_按钮", dwCancel, 0, "取消", dCentre + OK_CANCEL_GAP + dHalf, y);
    return pOk;
}

void ShowBox(const std::string& text, const ObjectEvent* pFirst)
{
    if (CGameApp* pApp = CGameApp::Current())
        pApp->ShowMessageBox(text.c_str(), pFirst, nullptr, BOX_SECONDS, STYLE_ONE_ANSWER, FACE);
}

void ShowQuestion(const std::string& text, const ObjectEvent* pFirst)
{
    if (CGameApp* pApp = CGameApp::Current())
        pApp->ShowMessageBox(text.c_str(), pFirst, nullptr, BOX_SECONDS, STYLE_TWO_ANSWERS, FACE);
}

void ShowWait(const char* pszText, BOOL bShow)
{
    if (CGameApp* pApp = CGameApp::Current())
        pApp->ShowWaitText(pszText, bShow);
}

void CentreOnView(GameObject* pObject)
{
    auto* pUi = dynamic_cast<UIObject*>(pObject);
    if (!pUi)
        return;
    pUi->MoveTo(pUi->GetScreenWidth() / 2, pUi->GetScreenHeight() / 2);
    pUi->Refresh();
}

void Close(GameObject* pObject)
{
    pObject->Hide();
    pObject->Refresh();
}

void Tell(UIObject& from, const char* pszName, DWORD dwEvent)
{
    if (GameObject* pTarget = from.FindObjectByName(pszName))
        pTarget->OnEvent(ObjectEvent{0, dwEvent, 0, 0});
}

} // namespace safebox
