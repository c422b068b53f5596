#include "framework/panels/SafeBoxDlg.h"

#include <cstring>
#include <string>

#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/util/FormatText.h"
#include "framework/app/GameApp.h"
#include "framework/connection/GameConnection.h"
#include "framework/panels/DepositDlg.h"
#include "framework/panels/SafeBoxParts.h"
#include "framework/protocol/ReplyBodies.h"

namespace {

constexpr int CLIENT_WIDTH = 366;
constexpr int CLIENT_HEIGHT = 235;
constexpr COLORREF LINE_COLOUR = 0x96AFA5;
constexpr int TEXT_LEFT = 13;
constexpr int BALANCE_FONT = 25;
constexpr int BALANCE_WEIGHT = 1200;
constexpr int BALANCE_CHAR_WIDTH = 13;
constexpr int NOTE_SIDE = 40;
constexpr int NOTE_HEIGHT = 30;
constexpr int BUTTON_GAP = 24;
constexpr double SAVE_DEPTH = 89970.0;
constexpr double TAKE_DEPTH = 89960.0;
constexpr const char* OPEN_FAILED = "保险箱打开失败。";
constexpr const char* NOTE =
    "您可以在游戏开始之前取出银子划拨到某个游戏，或者从游戏中划出银子存入到保险箱中，确保安全。";

int Width(const ImageRef& image) { return image.record ? image.width : 0; }
int Height(const ImageRef& image) { return image.record ? image.height : 0; }

} // namespace

DWORD CSafeBoxDlg::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case EVENT_SAFE_BOX_TAKE:
        OpenTakeDialog();
        break;
    case EVENT_SAFE_BOX_SAVE:
        OpenSaveDialog();
        break;
    case EVENT_SAFE_BOX_CLOSE:
        safebox::Close(this);
        break;
    case EVENT_SAFE_BOX_REFRESH:
        RefreshBalance();
        break;
    case EVENT_SAFE_BOX_ADVERT:
        if (CGameApp* pApp = CGameApp::Current()) {
            const std::string url = pApp->GetPayUrl();
            if (!url.empty())
                pApp->SendHallRecord(url.c_str(), HALL_OPEN_PAGE);
        }
        break;
    default:
        break;
    }
    return DialogObject::OnEvent(event);
}

void CSafeBoxDlg::DrawTitle() { safebox::DrawTitle(GetTitleCanvas(), GetTitle()); }

void CSafeBoxDlg::SetBalance(int nBalance)
{
    if (nBalance >= 0)
        m_nBalance = nBalance;
}

void CSafeBoxDlg::SetClientSize(int32_t nWidth, int32_t nHeight)
{
    if (nWidth > 0 && nHeight > 0) {
        m_nClientWidth = nWidth;
        m_nClientHeight = nHeight;
    }
}

void CSafeBoxDlg::Create(int nBalance)
{
    SetName(SAFE_BOX_DLG_NAME);
    SetBalance(nBalance);
    SetClientSize(CLIENT_WIDTH, CLIENT_HEIGHT);
    safebox::CreateFrame(*this, m_nClientWidth, m_nClientHeight, "保险箱");
    CreateClient();
    DrawClient();
    CreateButtons();
}

void CSafeBoxDlg::CreateClient()
{
    m_pClient = CreateCanvas(m_nClientWidth + 1, m_nClientHeight, KEY_COLOR_MAGENTA);
    if (!m_pClient)
        return;
    RECT client{};
    GetClientRect(&client);
    m_pClient->MoveTo(GetLeft() + client.left + m_pClient->GetWidth() / 2,
                      GetTop() + client.top + m_pClient->GetHeight() / 2);
    SetClientObject(m_pClient);

    // The advert and the note are parts of their own, made here once and redrawn in place.
    const ImageRef advert = GetImageRef("保险箱广告", 0);
    const int nAdvertHeight = Height(advert);
    m_pAdvert =
        CreateCanvas(Width(advert) > 0 ? Width(advert) : 1, nAdvertHeight > 0 ? nAdvertHeight : 1, KEY_COLOR_MAGENTA);
    if (m_pAdvert) {
        m_pAdvert->MoveTo(m_pClient->GetX(), m_pClient->GetTop() + 1 + m_pAdvert->GetHeight() / 2);
        m_pAdvert->EnableInput(TRUE);
        m_pAdvert->BindEvent(EVENT_LCLICK, GetId(), EVENT_SAFE_BOX_ADVERT, 0, 0);
        m_pAdvert->SetDepth(m_pClient->GetDepth() + safebox::PART_DEPTH);
        m_pClient->AddChild(m_pAdvert, BOX_PART_LINKS);
    }
    const int nFrameHeight = Height(GetImageRef("保险箱框线", 0));
    const int nWidth = static_cast<int>(m_pClient->GetWidth());
    m_pNote = CreateCanvas(nWidth - NOTE_SIDE, NOTE_HEIGHT, KEY_COLOR_MAGENTA);
    if (m_pNote) {
        m_pNote->MoveTo(m_pClient->GetX(), m_pClient->GetTop() + nAdvertHeight + 15 + nFrameHeight + 30);
        m_pNote->SetDepth(m_pClient->GetDepth() + safebox::PART_DEPTH);
        m_pClient->AddChild(m_pNote, BOX_PART_LINKS);
    }
}

