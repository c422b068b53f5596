// Who plays each chair (client, robot or the server as trustee), the relayed requests of the
// clients, chat and voice phrases, drops and the watchers' see-cards requests.
#include "standins/gameserver/TableRound.h"

#include "cardtable/protocol/CardLayerIds.h"
#include "framework/protocol/ReplyCodes.h"
#include "framework/protocol/RequestBodies.h"
#include "framework/protocol/RequestIds.h"

#include <cstdio>
#include <cstring>

namespace {

template <class T> bool ReadInner(const uint8_t* pInner, int32_t nInner, T& out)
{
    if (nInner < static_cast<int32_t>(sizeof(T)))
        return false;
    std::memcpy(&out, pInner, sizeof(T));
    return true;
}

} // namespace

bool CTableRound::HasClient(int32_t chair) const
{
    for (const RoundPeer& peer : m_link.Peers())
        if (!peer.bWatcher && peer.nChair == chair)
            return true;
    return false;
}

bool CTableRound::ServerPlays(int32_t chair) const { return m_room.seats[chair].bRobot || !HasClient(chair); }

void CTableRound::DrawThinkTime()
{
    std::uniform_int_distribution<int32_t> think(m_settings.nThinkMinMs, m_settings.nThinkMaxMs);
    m_nThinkMs = static_cast<uint64_t>(think(m_thinkRandom));
}

void CTableRound::SetAway(int32_t chair, bool bAway)
{
    if (m_bAway[chair] == bAway)
        return;
    m_bAway[chair] = bAway;
    Log("trustee chair=%d on=%d", chair, bAway ? 1 : 0);
    // Every client hears it, the chair's own too, whose trustee display follows the server's.
    SendRelayed(bAway ? CARD_NOTE_TRUSTEE : CARD_NOTE_TRUSTEE_OFF, chair, false);
}

void CTableRound::ClientActs(int32_t chair) { SetAway(chair, false); }

const char* CTableRound::PlayedBy(int32_t chair, bool bRequest) const
{
    if (bRequest)
        return "client";
    return m_room.seats[chair].bRobot ? "robot" : "trustee";
}

void CTableRound::SendRelayed(uint32_t nInnerId, int32_t chair, bool bOthersOnly)
{
    struct {
        RelayHead head;
        int32_t nChair;
    } body{{m_room.nRoomID, m_room.seats[chair].nUserID, static_cast<int32_t>(nInnerId), 0, 4}, chair};
    static_assert(sizeof body == sizeof(RelayHead) + 4);
    for (const RoundPeer& peer : m_link.Peers())
        if (!bOthersOnly || peer.bWatcher || peer.nChair != chair)
            m_link.Notify(peer.nConn, NOTIFY_RELAYED, &body, sizeof body);
}

void CTableRound::OnDropped(const RoundPeer& peer, bool bConsent)
{
    if (peer.bWatcher)
        return;
    if (!IsRunning()) {
        if (!m_room.seats[peer.nChair].bRobot)
            m_bReady[peer.nChair] = false;
        return;
    }
    if (m_settings.bLeaveEndsRound)
        return EndByLeave(peer, !bConsent);
    // The chair plays on by the server; its player may come back.
    m_bAway[peer.nChair] = true;
    const PlayerOfflineNotice notice{peer.nUserID};
    Log("dropped chair=%d", peer.nChair);
    NotifyAll(NOTIFY_PLAYER_OFFLINE, &notice, sizeof notice);
}

void CTableRound::Relay(const RoundPeer& from, const uint8_t* pBody, uint32_t nLength, const Answer& answer)
{
    RelayHead head{};
    if (!pBody || nLength < sizeof head)
        return answer(CODE_BAD_REQUEST);
    std::memcpy(&head, pBody, sizeof head);
    if (head.nInnerLength < 0 || static_cast<uint32_t>(head.nInnerLength) > nLength - sizeof head)
        return answer(CODE_BAD_REQUEST);
    if (head.nUserID != from.nUserID || head.nRoomID != m_room.nRoomID || from.bWatcher)
        return answer(CODE_NOT_AUTHENTICATED);
    // The game's own requests travel inside the relay: the log names them for the tests.
    Log("relayed id=%d chair=%d size=%d", head.nInnerID, from.nChair, head.nInnerLength);
    const uint8_t* pInner = pBody + sizeof head;
    const int32_t nInner = head.nInnerLength;
    CallRecord call{};
    OpenPlayRecord open{};
    switch (static_cast<uint32_t>(head.nInnerID)) {
    case GR_BUY_THREE:
        answer(REPLY_OK);
        return Ack(from, PH_BUY_ASK);
    case GR_BUY_THREE_DONE:
        answer(REPLY_OK);
        return Ack(from, PH_BUY_SHOW);
    case GR_TRIBUTE:
    case GR_TRIBUTE_NOTICE:
        answer(REPLY_OK);
        return Ack(from, PH_TRIBUTE);
    case GR_CALL_PASS:
        if (!ReadInner(pInner, nInner, call))
            return answer(CODE_BAD_REQUEST);
        return OnCallRequest(from, call, answer);
    case GR_OPEN_PLAY:
        if (!ReadInner(pInner, nInner, open))
            return answer(CODE_BAD_REQUEST);
        return OnOpenRequest(from, open, answer);
    case GR_VOICE_PHRASE:
        return Voice(from, pInner, static_cast<uint32_t>(nInner), answer);
    case CARD_NOTE_TABLE_SHOWN:
        answer(REPLY_OK);
        if (m_bAway[from.nChair]) {
            SendRelayed(CARD_NOTE_BACK, from.nChair, true);
            SetAway(from.nChair, false);
        }
        return;
    case CARD_NOTE_27:
    case CARD_NOTE_31:
        Log("relayed id=%d ignored chair=%d", head.nInnerID, from.nChair);
        return answer(REPLY_OK);
    default:
        return answer(CODE_UNSUPPORTED);
    }
}

