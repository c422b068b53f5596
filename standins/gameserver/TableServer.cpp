/*
 * Serves the clients of one table and keeps a session for each connection that has entered: its
 * user, his chair and whether he watches. Handle first limits the rate of some requests, then
 * takes version, enter and leave requests, passes the round's own requests to the round and checks
 * the others against the session before it answers them. The server is also the link of the round,
 * which finds its peers and sends its notices through it. Ticks retry the stores and then drive
 * the round, the match and the robots' answers, and NextDeadline gives the earliest time one of
 * these needs.
 */
#include "standins/gameserver/TableServer.h"

#include "cardtable/protocol/CardLayerIds.h"
#include "framework/protocol/ReplyBodies.h"
#include "framework/protocol/ReplyCodes.h"
#include "framework/protocol/RequestIds.h"
#include "framework/protocol/SeatNotices.h"
#include "framework/protocol/SilverRecords.h"
#include "framework/protocol/TableNotices.h"
#include "framework/protocol/TextField.h"
#include "net/HallHelpers.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The enter replies' game data: the card table's buffer; word 14 the idle-kick seconds.
constexpr uint32_t kGameDataSize = sizeof(VkBrGameResult);
// Words are four bytes long, so this one starts at byte 56 of the buffer.
constexpr int kIdleKickWord = 14;
constexpr uint32_t kIdleKickConfigs = 0x40 | 0x80;
// Its words 5 to 12 are the chairs' status words; bit 0x2 a chair that pressed start.
constexpr int kChairStatusWord = 5;
constexpr uint8_t kReadyBit = 0x2;

// The callers take false for a body that is too short, and must not use the output then.
template <class T> bool Take(const uint8_t* pBody, uint32_t nLength, T& out) { return ReadReply(pBody, nLength, out); }

} // namespace

// The callbacks given to the match and the round hold this object, and the match's start callback
// reaches into m_round. None of them may be called before both members are built.
CTableServer::CTableServer(const RoomConfig& room, const GameServerSettings& settings, CTableStores& stores,
                           IServerLink& link, Clock clock, Logger log)
    : m_room(room), m_settings(settings), m_stores(stores), m_link(link), m_clock(std::move(clock)),
      m_log(std::move(log)), m_lock(5, settings.WrongAnswerWindowSeconds(), settings.LockSeconds()),
      m_leaves(settings.nThinkMinMs, settings.nThinkMaxMs),
      m_match(
          room, settings.bFast, *this, [this] { return m_clock(); }, [this] { return m_round.StartMatchRound(); }),
      m_round(room, settings, *this, [this] { return m_clock(); })
{
    // Set before any request or tick can start a round, so no end goes unnoticed.
    m_round.SetRoundOver([this](const GameResult* pResult) { RoundOver(pResult); });
    ResetTableInfo(&m_tableInfo);
    SeedStandings();
}

void CTableServer::OnTick(uint64_t nNowMs)
{
    // The stores come first, so a round held back for them can start in the same tick once they
    // are written.
    RetryStores(nNowMs);
    m_round.OnTick(nNowMs);
    // A match goes on once its last round is written.
    if (!m_stores.Unsaved())
        m_match.OnTick(nNowMs);
    AnswerForRobots(nNowMs);
}

uint64_t CTableServer::NextDeadline() const
{
    // Questions about leaving count only while a round runs. UINT64_MAX means that nothing is due.
    const uint64_t nLeaves = IsRunning() ? m_leaves.NextDue() : UINT64_MAX;
    // OnTick skips the match while something is unsaved, so its deadline is left out here too; it
    // would wake the server for nothing. The time of the next retry takes its place.
    if (m_stores.Unsaved())
        return std::min({m_nRetryAtMs, m_round.NextDeadline(), nLeaves});
    return std::min({m_round.NextDeadline(), m_match.NextDeadline(), nLeaves});
}

