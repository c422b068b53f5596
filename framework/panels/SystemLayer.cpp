// The side column's bars, their stacking and its event switch.

#include "framework/panels/SystemLayer.h"
#include "framework/protocol/CoreProperties.h"

#include <algorithm>

#include "engine/objects/CanvasObject.h"
#include "engine/objects/KeyColor.h"
#include "framework/app/GameApp.h"
#include "framework/connection/GameConnection.h"
#include "framework/panels/AdvertBar.h"
#include "framework/panels/InputBar.h"
#include "framework/panels/MatchListBar.h"
#include "framework/panels/OperateBar.h"
#include "framework/panels/SceneHost.h"
#include "framework/panels/UserListBar.h"
#include "platform/afx/WinApp.h"

namespace {

constexpr int BACKGROUND_SIZE = 100;
constexpr int ADVERT_MIN_ROWS = 4;

LPCSTR ParamText(EngineParam param) { return ParamPtr<const char>(param); }
const BYTE* ParamBody(EngineParam param) { return ParamPtr<const BYTE>(param); }
int ParamLength(EngineParam param) { return static_cast<int>(param); }

} // namespace

GameObject* CSystemLayer::FindBar(LPCSTR lpszName) { return FindObjectByName(lpszName); }

CInputBar* CSystemLayer::FindInputBar() { return dynamic_cast<CInputBar*>(FindBar(INPUT_BAR_NAME)); }

CAdvertBar* CSystemLayer::FindAdvertBar() { return dynamic_cast<CAdvertBar*>(FindBar(ADVERT_BAR_NAME)); }

CUserListBar* CSystemLayer::FindUserListBar() { return dynamic_cast<CUserListBar*>(FindBar(USER_LIST_BAR_NAME)); }

int CSystemLayer::ImageHeight(LPCSTR lpszName)
{
    const ImageRef image = GetImageRef(lpszName, 0);
    return image.record ? image.height : 0;
}

BOOL CSystemLayer::IsRandomTablePlayer()
{
    CGameApp* pApp = CGameApp::Current();
    return pApp && pApp->IsRoomConfigBit3() && !pApp->IsLookOn();
}

void CSystemLayer::Create()
{
    CGameApp* pApp = CGameApp::Current();
    if (pApp && !pApp->IsMatch()) {
        m_pBackground = CreateCanvas(BACKGROUND_SIZE, BACKGROUND_SIZE, KEY_COLOR_MAGENTA);
        CreateAdvertBar();
        CreateUserListBar();
    } else {
        CreateMatchListBar();
    }
    CreateChatBox();
    CreateSystemBar();
}