void CSafeBoxDlg::DrawClient()
{
    if (!m_pClient)
        return;
    const int W = static_cast<int>(m_pClient->GetWidth());
    const int H = static_cast<int>(m_pClient->GetHeight());
    m_pClient->Clear();

    const ImageRef advert = GetImageRef("保险箱广告", 0);
    const int ah = Height(advert);
    if (m_pAdvert) {
        m_pAdvert->Clear();
        if (advert.record)
            m_pAdvert->DrawImage(&advert, 0, 0, 0, 0, 0.0, 1.0);
        m_pAdvert->Refresh();
    }

    m_pClient->SetColor(LINE_COLOUR, 1.0);
    m_pClient->DrawLine(0, 0, W, 0);
    m_pClient->DrawLine(0, ah + 1, W, ah + 1);
    m_pClient->DrawLine(0, 0, 0, H);
    m_pClient->DrawLine(W - 1, 0, W - 1, H);

    const ImageRef frame = GetImageRef("保险箱框线", 0);
    if (frame.record)
        // At its own size: a zero size would stretch it over the whole canvas.
        m_pClient->DrawImage(&frame, 5, ah + 20, frame.width, frame.height, 0.0, 1.0);

    safebox::SetTextFont(m_pClient, safebox::TEXT_FONT, 400, 0);
    m_pClient->DrawText(TEXT_LEFT, ah + 15, "您在保险箱存有现银：");
    const std::string balance = FormatText("%d 两", m_nBalance);
    safebox::SetTextFont(m_pClient, BALANCE_FONT, BALANCE_WEIGHT, 1);
    m_pClient->DrawText((W - BALANCE_CHAR_WIDTH * static_cast<int>(balance.size())) / 2, ah + 33, balance.c_str());
    m_pClient->Refresh();

    if (m_pNote) {
        m_pNote->Clear();
        safebox::SetTextFont(m_pNote, safebox::TEXT_FONT, 400, 0);
        m_pNote->DrawText(0, 0, NOTE);
        m_pNote->Refresh();
    }
}

void CSafeBoxDlg::CreateButtons()
{
    if (!m_pClient)
        return;
    const int bw = Width(GetImageRef("保险箱按钮", 0));
    const int sw = Width(GetImageRef("系统通知框_按钮", 0));
    const int ah = Height(GetImageRef("保险箱广告", 0));
    const int fh = Height(GetImageRef("保险箱框线", 0));
    RECT client{};
    GetClientRect(&client);
    const int y0 = ah + fh + 60;
    const double y = GetTop() + client.top + y0 + (m_nClientHeight - y0) / 2;
    const double dRowLeft = GetLeft() + (client.left + client.right) / 2.0 - (2 * bw + sw + 2 * BUTTON_GAP) / 2.0;
    m_pTakeButton = safebox::MakeButton(*this, m_pClient, "保险箱按钮", EVENT_SAFE_BOX_TAKE, 0, "划拨到游戏",
                                        dRowLeft + bw / 2.0, y);
    Button* pSave = safebox::MakeButton(*this, m_pClient, "保险箱按钮", EVENT_SAFE_BOX_SAVE, 0, "存入保险箱",
                                        dRowLeft + bw + BUTTON_GAP + bw / 2.0, y);
    safebox::MakeButton(*this, m_pClient, "系统通知框_按钮", EVENT_SAFE_BOX_CLOSE, 0, "关闭",
                        dRowLeft + 2 * (bw + BUTTON_GAP) + sw / 2.0, y);
    safebox::MakeCloseButton(*this, EVENT_SAFE_BOX_CLOSE);
    CGameApp* pApp = CGameApp::Current();
    if (!pApp || !pApp->CanTransferSilver()) {
        for (Button* pButton : {m_pTakeButton, pSave})
            if (pButton)
                pButton->Enable(FALSE);
    }
}

void CSafeBoxDlg::OpenSaveDialog() { OpenTransferDialog(m_pSaveDlg, SAVE_DEPTH); }

void CSafeBoxDlg::OpenTakeDialog() { OpenTransferDialog(m_pTakeDlg, TAKE_DEPTH); }

template <class Dialog> void CSafeBoxDlg::OpenTransferDialog(Dialog*& pDialog, double dDepth)
{
    if (!pDialog) {
        auto* pMade = new Dialog;
        AddToScene(pMade);
        if (!pMade->IsRegistered()) {
            delete pMade;
            return;
        }
        pDialog = pMade;
        CGameApp* pApp = CGameApp::Current();
        pDialog->Create(pApp ? pApp->GetTitle() : "");
        pDialog->SetDepth(dDepth);
        pDialog->SetDraggable(TRUE);
    }
    // It opens on top of this dialog, which stays open behind it.
    safebox::CentreOnView(pDialog);
    pDialog->Show();
    pDialog->FocusAmount();
    pDialog->Refresh();
}

void CSafeBoxDlg::RefreshBalance()
{
    CGameApp* pApp = CGameApp::Current();
    CGameConnection* pConnection = pApp ? pApp->GetConnection() : nullptr;
    std::string strError;
    SafeBoxRecord record{};
    if (!pConnection || !pConnection->QuerySafeBox(strError, &record)) {
        safebox::ShowBox(OPEN_FAILED);
        return;
    }
    if (record.nBalance != m_nBalance) {
        SetBalance(record.nBalance);
        DrawClient();
    }
}

void CSafeBoxDlg::CentreTransferDialogs()
{
    for (DialogObject* pDialog : {static_cast<DialogObject*>(m_pSaveDlg), static_cast<DialogObject*>(m_pTakeDlg)})
        if (pDialog && pDialog->IsShown())
            safebox::CentreOnView(pDialog);
}