void CTableServer::Handle(uint32_t nConn, const NetMsgHeader& header, uint32_t nId, const uint8_t* pBody,
                          uint32_t nLength)
{
    // This comes before the log line and the reply, so a request over the limit gets neither.
    if (!Admitted(nConn, nId))
        return;
    // Pointer and length are made to agree: a body is either there with its length, or null with
    // length 0.
    const Request r{nConn, header, nId, nLength ? pBody : nullptr, pBody ? nLength : 0};
    Log("request id=%u conn=%u chair=%s size=%u", nId, nConn, ChairText(nConn).c_str(), r.nLength);
    const auto found = m_sessions.find(nConn);
    // Null until the connection has entered. The requests in the first switch deal with that
    // themselves.
    Session* pSession = found == m_sessions.end() ? nullptr : &found->second;
    switch (nId) {
    case REQ_CHECK_VERSION: {
        VersionReply reply{};
        reply.nMajor = m_settings.nMajor;
        reply.nMinor = m_settings.nMinor;
        return Reply(r, REPLY_OK, &reply, sizeof reply);
    }
    case REQ_ENTER_GAME:
    case REQ_MATCH_LOGIN:
        return Enter(r, pSession);
    case REQ_QUIT_TABLE: {
        LeaveBody body{};
        if (!Take(r.pBody, r.nLength, body))
            return Refuse(r, CODE_BAD_REQUEST, "short body");
        if (pSession && (body.bOtherUser || body.nUserId != pSession->pUser->nUserID))
            return Refuse(r, CODE_NOT_AUTHENTICATED, "a leave for another user");
        // An accepted quit gets no reply, and one without a session passes without effect.
        if (pSession)
            Leave(nConn, false, "quit");
        return;
    }
    case REQ_LEAVE_GAME:
        return LeaveGame(r);
    default:
        break;
    }
    if (!pSession)
        return Refuse(r, CODE_NOT_AUTHENTICATED, "no session");
    Session& s = *pSession;
    // User and chair come from the session, not from the body. The answer callback holds r by
    // reference, so the round has to call it before Handle returns.
    if (CTableRound::IsRoundRequest(nId))
        return m_round.Handle(PeerOf(nConn, s), nId, r.pBody, r.nLength, [this, &r](uint32_t nCode) {
            if (nCode == REPLY_OK)
                Reply(r, nCode);
            else
                Refuse(r, nCode, "refused by the round");
        });
    // Every head-led body must name the session's own user and chair.
    RequestHead head{};
    // A new request whose body starts with a RequestHead belongs in this list, or its user and
    // chair go unchecked.
    const bool bHeadLed = nId == REQ_QUERY_PLAYING || nId == REQ_TABLE_INFO || nId == REQ_START_WITH_SILVER_CHECK ||
                          nId == REQ_AUTO_START || nId == REQ_CHANGE_TABLE || nId == REQ_CHAT ||
                          nId == REQ_CHAT_201210 || nId == REQ_CALL_PLAYER || nId == REQ_LEAVE_WITH_REASON ||
                          nId == REQ_ANSWER_LEAVE;
    if (bHeadLed) {
        if (!Take(r.pBody, r.nLength, head))
            return Refuse(r, CODE_BAD_REQUEST, "short body");
        if (head.nUserId != s.pUser->nUserID || head.nChairNo != s.nChair)
            return Refuse(r, CODE_NOT_AUTHENTICATED, "not the session's user or chair");
    }
    // True means that the request was dealt with there, so the switch below must not answer it
    // again.
    if (HandleSilver(r, s))
        return;
    switch (nId) {
    case REQ_QUERY_PLAYING: {
        // The others let him go: no game holds him, so his client leaves at once.
        const bool bHeld = IsRunning() && !m_leaves.IsConsented(s.pUser->nUserID);
        const ReplyValue options{static_cast<int32_t>(m_room.dwOptions)};
        return Reply(r, bHeld ? REPLY_GAME_RUNNING : REPLY_OK, &options, sizeof options);
    }
    case REQ_TABLE_INFO: {
        const TableInfo info = MaskedTableInfo(s);
        return Reply(r, REPLY_OK, &info, sizeof info);
    }
    case REQ_START_WITH_SILVER_CHECK:
    case REQ_AUTO_START:
        return SilverCheck(r, s);
    case REQ_CHANGE_TABLE:
        return Reply(r, REPLY_CHANGE_TOO_OFTEN);
    case REQ_CHAT:
    case REQ_CHAT_201210:
        return Chat(r, s);
    case REQ_CALL_PLAYER:
        return CallPlayer(r, s);
    case REQ_LEAVE_WITH_REASON:
        return LeaveWithReason(r, s);
    case REQ_ANSWER_LEAVE:
        return AnswerLeave(r, s);
    case REQ_USER_DETAIL:
    case REQ_MATCH_BEGIN:
    case REQ_MATCH_SIGN_UP:
    case REQ_MATCH_GIVE_UP:
        // In a room without a match these fall through and are only acknowledged, like the
        // requests below them.
        if (m_room.bMatch)
            return MatchRequest(r);
        [[fallthrough]];
    case REQ_ELIMINATION_START:
    case REQ_NOTIFY_FAILURE:
    case REQ_RESPONSE_TIMES:
    case REQ_VALUE_201180:
    case REQ_NAMED_214102:
    case REQ_NAMED_214104:
    case REQ_TASK_AWARD:
        Log("accepted id=%u conn=%u", nId, nConn);
        // Reply would also hold the answer back, but it would log that none was wanted; the check
        // here spares that line.
        if (header.dwWantReply)
            Reply(r, REPLY_OK);
        return;
    default:
        return Refuse(r, CODE_UNSUPPORTED, "unknown request");
    }
}