DWORD CSystemLayer::OnEvent(const ObjectEvent& event)
{
    const EngineParam data = event.param1;
    const int nLen = ParamLength(event.param2);
    switch (event.dwEventId) {
    case EVENT_SYSTEM_CLEAR_CHAT:
        ClearChat();
        break;
    case EVENT_SYSTEM_FACES:
        ShowFacePicker();
        break;
    case EVENT_SYSTEM_SCREENSHOT:
        SaveScreenshot();
        break;
    case EVENT_SYSTEM_COMPLAINT:
        OpenComplaintPage();
        break;
    case EVENT_SYSTEM_QUICK_SILVER:
        OpenQuickSilver();
        break;
    case EVENT_SYSTEM_USER_DETAIL:
        if (CGameApp* pApp = CGameApp::Current())
            if (CGameConnection* pConnection = pApp->GetConnection())
                pConnection->RequestUserDetail(static_cast<int32_t>(data));
        break;
    case EVENT_SIDE_PLAYER_ENTER:
        OnPlayerEnter(ParamPtr<PlayerRecord>(data));
        break;
    case EVENT_SIDE_LOOKON_ENTER:
        OnLookOnEnter(ParamPtr<PlayerRecord>(data));
        break;
    case EVENT_SIDE_PLAYER_LEAVE:
        OnPlayerLeave(ParamPtr<PlayerRecord>(data));
        break;
    case EVENT_SIDE_LOOKON_LEAVE:
        ForgetAllowedWatcher(ParamPtr<PlayerRecord>(data));
        OnLookOnLeave(ParamPtr<PlayerRecord>(data));
        break;
    case EVENT_SIDE_RANDOM_TABLE:
        OnRandomTable();
        break;
    case EVENT_SIDE_USERS_CHANGED:
        if (CUserListBar* pBar = FindUserListBar())
            pBar->RefreshUsers();
        break;
    case EVENT_SIDE_TABLE_CHANGED:
        OnTableChanged();
        break;
    case EVENT_SIDE_SILVER:
        OnSilverNotice(ParamBody(data), nLen);
        break;
    case EVENT_SIDE_MATCH_ENTERED:
        OnMatchEntered(data);
        break;
    case EVENT_CHAT_TEXT:
        if (ParamText(data))
            AddToChatBox(ParamText(data));
        break;
    case EVENT_SIDE_CHAT_RECEIVED:
        OnChatReceived(ParamBody(data), nLen);
        break;
    case EVENT_SIDE_TABLE_MESSAGE:
        OnTableMessage(ParamBody(data), nLen);
        break;
    case EVENT_SIDE_ADVERT_PAGE: {
        // The text is ours to free, with or without an advert bar.
        char* pszAddress = ParamPtr<char>(data);
        if (CAdvertBar* pBar = FindAdvertBar(); pBar && pszAddress)
            pBar->Navigate(pszAddress);
        delete[] pszAddress;
        break;
    }
    case EVENT_SIDE_AMULET:
        OnAmuletSkill(ParamBody(data), nLen);
        break;
    case EVENT_SIDE_BROADCAST:
        HandleBroadcastEvent(data);
        break;
    case EVENT_SIDE_LOTTERY_STATE:
        OnLotteryState(ParamBody(data), nLen);
        break;
    case EVENT_SIDE_LOTTERY_COUNT:
        OnLotteryCount(ParamBody(data), nLen);
        break;
    case EVENT_SIDE_LOTTERY_RESULT:
        OnLotteryResult(ParamBody(data), nLen);
        break;
    case EVENT_SIDE_LOTTERY_BROADCAST:
        OnLotteryBroadcast(ParamBody(data), nLen);
        break;
    case EVENT_SIDE_SERVER_NOTICE:
        OnServerNotice(ParamBody(data), nLen);
        break;
    case EVENT_SIDE_TASK_AWARD:
        OnTaskAwardFailed(ParamBody(data), nLen);
        break;
    case EVENT_SIDE_NOTICE:
        if (ParamText(data))
            ShowNotice(ParamText(data));
        break;
    case EVENT_SIDE_FACE_PICKED:
    case EVENT_SIDE_FACE_TO_INPUT:
        if (ParamText(data))
            OnFacePicked(ParamText(data), 0, event.dwEventId == EVENT_SIDE_FACE_TO_INPUT);
        break;
    case EVENT_SIDE_SEND_BUTTON:
        if (CInputBar* pBar = FindInputBar())
            pBar->SubmitInput();
        break;
    case EVENT_SIDE_LINE_SUBMITTED: {
        char* pszLine = ParamPtr<char>(data);
        if (pszLine)
            SendChat(pszLine);
        delete[] pszLine;
        break;
    }
    case EVENT_SIDE_QUICK_CHAT:
        if (CInputBar* pBar = FindInputBar())
            pBar->ToggleQuickPhraseMenu();
        break;
    case EVENT_SIDE_PHRASE_PICKED:
        if (ParamText(data))
            SendChat(ParamText(data));
        // The menu is the input bar's own; the event's pointer to it is not needed.
        if (CInputBar* pBar = FindInputBar())
            pBar->HidePhraseMenu();
        break;
    case EVENT_SIDE_CLEAR_VIEW:
        ClearChat();
        break;
    case EVENT_SIDE_RECHARGE:
        OnRechargeNotice(ParamBody(data), nLen);
        break;
    case EVENT_SIDE_MATCH_LIST:
        RefreshMatchList();
        break;
    case EVENT_SIDE_MATCH_CLOCK_START:
        if (CMatchListBar* pBar = FindMatchListBar())
            pBar->StartMatchClock();
        break;
    case EVENT_SIDE_MATCH_CLOCK_STOP:
        if (CMatchListBar* pBar = FindMatchListBar())
            pBar->StopMatchClock();
        break;
    case EVENT_SIDE_SIGN_UP_COUNT:
        if (CMatchListBar* pBar = FindMatchListBar())
            pBar->ShowSignUpCount(static_cast<int>(data));
        break;
    default:
        break;
    }
    return 1;
}

