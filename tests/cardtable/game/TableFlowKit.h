#pragma once
// The game's table driven as the server drives it: notifications go through the
// application's own sink, the requests the table sends are kept byte for byte, the chat
// lines are kept as written, and the engine's clock is moved by the test.

#include <cstring>
#include <string>
#include <vector>

#include "cardtable/game/VkBrConnection.h"
#include "cardtable/protocol/GameRecords.h"
#include "tests/cardtable/game/TableTestKit.h"

namespace flowtest {

struct Sent {
    DWORD dwId;
    std::string body;
};

// The game's connection, never connected: every request is kept and answered with the code
// the test sets (success unless it says otherwise), or not at all when bDelivered is FALSE.
class CapturingConnection : public CVkBrConnection {
public:
    CapturingConnection() : CVkBrConnection(nullptr, 0, 0, 0) {}
    BOOL ProcessRequest(std::string&, DWORD dwRequestId, DWORD* pnLength, void* pBody, DWORD* pdwReplyCode,
                        BYTE** ppReply, int) override
    {
        sent.push_back({dwRequestId, std::string(static_cast<const char*>(pBody), pnLength ? *pnLength : 0)});
        if (pdwReplyCode)
            *pdwReplyCode = dwReplyCode;
        if (ppReply)
            *ppReply = nullptr;
        return bDelivered;
    }
    // The requests of that id, relayed ones (229510) by their inner id with the head cut off.
    std::vector<std::string> Of(DWORD dwId) const
    {
        std::vector<std::string> bodies;
        for (const Sent& s : sent) {
            if (s.dwId == dwId)
                bodies.push_back(s.body);
            int32_t nInner = 0;
            if (s.dwId == 229510 && s.body.size() >= sizeof(RelayHead)) {
                std::memcpy(&nInner, s.body.data() + 8, 4);
                if (static_cast<DWORD>(nInner) == dwId)
                    bodies.push_back(s.body.substr(sizeof(RelayHead)));
            }
        }
        return bodies;
    }
    std::vector<Sent> sent;
    DWORD dwReplyCode = 10;
    BOOL bDelivered = TRUE;
};

class FlowApp : public tabletest::TableApp {
public:
    FlowApp() { connection.SetHost(this); }
    CGameConnection* GetConnection() override { return &connection; }
    void AddChatText(LPCSTR lpszMarkup) override { chat.push_back(lpszMarkup ? lpszMarkup : ""); }
    BOOL IsMatch() override { return bMatch || CVkBrApp::IsMatch(); }

    BOOL bMatch = FALSE;

    CapturingConnection connection;
    std::vector<std::string> chat;
};

template <typename T> void Notify(CGameApp& app, DWORD dwId, const T& record)
{
    app.GetNotify()->DispatchNotify(dwId, reinterpret_cast<const BYTE*>(&record), static_cast<int>(sizeof record));
}

inline int32_t WordOf(const std::string& body, size_t nWord)
{
    int32_t n = 0;
    if (body.size() >= (nWord + 1) * 4)
        std::memcpy(&n, body.data() + nWord * 4, 4);
    return n;
}

// Moves the engine's clock on in 1 ms steps, handling the messages at each step.
void Advance(DWORD ms);

constexpr DWORD STATUS_THROWING = 0x101;

inline TableInfo& Table(FlowApp& app) { return *app.GetVkBrGameData().GetTableInfo(); }

inline ObjectEvent Event(CVkBrGameView& view, DWORD dwId) { return ObjectEvent{view.GetId(), dwId, 0, 0}; }

// The own chair's hand of these ids, the other chairs' sprites back in the pile.
void SetOwnHand(CVkBrGameView& view, int nChair, const std::vector<int32_t>& ids);

// The own turn of the throwing phase after a throw of `last` by `nThrower` (-1: the own
// chair leads), the own chair a farmer.
void OwnTurnAfter(FlowApp& app, CVkBrGameView& view, int nThrower, const std::vector<int32_t>& last);

class FlowFixture : public tabletest::TableFixture {
protected:
    // Runs body on the UI thread with the main window made, out of replay mode.
    void WithFlow(const std::function<void(FlowApp&, CVkBrGameView&)>& body);
};

} // namespace flowtest
