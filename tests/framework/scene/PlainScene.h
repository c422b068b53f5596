#pragma once
// The framework's own game frame scene with the operations that it leaves to other layers
// (frame skin, window operations, relays, choosing and hiding details) recorded instead, as
// "Name" or "Name:arguments" lines. Its quit, boxes, pop-ups, requests, helpers and event
// switch are the real ones.

#include <string>
#include <vector>

#include "framework/scene/GameFrame.h"

class PlainScene : public CGameFrame {
public:
    std::vector<std::string> calls;

    void CreateTable() override {}
    void CreateFrameTop() override {}
    void CreateFrameLeft() override {}
    void CreateFrameRight() override {}
    void CreateFrameBottom() override {}
    void LayoutSplitter() override {}
    void CreateFrame() override {}
    void OnEnterReply1() override { Note("OnEnterReply1"); }
    void OnEnterReply2() override { Note("OnEnterReply2"); }
    void OnEnterReply3() override { Note("OnEnterReply3"); }
    void ShowPlayerDetailOf(int nUserID, int x, int y) override
    {
        Note("ShowPlayerDetailOf:" + std::to_string(nUserID) + "," + std::to_string(x) + "," + std::to_string(y));
    }
    void HidePlayerDetail(int nUserID) override { Note("HidePlayerDetail:" + std::to_string(nUserID)); }
    void MaximizeWindow() override { Note("MaximizeWindow"); }
    void MinimizeWindow() override { Note("MinimizeWindow"); }
    void DragWindow() override { Note("DragWindow"); }
    void BeginDrag(int x, int y) override { Note("BeginDrag:" + std::to_string(x) + "," + std::to_string(y)); }
    void EndDrag() override { Note("EndDrag"); }
    int GetFitWidth() override { return 800; }
    int GetFitHeight() override { return 600; }
    void OnRandomTable() override {}
    void OnPlayerEnter(PlayerRecord*) override {}
    void OnPlayerLeave(PlayerRecord*) override {}
    void OnLookOnEnter(PlayerRecord*) override {}
    void OnLookOnLeave(PlayerRecord* pRecord) override { *pRecord = PlayerRecord{}; }
    void OnTableChanged() override {}
    void OnSilverNotice(const BYTE*, int) override {}
    void OnRechargeNotice(const BYTE*, int) override {}
    void OnBroadcastEvent(const BYTE*, int) override {}

protected:
    void Note(const std::string& call) { calls.push_back(call); }
};
