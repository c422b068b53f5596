#pragma once
// The game's table on the headless window with seated players, the chat lines the table
// writes and the requests it sends recorded, and notifications fed through the game's real
// sink.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "engine/objects/Button.h"
#include "framework/protocol/TextField.h"
#include "framework/scene/GameFrameWnd.h"
#include "platform/win/Thread.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/framework/app/AppFixture.h"
#include "tests/support/ProgramFolder.h"

namespace noticetest {

struct SentRequest {
    DWORD dwId;       // the inner id of a relay
    bool bRelayed;    // it went inside the relay 229510
    std::string body; // the inner body of a relay
};

// Takes every request as answered at once with code 0, and keeps it.
class RecordingConnection : public CVkBrConnection {
public:
    RecordingConnection() : CVkBrConnection(nullptr, 0, 0, 0) {}
    BOOL ProcessRequest(std::string&, DWORD dwRequestId, DWORD* pnLength, void* pBody, DWORD* pdwReplyCode,
                        BYTE** ppReply, int) override
    {
        const auto* p = static_cast<const char*>(pBody);
        std::string body(p ? p : "", p && pnLength ? *pnLength : 0);
        if (dwRequestId == REQ_GAME_RELAY && body.size() >= sizeof(RelayHead)) {
            RelayHead head;
            std::memcpy(&head, body.data(), sizeof head);
            sent.push_back({static_cast<DWORD>(head.nInnerID), true, body.substr(sizeof head)});
        } else {
            sent.push_back({dwRequestId, false, body});
        }
        if (pdwReplyCode)
            *pdwReplyCode = 0;
        if (ppReply)
            *ppReply = nullptr;
        if (pnLength)
            *pnLength = 0;
        return TRUE;
    }
    std::vector<SentRequest> sent;
};

class NoticeApp : public CVkBrApp {
public:
    NoticeApp() { connection.SetHost(this); }
    BOOL IsLookOn() const override { return bLookOn; }
    int GetChairNO() const override { return nChair; }
    int GetUserID() const override { return nUserID; }
    BOOL IsRoomConfigBit3() const override { return bRoomBit3; }
    BOOL IsMatch() override { return bMatch; }
    CGameConnection* GetConnection() override { return &connection; }
    void AddChatText(LPCSTR lpszMarkup) override { lines.emplace_back(lpszMarkup ? lpszMarkup : ""); }
    HWND Hwnd() { return GetMainFrame() ? GetMainFrame()->GetSafeHwnd() : nullptr; }

    // A seated player: user id 1000 + chair.
    void Seat(int nChair, const std::string& name, int nSex = 0)
    {
        PlayerRecord* pPlayer = GetPlayer(nChair);
        pPlayer->nUserID = 1000 + nChair;
        pPlayer->nChairNO = nChair;
        pPlayer->nInfoWord68 = nSex;
        SetFieldText(pPlayer->szUserName, name);
    }
    // A watcher of the chair; the framework's line of his arrival is not kept.
    void Watch(int nUserID, int nChair, const std::string& name)
    {
        PlayerRecord record{};
        record.nUserID = nUserID;
        record.nChairNO = nChair;
        record.nLookOn = 1;
        SetFieldText(record.szUserName, name);
        AddWatcher(record);
        lines.clear();
    }
    void Dispatch(DWORD dwId, const std::string& body)
    {
        GetNotify()->DispatchNotify(dwId, reinterpret_cast<const BYTE*>(body.data()), static_cast<int>(body.size()));
    }
    // Notification 229500 carrying a card-layer notice.
    void Relay(int nInnerId, const std::string& inner)
    {
        RelayHead head{};
        head.nInnerID = nInnerId;
        head.nInnerLength = static_cast<int32_t>(inner.size());
        Dispatch(NOTIFY_RELAYED, std::string(reinterpret_cast<const char*>(&head), sizeof head) + inner);
    }

    RecordingConnection connection;
    std::vector<std::string> lines;
    BOOL bLookOn = FALSE;
    BOOL bRoomBit3 = FALSE;
    BOOL bMatch = FALSE;
    int nChair = 0;
    int nUserID = 1000;
};

template <typename T> std::string Bytes(const T& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

inline std::string Words(std::initializer_list<int32_t> words)
{
    std::string out;
    for (int32_t w : words)
        out += Bytes(w);
    return out;
}

// n cards of the chair in its hand, hidden (no id, face down), from sprite nFirst on.
inline void GiveHiddenHand(CVkBrGameView& view, int nChair, int n, int nFirst = 0)
{
    for (int i = nFirst; i < nFirst + n; ++i) {
        CCardSprite* pCard = view.GetCardSprite(i);
        pCard->m_nChair = nChair;
        pCard->m_nState = CARD_STATE_HAND;
        pCard->m_nCardID = -1;
        pCard->m_bFaceUp = FALSE;
    }
}

// Engine time passes in small steps, the UI thread's messages handled between them.
inline void Pass(DWORD ms)
{
    for (DWORD t = 0; t < ms; t += 10) {
        EngineUiClock().Advance(10);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
}

class NoticeFixture : public AppFixture {
protected:
    // Runs body on the UI thread with the main window made on a 1000 x 700 table and five
    // seated players "甲".."戊" (user ids 1000..1004).
    void WithTable(const std::function<void(NoticeApp&, CVkBrGameView&)>& body)
    {
        EXPECT_EQ(0, RunEngineUi([&] {
                      qrwtest::ScopedProgramFolder program(QRW_BIN_DIR);
                      NoticeApp app;
                      app.SetReplayMode(TRUE);
                      ASSERT_TRUE(app.CreateMainFrame());
                      auto* view = dynamic_cast<CVkBrGameView*>(app.GetGameView());
                      ASSERT_NE(view, nullptr);
                      view->SetRect(RECT{0, 0, 1000, 700});
                      const char* kNames[] = {"甲", "乙", "丙", "丁", "戊"};
                      for (int c = 0; c < VKBR_CHAIRS; ++c)
                          app.Seat(c, kNames[c]);
                      app.SetTableChairs(VKBR_CHAIRS);
                      view->OnCardsReset();
                      body(app, *view);
                      DestroyWindow(app.Hwnd());
                  }));
    }
};

} // namespace noticetest