// Only chat and the wish to see cards are limited, each by its own count. The first refusal of a
// run is logged and the others are not, so a flood of requests does not fill the log.
bool CTableServer::Admitted(uint32_t nConn, uint32_t nId)
{
    const bool bChat = nId == REQ_CHAT || nId == REQ_CHAT_201210;
    if (!bChat && nId != REQ_SEE_CARDS)
        return true;
    // The entry is made at the first such request, even without a session. Only OnClosed removes
    // it, so leaving and entering again on the same connection does not reset the limit.
    Rates& rates = m_rates[nConn];
    const CRequestRate::Verdict verdict = (bChat ? rates.chat : rates.seeCards).Take(m_clock());
    if (verdict == CRequestRate::RR_FIRST_REFUSED)
        Log("dropped id=%u conn=%u why=too many asks, until the rate allows again", nId, nConn);
    return verdict == CRequestRate::RR_TAKEN;
}

// Serves both ways in: all checks are done before any session changes, then the user's other
// connection is replaced, the newcomer is answered and at last the table is told.
void CTableServer::Enter(const Request& r, const Session* pOld)
{
    EnterHead enter{};
    LoginHead login{};
    int32_t nUserID = 0, nChair = 0, bLookOn = 0;
    // The two bodies carry the same three values in different layouts; from here on only the
    // values count.
    if (r.nId == REQ_ENTER_GAME) {
        if (!Take(r.pBody, r.nLength, enter))
            return Refuse(r, CODE_BAD_REQUEST, "short body");
        nUserID = enter.nUserId, nChair = enter.nChairNo, bLookOn = enter.bLookOn;
    } else {
        if (!Take(r.pBody, r.nLength, login))
            return Refuse(r, CODE_BAD_REQUEST, "short body");
        nUserID = login.nUserId, nChair = login.nChairNo, bLookOn = login.bLookOn;
    }
    const RoomUser* pUser = m_room.FindUser(nUserID);
    // Robots are users of the room too, but the server plays them, so no connection may take their
    // place.
    if (!pUser || pUser->bRobot)
        return Refuse(r, CODE_NOT_AUTHENTICATED, "not a user of the room");
    // A user whose chair is held by someone else watches that chair. If seat 2 belongs to user 7,
    // user 9 with chair 2 is a watcher and must send chair 2 and the watching flag.
    const bool bWatcher = m_room.seats[pUser->nChair].nUserID != nUserID;
    if ((bLookOn != 0) != bWatcher || nChair != pUser->nChair)
        return Refuse(r, CODE_NOT_AUTHENTICATED, "not the user's chair or watching flag");
    // The same user may enter again on his connection; this refreshes his session.
    if (pOld && pOld->pUser != pUser)
        return Refuse(r, CODE_NOT_AUTHENTICATED, "the connection has a session of another user");
    // The user's older connection gives way to this one, without a leave.
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (it->second.pUser == pUser && it->first != r.nConn) {
            Log("replaced uid=%d conn=%u by conn=%u", nUserID, it->first, r.nConn);
            const uint32_t nOld = it->first;
            // The session goes before the connection is dropped. When the closing is reported
            // later, Leave finds no session and returns, so the player gets no exit notice and the
            // round does not hear of a drop.
            it = m_sessions.erase(it);
            m_link.Drop(nOld);
        } else {
            ++it;
        }
    }
    Session& s = m_sessions[r.nConn];
    // A session just made by the map has no user yet. Entering again finds one, and is answered
    // without telling the table a second time.
    const bool bNew = s.pUser == nullptr;
    s.pUser = pUser;
    s.nChair = pUser->nChair;
    s.bWatcher = bWatcher;
    Log("entered uid=%d conn=%u chair=%d watcher=%d", nUserID, r.nConn, s.nChair, bWatcher ? 1 : 0);
    if (r.nId == REQ_MATCH_LOGIN) {
        std::vector<uint8_t> body;
        const uint32_t nCode = m_match.Login(*pUser, body);
        Reply(r, nCode, body.empty() ? nullptr : body.data(), static_cast<uint32_t>(body.size()));
    } else if (IsRunning()) {
        // With a round running the client gets the table as his chair may see it, so that he can
        // take up the game; otherwise he gets the buffer below.
        const TableInfo info = MaskedTableInfo(s);
        Reply(r, REPLY_ENTER_PLAYING, &info, sizeof info);
    } else {
        std::vector<uint8_t> data(kGameDataSize, 0);
        // Both bits must be set. The other words stay zero unless a chair is ready.
        if ((m_room.dwConfigs & kIdleKickConfigs) == kIdleKickConfigs)
            std::memcpy(data.data() + 4 * kIdleKickWord, &m_settings.nIdleKickSeconds, 4);
        // For chair 2 the byte is 4 * (5 + 2) = 28, the low byte of its status word in
        // little-endian order. The bit is added with an or, so other bits of the word are kept.
        for (int32_t c = 0; c < ROOM_SEATS; ++c)
            if (m_round.IsReady(c))
                data[4 * (kChairStatusWord + c)] |= kReadyBit;
        Reply(r, REPLY_ENTER_IDLE, data.data(), kGameDataSize);
    }
    if (!bNew || bWatcher)
        return;
    const PlayerInfo info = MakePlayerInfo(s);
    // The newcomer is left out of this notice since he has had his reply, but the scores that
    // follow go to him as well.
    NotifyTable(NOTIFY_PLAYER_ENTER, &info, sizeof info, r.nConn);
    SendScores();
}

