#pragma once
// A stand-in of the game frame scene that records every operation called on it, as
// "Name" or "Name:argument" lines, and the sounds it was asked to play.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/scene/GameFrame.h"

class RecordingScene : public CGameFrame {
public:
    std::vector<std::string> calls;
    std::vector<std::string> sounds;
    // The last body handed to an operation that takes one, and its length.
    const BYTE* pLastBody = nullptr;
    int nLastLen = -1;

    void SetDetailUser(int nUserID) { m_nDetailUserId = nUserID; }

    DWORD PlaySound(const char* name, int32_t, const ObjectEvent*) override
    {
        sounds.emplace_back(name);
        return 0;
    }

    void SetDefaultProperties() override { Note("SetDefaultProperties"); }
    void CreateTable() override { Note("CreateTable"); }
    void CreateFrameTop() override { Note("CreateFrameTop"); }
    void CreateFrameLeft() override { Note("CreateFrameLeft"); }
    void CreateFrameRight() override { Note("CreateFrameRight"); }
    void CreateFrameBottom() override { Note("CreateFrameBottom"); }
    void LayoutSplitter() override { Note("LayoutSplitter"); }
    void CreateFrame() override { Note("CreateFrame"); }
    void SetMainGame(WindowObject*) override { Note("SetMainGame"); }
    void SetSubSystem(WindowObject*) override { Note("SetSubSystem"); }
    int GetSideBarWidth() override { return 250; }
    void OnEnterReply1() override { Note("OnEnterReply1"); }
    void OnEnterReply2() override { Note("OnEnterReply2"); }
    void OnEnterReply3() override { Note("OnEnterReply3"); }
    void OnMatchEntered() override { Note("OnMatchEntered"); }
    void ShowSignUpPrompt() override { Note("ShowSignUpPrompt"); }
    void ShowWashout() override { Note("ShowWashout"); }
    void ShowMatchEnded() override { Note("ShowMatchEnded"); }
    void ShowMatchLate() override { Note("ShowMatchLate"); }
    void ShowSystemCancel() override { Note("ShowSystemCancel"); }
    void ShowSelfCancel() override { Note("ShowSelfCancel"); }
    void ShowWaitSignUpCheck() override { Note("ShowWaitSignUpCheck"); }
    void ShowSystemRejected() override { Note("ShowSystemRejected"); }
    void ShowMatchStarted() override { Note("ShowMatchStarted"); }
    void OnSignUpSucceeded() override { Note("OnSignUpSucceeded"); }
    void OnGiveUpSucceeded() override { Note("OnGiveUpSucceeded"); }
    void RequestQuit() override { Note("RequestQuit"); }
    void QuitGame() override { Note("QuitGame"); }
    void OpenShop(int) override { Note("OpenShop"); }
    void RequestSignUp() override { Note("RequestSignUp"); }
    void RequestGiveUp() override { Note("RequestGiveUp"); }
    void ShowPlayerDetailOf(int, int, int) override { Note("ShowPlayerDetailOf"); }
    void HidePlayerDetail(int) override { Note("HidePlayerDetail"); }
    void MaximizeWindow() override { Note("MaximizeWindow"); }
    void MinimizeWindow() override { Note("MinimizeWindow"); }
    void DragWindow() override { Note("DragWindow"); }
    void BeginDrag(int, int) override { Note("BeginDrag"); }
    void EndDrag() override { Note("EndDrag"); }
    void OnSettingsButton() override { Note("OnSettingsButton"); }
    void OpenShopHome() override { Note("OpenShopHome"); }
    int GetFitWidth() override { return 800; }
    int GetFitHeight() override { return 600; }
    void PlacePlayerDetailAt(int, int, int) override { Note("PlacePlayerDetailAt"); }
    void PlacePlayerDetailBySideBar(int, BOOL) override { Note("PlacePlayerDetailBySideBar"); }
    void ShowAutoPlay(BOOL) override { Note("ShowAutoPlay"); }
    void ShowMessageBox(LPCSTR text, const ObjectEvent*, const ObjectEvent*, int seconds, DWORD style,
                        LPCSTR face) override
    {
        Note("ShowMessageBox:" + Text(text) + "|" + std::to_string(seconds) + "|" + std::to_string(style) + "|" +
             Text(face));
    }
    void ShowExitMessageBox(LPCSTR text, int seconds, DWORD style, LPCSTR face) override
    {
        Note("ShowExitMessageBox:" + Text(text) + "|" + std::to_string(seconds) + "|" + std::to_string(style) + "|" +
             Text(face));
    }
    void ShowLinkBox(LPCSTR text, LPCSTR link, int mode, int seconds, DWORD style, LPCSTR face, LPCSTR first,
                     LPCSTR second) override
    {
        Note("ShowLinkBox:" + Text(text) + "|" + Text(link) + "|" + std::to_string(mode) + "|" +
             std::to_string(seconds) + "|" + std::to_string(style) + "|" + Text(face) + "|" + Text(first) + "|" +
             Text(second));
    }
    void ShowMatchResult(const BYTE* p, int n) override { Body("ShowMatchResult", p, n); }
    void OnMatchEnd(const BYTE* p, int n) override { Body("OnMatchEnd", p, n); }
    void HideMatchResult() override { Note("HideMatchResult"); }
    void RefreshPlayerDetailInfo() override { Note("RefreshPlayerDetailInfo"); }
    void ShowPlayerDetail(const BYTE* p, int n) override { Body("ShowPlayerDetail", p, n); }
    void ShowPlayerDetailEx(const PlayerRecord&) override { Note("ShowPlayerDetailEx"); }
    void RefreshPlayerDetail() override { Note("RefreshPlayerDetail"); }
    void ShowMatchWelcome() override { Note("ShowMatchWelcome"); }
    void ShowNoticeBoard(LPCSTR text, COLORREF color, int height) override
    {
        Note("ShowNoticeBoard:" + Text(text) + "|" + std::to_string(color) + "|" + std::to_string(height));
    }
    void ShowEliminationRound() override { Note("ShowEliminationRound"); }
    void OnMatchBegin(const BYTE* p, int n) override { Body("OnMatchBegin", p, n); }
    void ShowPromotionNotice(const BYTE* p, int n) override { Body("ShowPromotionNotice", p, n); }
    void ShowPinnedPlayerDetail(const BYTE* p, int n) override { Body("ShowPinnedPlayerDetail", p, n); }
    void OnMatchRanking(const BYTE* p, int n) override { Body("OnMatchRanking", p, n); }
    void OnMatchResult(const BYTE* p, int n) override { Body("OnMatchResult", p, n); }
    void OnRandomTable() override { Note("OnRandomTable"); }
    void OnPlayerEnter(PlayerRecord* r) override { Note("OnPlayerEnter:" + std::to_string(r->nUserID)); }
    void OnPlayerLeave(PlayerRecord* r) override { Note("OnPlayerLeave:" + std::to_string(r->nUserID)); }
    void OnLookOnEnter(PlayerRecord* r) override { Note("OnLookOnEnter:" + std::to_string(r->nUserID)); }
    void OnLookOnLeave(PlayerRecord* r) override
    {
        Note("OnLookOnLeave:" + std::to_string(r->nUserID));
        *r = PlayerRecord{};
    }
    void ShowLeaveRequest(const BYTE* p, int n) override { Body("ShowLeaveRequest", p, n); }
    void OnTableChanged() override { Note("OnTableChanged"); }
    void OnSilverNotice(const BYTE* p, int n) override { Body("OnSilverNotice", p, n); }
    void OnRechargeNotice(const BYTE* p, int n) override { Body("OnRechargeNotice", p, n); }
    void OnBroadcastEvent(const BYTE* p, int n) override { Body("OnBroadcastEvent", p, n); }
    void RelayEvent80000003() override { Note("RelayEvent80000003"); }

private:
    static std::string Text(LPCSTR text) { return text ? text : "(null)"; }
    void Note(const std::string& call) { calls.push_back(call); }
    void Body(const char* name, const BYTE* p, int n)
    {
        pLastBody = p;
        nLastLen = n;
        calls.push_back(std::string(name) + ":" + std::to_string(n));
    }
};