void CTableRound::Voice(const RoundPeer& from, const uint8_t* pInner, uint32_t nInner, const Answer& answer)
{
    VoiceRecord voice{};
    if (!ReadInner(pInner, static_cast<int32_t>(nInner), voice) || voice.nPhrase < 0 || voice.nPhrase >= VOICE_PHRASES)
        return answer(CODE_BAD_REQUEST);
    answer(REPLY_OK);
    const VoiceRecord out{from.nChair, voice.nPhrase};
    NotifyAll(GR_VOICE_PHRASE, &out, sizeof out);
}

void CTableRound::Chat(const RoundPeer& from, const char* pszText)
{
    PlayerStatusNotice notice{};
    notice.nUserID = from.nUserID;
    notice.nChairNO = from.nChair;
    notice.nKind = PLAYER_STATUS_CHAT;
    std::snprintf(notice.szText, sizeof notice.szText, "%s\r\n", pszText);
    NotifyAll(NOTIFY_PLAYER_STATUS, &notice, sizeof notice);
}

void CTableRound::SeeCardsAsked(const RoundPeer& from, const Answer& answer)
{
    if (!from.bWatcher)
        return answer(CODE_NOT_AUTHENTICATED);
    answer(REPLY_OK);
    m_seeAsks.insert(from.nUserID);
    const SeeCardsAsk ask{from.nUserID, m_room.nRoomID, m_room.nTableNO, from.nChair, {}};
    NotifyChair(from.nChair, NOTIFY_SEE_CARDS_ASKED, &ask, sizeof ask);
}

void CTableRound::SeeCardsAnswered(const RoundPeer& from, const uint8_t* pBody, uint32_t nLength, const Answer& answer)
{
    SeeCardsAnswerBody body{};
    if (from.bWatcher)
        return answer(CODE_NOT_AUTHENTICATED);
    if (!pBody || nLength < sizeof body)
        return answer(CODE_BAD_REQUEST);
    std::memcpy(&body, pBody, sizeof body);
    uint32_t nWatcherConn = 0;
    for (const RoundPeer& peer : m_link.Peers())
        if (peer.bWatcher && peer.nUserID == body.nWatcherID && peer.nChair == from.nChair)
            nWatcherConn = peer.nConn;
    if (!nWatcherConn || !m_seeAsks.erase(body.nWatcherID))
        return answer(CODE_BAD_REQUEST);
    answer(REPLY_OK);
    const SeeCardsAnswer notice{
        from.nUserID, m_room.nRoomID, m_room.nTableNO, from.nChair, body.nWatcherID, body.bAllow ? 1 : 0, {}};
    NotifyAll(NOTIFY_SEE_CARDS_ANSWERED, &notice, sizeof notice, from.nConn);
    if (!notice.bAllow)
        return;
    WatchedCardsNotice cards{};
    cards.nUserID = from.nUserID;
    cards.nChairNO = from.nChair;
    FillMinusOne(cards.nCards, UNITE_CARD_MAX);
    cards.nCount = IsRunning() ? m_table.GetHandCards(from.nChair, cards.nCards) : 0;
    m_link.Notify(nWatcherConn, NOTIFY_WATCHED_CARDS, &cards, sizeof cards);
}

void CTableRound::NotifyChair(int32_t chair, uint32_t nId, const void* pBody, uint32_t nLength)
{
    for (const RoundPeer& peer : m_link.Peers())
        if (!peer.bWatcher && peer.nChair == chair)
            m_link.Notify(peer.nConn, nId, pBody, nLength);
}