void CTableServer::Leave(uint32_t nConn, bool bConsent, const char* pszWhy)
{
    const auto it = m_sessions.find(nConn);
    if (it == m_sessions.end())
        return;
    // Erasing destroys the session, so a copy serves the rest. It is erased first so that neither
    // the round nor the notices below still count this connection among the peers.
    const Session s = it->second;
    m_sessions.erase(it);
    // The call stands first in the condition because it must run even when bConsent is already
    // true; the other way round it would be skipped.
    bConsent = m_leaves.Leave(s.pUser->nUserID) || bConsent;
    m_round.OnDropped(PeerOf(nConn, s), bConsent);
    Log("left uid=%d conn=%u chair=%d watcher=%d why=%s", s.pUser->nUserID, nConn, s.nChair, s.bWatcher ? 1 : 0,
        pszWhy);
    // A watcher holds no seat, so the others get a notice with his user only and no chair to
    // clear.
    if (s.bWatcher) {
        WatcherLeaveNotice notice{};
        notice.nUserID = s.pUser->nUserID;
        return NotifyTable(NOTIFY_WATCHER_LEAVE, &notice, sizeof notice, 0);
    }
    PlayerExitNotice notice{};
    notice.nUserID = s.pUser->nUserID;
    notice.nChairNO = s.nChair;
    notice.nTableNO = m_room.nTableNO;
    notice.bConsent = bConsent;
    NotifyTable(NOTIFY_PLAYER_EXIT, &notice, sizeof notice, 0);
}