void CSystemLayer::Layout()
{
    RECT rc{};
    GetRect(&rc);
    const int nLeft = rc.left, nTop = rc.top, nBottom = rc.bottom;
    const int nWidth = rc.right - rc.left;
    const int nOperate = GetOperateBarHeight();
    const int nInput = GetInputBarHeight();

    if (auto* pOperate = dynamic_cast<COperateBar*>(FindBar(OPERATE_BAR_NAME))) {
        pOperate->SetSize(nWidth, nOperate);
        pOperate->MoveTo(nLeft + nWidth / 2, nTop + nOperate / 2.0);
        pOperate->Refresh();
        pOperate->LayoutItems();
    }

    if (CAdvertBar* pAdvert = FindAdvertBar()) {
        const int nAdvert = GetAdvertBarHeight();
        pAdvert->SetSize(nWidth - 2, nAdvert);
        pAdvert->MoveTo(nLeft + nWidth / 2, nTop + nAdvert / 2.0);
        pAdvert->Refresh();
        pAdvert->Layout();
    }

    if (CMatchListBar* pMatch = FindMatchListBar()) {
        const int nMatch = GetMatchListBarHeight();
        // Its top edge just below the operate bar.
        pMatch->MoveTo(nLeft + nWidth / 2, nTop + nOperate + pMatch->GetHeight() / 2);
        pMatch->SetSize(nWidth, nMatch);
        pMatch->Show();
        pMatch->Refresh();
        pMatch->LayoutContent();
    }

    if (CUserListBar* pList = FindUserListBar()) {
        const int nList = GetUserListBarHeight();
        pList->SetSize(nWidth - 2, nList);
        pList->MoveTo(nLeft + nWidth / 2, nTop + nOperate + GetAdvertBarHeight() + nList / 2.0);
        pList->Show();
        pList->Refresh();
        pList->Layout();
        LayoutBackground(nLeft, nTop + nOperate, nWidth, nList + GetAdvertBarHeight() + 2);
    }

    if (GameObject* pChat = FindBar(CHAT_BOX_NAME)) {
        const int nChat = GetChatBoxHeight();
        if (nChat <= 0) {
            pChat->Hide();
            pChat->Refresh();
        } else {
            pChat->SetSize(nWidth, nChat);
            pChat->MoveTo(nLeft + (nWidth + 1) / 2, nBottom - nInput - nChat / 2.0);
            pChat->Show();
            pChat->Refresh();
            LayoutChatBox();
        }
    }

    if (CInputBar* pInput = FindInputBar()) {
        pInput->SetSize(nWidth + 1, nInput);
        pInput->MoveTo(nLeft + nWidth / 2, nBottom - nInput / 2.0);
        pInput->Refresh();
        pInput->Layout();
    }
}

void CSystemLayer::LayoutBackground(int nLeft, int nTop, int nWidth, int nHeight)
{
    if (!m_pBackground)
        return;
    m_pBackground->SetSize(nWidth, nHeight);
    m_pBackground->RenewBuffer(nWidth, nHeight);
    m_pBackground->Clear();
    const ImageRef top = GetImageRef("bit_SystemBar", 0);
    const ImageRef middle = GetImageRef("bit_SystemBar", 1);
    const ImageRef bottom = GetImageRef("bit_SystemBar", 2);
    m_pBackground->DrawVerticalParts(&top, &middle, &bottom);
    m_pBackground->SetDepth(GetDepth());
    m_pBackground->MoveTo(nLeft + nWidth / 2, nTop + nHeight / 2.0);
    m_pBackground->Show();
    m_pBackground->Refresh();
}

