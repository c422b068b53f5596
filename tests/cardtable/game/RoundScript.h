#pragma once
// A round of the game driven by the server's notifications through the application's real
// routing, on the game's table in the headless main window: the requests the client sends
// are kept (none leaves), the chat lines are kept, and the engine clock moves only when the
// script runs it.

#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "cardtable/cardgame/CardSprite.h"
#include "cardtable/game/VkBrConnection.h"
#include "cardtable/protocol/CardLayerIds.h"
#include "framework/protocol/TextField.h"
#include "framework/scene/GameData.h"
#include "tests/cardtable/game/TableTestKit.h"

namespace roundtest {

struct SentRequest {
    DWORD dwId; // the inner id of a relayed request
    bool bRelayed;
    std::string body; // the inner body of a relayed request
};

// Keeps every request as it was handed on and answers it with success.
class KeepingConnection : public CVkBrConnection {
public:
    KeepingConnection() : CVkBrConnection(nullptr, 0, 0, 0) {}
    BOOL ProcessRequest(std::string&, DWORD dwRequestId, DWORD* pnLength, void* pBody, DWORD* pdwReplyCode,
                        BYTE** ppReply, int) override
    {
        const std::string bytes(static_cast<const char*>(pBody), *pnLength);
        if (dwRequestId == REQ_GAME_RELAY && bytes.size() >= sizeof(RelayHead)) {
            RelayHead head{};
            std::memcpy(&head, bytes.data(), sizeof head);
            sent.push_back({static_cast<DWORD>(head.nInnerID), true, bytes.substr(sizeof head)});
        } else {
            sent.push_back({dwRequestId, false, bytes});
        }
        if (pdwReplyCode)
            *pdwReplyCode = 10;
        if (ppReply)
            *ppReply = nullptr;
        return TRUE;
    }
    std::vector<SentRequest> sent;
};

class RoundApp : public tabletest::TableApp {
public:
    RoundApp() { connection.SetHost(this); }
    CGameConnection* GetConnection() override { return &connection; }
    void AddChatText(LPCSTR lpszMarkup) override { chat.push_back(lpszMarkup); }

    KeepingConnection connection;
    std::vector<std::string> chat;
};

template <typename T> std::string Bytes(const T& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

class RoundFixture : public AppFixture {
protected:
    // Runs body on the UI thread with the table made and five named players seated, in an
    // application of that kind (a RoundApp or one made from it).
    template <typename App = RoundApp>
    void WithRound(const std::function<void(std::type_identity_t<App>&, CVkBrGameView&)>& body)
    {
        EXPECT_EQ(0, RunEngineUi([&] {
                      qrwtest::ScopedProgramFolder program(QRW_BIN_DIR);
                      App app;
                      app.SetReplayMode(TRUE);
                      ASSERT_TRUE(app.CreateMainFrame());
                      for (int c = 0; c < 5; ++c) {
                          PlayerRecord* pPlayer = app.GetPlayer(c);
                          pPlayer->nUserID = 100 + c;
                          pPlayer->nChairNO = c;
                          SetFieldText(pPlayer->szUserName, "p" + std::to_string(c));
                      }
                      auto* view = dynamic_cast<CVkBrGameView*>(app.GetGameView());
                      ASSERT_NE(view, nullptr);
                      body(app, *view);
                      DestroyWindow(app.Hwnd());
                  }));
    }

    template <typename T> static void Notify(RoundApp& app, DWORD dwId, const T& record)
    {
        app.GetNotify()->DispatchNotify(dwId, reinterpret_cast<const BYTE*>(&record), sizeof record);
    }

    // Moves the engine clock on in 5 ms steps, handling what falls due.
    static void Run(DWORD ms)
    {
        for (DWORD t = 0; t < ms; t += 5) {
            EngineUiClock().Advance(5);
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    }

    // Runs until the predicate holds, at most maxMs of engine time; whether it held.
    static bool RunUntil(const std::function<bool()>& done, DWORD maxMs)
    {
        for (DWORD t = 0; t < maxMs; t += 5) {
            if (done())
                return true;
            Run(5);
        }
        return done();
    }

    // The own hand's card ids, sorted.
    static std::vector<int> OwnHand(CVkBrGameView& view)
    {
        int32_t ids[CARD_SPRITE_COUNT];
        const int n = view.GetOwnHandCards(ids);
        std::vector<int> hand(ids, ids + n);
        std::sort(hand.begin(), hand.end());
        return hand;
    }
};

} // namespace roundtest