// Also called for a connection that never entered or has left already; Leave does nothing then.
void CTableServer::OnClosed(uint32_t nConn)
{
    m_rates.erase(nConn);
    Leave(nConn, false, "closed");
}

void CTableServer::LeaveGame(const Request& r)
{
    LeaveBody body{};
    if (!Take(r.pBody, r.nLength, body))
        return Refuse(r, CODE_BAD_REQUEST, "short body");
    const auto it = m_sessions.find(r.nConn);
    if (it == m_sessions.end())
        return Reply(r, REPLY_OK); // left already
    if (body.nUserId != it->second.pUser->nUserID || body.bOtherUser)
        return Refuse(r, CODE_NOT_AUTHENTICATED, "a leave for another user");
    // A refusal set by RefuseNextLeave works once: it is cleared before the reply, so the next
    // request goes through. The seconds are sent only with REPLY_LEAVE_WAIT.
    if (m_nRefuseLeave) {
        const uint32_t nCode = m_nRefuseLeave;
        m_nRefuseLeave = 0;
        const ReplyValue seconds{m_nRefuseSeconds};
        return nCode == REPLY_LEAVE_WAIT ? Reply(r, nCode, &seconds, sizeof seconds) : Reply(r, nCode);
    }
    // The reply goes out while the session still exists, so it comes before the notices the leave
    // causes and its log line can still name the chair.
    Reply(r, REPLY_OK);
    Leave(r.nConn, false, "leave");
}

void CTableServer::Chat(const Request& r, Session& s)
{
    ChatBody body{};
    if (!Take(r.pBody, r.nLength, body))
        return Refuse(r, CODE_BAD_REQUEST, "short body");
    // The line is built anew, so the others see the session's user and chair and not the head that
    // was sent.
    ChatBody line{};
    FillHead(line.head, s);
    CopyTextField(line.szText, sizeof line.szText, body.szText, sizeof body.szText, CHAT_TEXT_MAX);
    // A seated player's line is the card table's table message (his bubble and the chat line).
    if (!s.bWatcher)
        return m_round.Chat(PeerOf(r.nConn, s), line.szText);
    NotifyTable(NOTIFY_CHAT, &line, sizeof line, 0);
}

void CTableServer::CallPlayer(const Request& r, Session& s)
{
    CallPlayerBody body{};
    if (!Take(r.pBody, r.nLength, body))
        return Refuse(r, CODE_BAD_REQUEST, "short body");
    const RoomUser* pCalled = m_room.FindUser(body.nCalledUserId);
    // The room also knows watchers, who have a chair number but not the seat, so the seat itself
    // is compared.
    if (!pCalled || m_room.seats[pCalled->nChair].nUserID != body.nCalledUserId)
        return Refuse(r, CODE_BAD_REQUEST, "the called user is not seated");
    CallPlayerBody call{};
    FillHead(call.head, s);
    call.nCalledUserId = pCalled->nUserID;
    call.nCalledChairNo = pCalled->nChair;
    NotifyTable(NOTIFY_CALL_PLAYER, &call, sizeof call, r.nConn);
}