void CSystemLayer::Startup()
{
    CMatchListBar* pMatch = FindMatchListBar();
    if (pMatch)
        pMatch->DrawOwnCharacter();
    if (CUserListBar* pBar = FindUserListBar())
        pBar->RefreshUsers();
    if (CAdvertBar* pAdvert = FindAdvertBar())
        pAdvert->DrawScoreHistory();
    if (pMatch)
        pMatch->DrawMatchName();
    if (!HasChatBox())
        return;
    WriteWelcomeLine();
    if (CSceneHost* pScene = FindSceneHost())
        pScene->DownloadNotice();
}

void CSystemLayer::ReservedHook() {}

void CSystemLayer::ResumeMatchClock()
{
    if (CMatchListBar* pBar = FindMatchListBar())
        pBar->ResumeMatchClock();
}

void CSystemLayer::RefreshMatchList()
{
    if (CMatchListBar* pBar = FindMatchListBar())
        pBar->RefreshList();
}

void CSystemLayer::OnMatchEntered(EngineParam) {}

void CSystemLayer::HandleBroadcastEvent(EngineParam) {}

void CSystemLayer::CreateAdvertBar() { AddToScene(new CAdvertBar); }

void CSystemLayer::CreateMatchListBar() { AddToScene(new CMatchListBar(GetId())); }

CMatchListBar* CSystemLayer::FindMatchListBar() { return dynamic_cast<CMatchListBar*>(FindBar("MatchListBar")); }

void CSystemLayer::CreateOperateBar() { AddToScene(new COperateBar); }

int CSystemLayer::GetAdvertBarHeight()
{
    CGameApp* pApp = CGameApp::Current();
    if (!FindAdvertBar() || !pApp)
        return 0;
    const int nRows = std::max(pApp->GetChairCount(), ADVERT_MIN_ROWS);
    return GetIntProperty(PROPERTY_ADVERT_TABS) + GetIntProperty(PROPERTY_ADVERT_HEADER) +
           GetIntProperty(PROPERTY_HORZ_SCROLL) + 1 + nRows * GetIntProperty(PROPERTY_ADVERT_ROW);
}

int CSystemLayer::GetOperateBarHeight() { return FindBar(OPERATE_BAR_NAME) ? ImageHeight("SystemOperateBar") : 0; }

int CSystemLayer::GetMatchListBarHeight() { return FindBar("MatchListBar") ? ImageHeight("SystemMatchListBar") : 0; }

int CSystemLayer::GetUserListRowHeight() { return ImageHeight("UserListBlock"); }

int CSystemLayer::GetUserListBarHeight()
{
    CGameApp* pApp = CGameApp::Current();
    if (!FindUserListBar() || !pApp)
        return 0;
    const int nRows = IsRandomTablePlayer() ? 2 : pApp->GetChairCount() + 1;
    return ImageHeight("SystemUserListBar") + GetIntProperty(PROPERTY_HORZ_SCROLL) + nRows * GetUserListRowHeight();
}

int CSystemLayer::GetInputBarHeight() { return ImageHeight("SystemInputBar"); }

int CSystemLayer::GetChatBoxHeight()
{
    RECT rc{};
    GetRect(&rc);
    const int nHeight = rc.bottom - rc.top;
    CGameApp* pApp = CGameApp::Current();
    if (pApp && pApp->IsMatch())
        return nHeight - GetOperateBarHeight() - GetMatchListBarHeight() - GetInputBarHeight();
    return nHeight - GetAdvertBarHeight() - GetOperateBarHeight() - GetUserListBarHeight() - GetInputBarHeight() - 1;
}