// A limit of 0 means no limit, and silver equal to a limit passes. With a minimum of 1000 and 800
// silver the reply is REPLY_SILVER_TOO_LOW with both numbers.
void CTableServer::SilverCheck(const Request& r, Session& s)
{
    SilverLimitRecord limit{};
    limit.nSilver = SilverOf(s);
    if (m_settings.nMinSilver && limit.nSilver < m_settings.nMinSilver) {
        limit.nLimit = m_settings.nMinSilver;
        return Reply(r, REPLY_SILVER_TOO_LOW, &limit, sizeof limit);
    }
    if (m_settings.nMaxSilver && limit.nSilver > m_settings.nMaxSilver) {
        limit.nLimit = m_settings.nMaxSilver;
        return Reply(r, REPLY_SILVER_TOO_HIGH, &limit, sizeof limit);
    }
    Reply(r, REPLY_OK);
}

void CTableServer::MatchRequest(const Request& r)
{
    // The OK tells only that the request arrived, before the match looks at it. A user detail that
    // cannot be given is therefore only logged.
    if (r.header.dwWantReply)
        Reply(r, REPLY_OK);
    switch (r.nId) {
    case REQ_MATCH_SIGN_UP:
        return m_match.SignUp(r.nConn);
    case REQ_MATCH_GIVE_UP:
        return m_match.GiveUp(r.nConn);
    case REQ_MATCH_BEGIN:
        return m_match.Begin(r.nConn);
    default: {
        UserDetailBody body{};
        if (!Take(r.pBody, r.nLength, body) || !m_match.Detail(r.nConn, body.nUserId))
            Log("refused id=%u conn=%u why=no such player", r.nId, r.nConn);
        return;
    }
    }
}

// Sends the values of the round's players, so a change made by a round or a leave shows at once.
void CTableServer::SendScores()
{
    std::vector<UserScoreEntry> entries;
    for (int32_t c = 0; c < ROOM_SEATS; ++c) {
        const CGamePlayer* pPlayer = m_round.PlayerAt(c);
        // Empty chairs are left out, so the entries do not line up with chair numbers; the client
        // has to go by the user in each entry and the count in the head.
        if (!pPlayer)
            continue;
        UserScoreEntry entry{};
        entry.nUserID = pPlayer->nUserID;
        entry.nScore = pPlayer->nScore;
        entry.nSilver = pPlayer->nDeposit;
        entry.nLevel = pPlayer->nLevel;
        TruncateDbcsString(m_room.LevelName(pPlayer->nLevel).c_str(), entry.szLevelName, LEVEL_NAME_SIZE);
        entries.push_back(entry);
    }
    std::vector<uint8_t> body(sizeof(UserScoresHead) + entries.size() * sizeof(UserScoreEntry));
    const UserScoresHead head{static_cast<int32_t>(entries.size())};
    std::memcpy(body.data(), &head, sizeof head);
    // An empty vector may return a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (!entries.empty())
        std::memcpy(body.data() + sizeof head, entries.data(), entries.size() * sizeof(UserScoreEntry));
    NotifyTable(NOTIFY_USER_SCORES, body.data(), static_cast<uint32_t>(body.size()), 0);
}

TableInfo CTableServer::MaskedTableInfo(const Session& s)
{
    // Works on a copy, so what is hidden from one peer remains in m_tableInfo for the others.
    TableInfo info = m_tableInfo;
    if (m_round.IsRunning()) {
        // The round looks only at chair and watching flag here, so connection 0 will do.
        m_round.FillTableInfo(PeerOf(0, s), info);
        return info;
    }
    // Between rounds a player sees just his own chair's cards and a watcher none. A hidden card
    // keeps its record but loses its id, rank, suit and number.
    for (CardRecord& card : info.CardRecords)
        if (s.bWatcher || card.nChairNO != s.nChair) {
            card.nCardID = -1;
            card.nRank = card.nSuit = card.nNumber = 0;
        }
    if (s.bWatcher)
        for (int32_t& id : info.Start.nDealtCards)
            id = -1;
    return info;
}

// Draws on three sources: name and looks from the room, silver, level and score from the round's
// player, and the counts of games from the stores. A watcher gets the room's values throughout,
// except that his silver is 0.
PlayerInfo CTableServer::MakePlayerInfo(const Session& s) const
{
    const RoomUser& u = *s.pUser;
    PlayerInfo info{};
    info.nUserID = u.nUserID;
    info.dwFlags = u.dwFlags;
    info.nStatus = u.nStatus;
    info.nTableNO = m_room.nTableNO;
    info.nChairNO = s.nChair;
    info.nNetSpeed = u.nNetSpeed;
    info.nCharacterID = u.nCharacter;
    CopyTextField(info.szUserName, sizeof info.szUserName, u.strName.c_str(), u.strName.size(), u.strName.size());
    CopyTextField(info.szNickName, sizeof info.szNickName, u.strNick.c_str(), u.strNick.size(), u.strNick.size());
    const CGamePlayer* pPlayer = s.bWatcher ? nullptr : m_round.PlayerAt(s.nChair);
    info.nSilver = SilverOf(s);
    info.nLevel = pPlayer ? pPlayer->nLevel : u.nLevel;
    info.nScore = pPlayer ? pPlayer->nScore : u.nScore;
    info.nBreakOff = u.nBreakOff;
    // A seated player's counts are his standing's, as the lobby tells them.
    const UserStanding* pStanding = s.bWatcher ? nullptr : m_stores.Standings().Find(u.nUserID);
    info.nWins = pStanding ? pStanding->nWins : u.nWins;
    info.nLosses = pStanding ? pStanding->nLosses : u.nLosses;
    info.nDraws = pStanding ? pStanding->nDraws : u.nDraws;
    info.nBouts = pStanding ? pStanding->nBouts : u.nBouts;
    info.nOnlineSeconds = u.nOnlineSeconds;
    return info;
}

void CTableServer::FillHead(RequestHead& head, const Session& s) const
{
    head.nUserId = s.pUser->nUserID;
    head.nRoomId = m_room.nRoomID;
    head.nTableNo = m_room.nTableNO;
    head.nChairNo = s.nChair;
}

void CTableServer::SetPlaying(bool bPlaying)
{
    m_bPlaying = bPlaying;
    Log("table playing=%d", bPlaying ? 1 : 0);
}

// Holds one refusal for LeaveGame. A second call before it is used replaces the first, and code 0
// takes it back. Quitting the table does not ask for it.
void CTableServer::RefuseNextLeave(uint32_t nCode, int32_t nSeconds)
{
    m_nRefuseLeave = nCode;
    m_nRefuseSeconds = nSeconds;
    Log("next leave refused code=%u seconds=%d", nCode, nSeconds);
}

void CTableServer::RefuseNextProtectionQuery(uint32_t nCode)
{
    m_nRefuseProtection = nCode;
    Log("next protection query refused code=%u", nCode);
}

// Watchers carry the number of the chair they watch, so they are passed over. 0 means that no
// player is connected there.
uint32_t CTableServer::ConnectionOf(int32_t nChair) const
{
    for (const auto& [nConn, s] : m_sessions)
        if (s.nChair == nChair && !s.bWatcher)
            return nConn;
    return 0;
}

// The string is a container of raw bytes and may hold zeros, since its size gives the length.
// False tells the caller that no client received it.
bool CTableServer::PushToChair(int32_t nChair, uint32_t nId, const std::string& body)
{
    bool bAny = false;
    for (const auto& [nConn, s] : m_sessions)
        if (s.nChair == nChair && !s.bWatcher) {
            Notify(nConn, nId, body.data(), static_cast<uint32_t>(body.size()));
            bAny = true;
        }
    return bAny;
}

bool CTableServer::PushTableInfo(int32_t nChair)
{
    bool bAny = false;
    for (const auto& [nConn, s] : m_sessions)
        if (s.nChair == nChair && !s.bWatcher) {
            // Masked for this session, so even a pushed table shows the chair no more than it
            // could ask for.
            const TableInfo info = MaskedTableInfo(s);
            Notify(nConn, NOTIFY_TABLE_INFO, &info, sizeof info);
            bAny = true;
        }
    return bAny;
}

// The round gets a list of its own, watchers included, and so does not walk m_sessions while it
// sends.
std::vector<RoundPeer> CTableServer::Peers() const
{
    std::vector<RoundPeer> peers;
    for (const auto& [nConn, s] : m_sessions)
        peers.push_back(PeerOf(nConn, s));
    return peers;
}

PlayerInfo CTableServer::SeatInfo(int32_t chair) const
{
    if (chair < 0 || chair >= ROOM_SEATS || !m_room.seats[chair].nUserID)
        return {};
    // The seat need not be connected: a session made up for the moment lets robots and absent
    // players be described in the same way as the others.
    return MakePlayerInfo(Session{&m_room.seats[chair], chair, false});
}

// Read from the round's player, whose silver changes with play. A watcher has no such player and
// counts as 0.
int32_t CTableServer::SilverOf(const Session& s) const
{
    const CGamePlayer* pPlayer = s.bWatcher ? nullptr : m_round.PlayerAt(s.nChair);
    return pPlayer ? pPlayer->nDeposit : 0;
}

RoundPeer CTableServer::PeerOf(uint32_t nConn, const Session& s) const
{
    return RoundPeer{nConn, s.pUser->nUserID, s.nChair, s.bWatcher};
}

void CTableServer::Say(const std::string& line)
{
    if (m_log)
        m_log(line);
}

void CTableServer::Reply(const Request& r, uint32_t nCode, const void* pBody, uint32_t nLength)
{
    if (!r.header.dwWantReply) {
        Log("no reply wanted id=%u conn=%u code=%u", r.nId, r.nConn, nCode);
        return;
    }
    Log("reply id=%u conn=%u chair=%s code=%u size=%u", r.nId, r.nConn, ChairText(r.nConn).c_str(), nCode, nLength);
    m_link.Reply(r.nConn, r.header, r.nId, nCode, pBody, nLength);
}

// The reason goes to the log only; the client gets the bare code, and that only if he wants a
// reply.
void CTableServer::Refuse(const Request& r, uint32_t nCode, const char* pszWhy)
{
    Log("refused id=%u conn=%u code=%u why=%s", r.nId, r.nConn, nCode, pszWhy);
    if (r.header.dwWantReply)
        Reply(r, nCode);
}

void CTableServer::Notify(uint32_t nConn, uint32_t nId, const void* pBody, uint32_t nLength)
{
    Log("notify id=%u conn=%u chair=%s size=%u", nId, nConn, ChairText(nConn).c_str(), nLength);
    m_link.Notify(nConn, nId, pBody, nLength);
}

void CTableServer::NotifyTable(uint32_t nId, const void* pBody, uint32_t nLength, uint32_t nExcept, bool bPlayersOnly)
{
    // The loop walks m_sessions itself, so sending a notice must not add or remove sessions.
    for (const auto& [nConn, s] : m_sessions)
        if (nConn != nExcept && !(bPlayersOnly && s.bWatcher))
            Notify(nConn, nId, pBody, nLength);
}

void CTableServer::Log(const char* pszFormat, ...)
{
    // Without a logger the text is not even formatted. With one, it is cut at 511 characters.
    if (!m_log)
        return;
    char text[512];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(text, sizeof text, pszFormat, args);
    va_end(args);
    m_log(text);
}

// Gives "3" for the player of chair 3, "3w" for a watcher there and "-" for a connection that has
// not entered.
std::string CTableServer::ChairText(uint32_t nConn) const
{
    const auto it = m_sessions.find(nConn);
    if (it == m_sessions.end())
        return "-";
    return std::to_string(it->second.nChair) + (it->second.bWatcher ? "w" : "");
}
