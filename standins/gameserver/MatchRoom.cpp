/*
 * Runs a match at one table as a state machine, driven by player requests, finished rounds and
 * OnTick. After signing up and the countdown, Assign announces a round, OnTick starts it,
 * RoundOver adds up its points, and NextStep either assigns another or closes the match. Closing
 * is a queue of timed notices, the last of which ends the match. Deadlines lie in m_nBeginAtMs,
 * m_nDueMs and m_steps, and NextDeadline must report what OnTick would act on.
 */
#include "standins/gameserver/MatchRoom.h"

#include "framework/protocol/MatchRecords.h"
#include "framework/protocol/PlayerRecords.h"
#include "framework/protocol/SeatNotices.h"
#include "framework/protocol/TextField.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint64_t kStepMs = 2000;
constexpr uint64_t kFastStepMs = 300;
// The client shows the round's title for 2 s and then clears its table: the deal comes after.
constexpr uint64_t kRoundAfterTableMs = 3000;
// A client asks for the next step once it has shown a round's result for its 5 s; without
// one (robots alone, or a client gone) the match goes on after this.
constexpr uint64_t kNextStepMs = 15000;
constexpr int32_t kTablesLeft = 2;
// Shared by the rank table, the promotion record and the quota notice, so that the three agree.
constexpr int32_t kPromotedPlaces = 3;

// Copies the raw memory of the record, so T must be trivially copyable and laid out exactly as it
// is to be sent.
template <class T> std::vector<uint8_t> Bytes(const T& record)
{
    std::vector<uint8_t> body(sizeof record);
    std::memcpy(body.data(), &record, sizeof record);
    return body;
}

// A head record followed by the bytes of its entries.
template <class T> std::vector<uint8_t> HeadAndEntries(const T& head, const std::vector<uint8_t>& entries)
{
    std::vector<uint8_t> body(sizeof head + entries.size());
    std::memcpy(body.data(), &head, sizeof head);
    // An empty vector may have a null data(), which memcpy must not be given.
    if (!entries.empty())
        std::memcpy(body.data() + sizeof head, entries.data(), entries.size());
    return body;
}

std::vector<uint8_t> WordBody(int32_t nValue)
{
    MatchValueNotice notice{};
    notice.nValue = nValue;
    return Bytes(notice);
}

} // namespace

CMatchRoom::CMatchRoom(const RoomConfig& room, bool bFast, IRoundLink& link, Clock clock, RoundStarter startRound)
    : m_room(room), m_link(link), m_clock(std::move(clock)), m_startRound(std::move(startRound)),
      m_nStepMs(bFast ? kFastStepMs : kStepMs), m_state(room.bSignedUp ? ST_SIGNED : ST_OUT)
{
}

uint32_t CMatchRoom::Login(const RoomUser& user, std::vector<uint8_t>& body)
{
    body.clear();
    // The close reply carries the configured text with a terminating zero; another configured code
    // goes out with an empty body.
    if (m_room.nMatchLogin == static_cast<int>(REPLY_MATCH_CLOSE)) {
        body.assign(m_room.strMatchCloseText.begin(), m_room.strMatchCloseText.end());
        body.push_back(0);
        return REPLY_MATCH_CLOSE;
    }
    if (m_room.nMatchLogin)
        return static_cast<uint32_t>(m_room.nMatchLogin);
    if (m_state == ST_OUT)
        return m_bGaveUp ? REPLY_MATCH_SELF_CANCEL : REPLY_MATCH_SIGN_UP;
    // The first login while signed up starts the countdown. Later ones find m_nBeginAtMs set and
    // join the same countdown instead of restarting it.
    if (m_state == ST_SIGNED && !m_nBeginAtMs) {
        m_nBeginAtMs = m_clock() + static_cast<uint64_t>(m_room.nMatchSeconds) * 1000;
        m_link.Say("match countdown seconds=" + std::to_string(m_room.nMatchSeconds));
    }
    body = SeatBytes(user);
    // The seat record comes first and the rest is zero-filled to the full reply size. This must
    // precede the copies below, which write at fixed offsets inside the body.
    body.resize(MATCH_LOGIN_REPLY_SIZE, 0);
    MatchInfo info{};
    info.nRoomKind = m_state == ST_SIGNED ? 0 : MATCH_ROOM_KIND_PLAYING;
    info.nSecondsToStart = SecondsLeft();
    info.nNextBadgePoints = m_room.nNextBadgePoints;
    info.nSignUpCount = m_room.nSignUps;
    std::memcpy(body.data() + MATCH_LOGIN_SEAT_PART, &info, sizeof info);
    std::memcpy(body.data() + MATCH_LOGIN_WORD264_AT, &m_room.nNextBadgePoints, sizeof(int32_t));
    return REPLY_MATCH_ENTERED;
}

void CMatchRoom::SignUp(uint32_t nConn)
{
    // A configured failure leaves the state as it was, so the player is no more signed up than
    // before.
    if (!m_room.strSignUpFails.empty()) {
        const std::vector<uint8_t> body =
            TextBody(sizeof(MatchFailedNotice), offsetof(MatchFailedNotice, szText), m_room.strSignUpFails);
        return m_link.Notify(nConn, NOTIFY_SIGN_UP_FAILED, body.data(), static_cast<uint32_t>(body.size()));
    }
    // In a later state the request changes nothing but is still answered as done.
    if (m_state == ST_OUT)
        m_state = ST_SIGNED;
    m_link.Say("match signed up conn=" + std::to_string(nConn));
    m_link.Notify(nConn, NOTIFY_SIGN_UP_DONE, nullptr, 0);
}

void CMatchRoom::GiveUp(uint32_t nConn)
{
    // Giving up works only between sign-up and the start. A configured text takes precedence over
    // the built-in one.
    if (!m_room.strGiveUpFails.empty() || m_state != ST_SIGNED) {
        const std::string text = m_room.strGiveUpFails.empty() ? "比赛已开始" : m_room.strGiveUpFails;
        const std::vector<uint8_t> body =
            TextBody(sizeof(MatchFailedNotice), offsetof(MatchFailedNotice, szText), text);
        return m_link.Notify(nConn, NOTIFY_GIVE_UP_FAILED, body.data(), static_cast<uint32_t>(body.size()));
    }
    m_state = ST_OUT;
    // From now on Login answers with the self-cancel code while the state is ST_OUT; a new sign-up
    // leaves that state, so the flag then has no effect.
    m_bGaveUp = true;
    // Zero means that no countdown runs, so a login after signing up again starts a full one.
    m_nBeginAtMs = 0;
    m_link.Say("match gave up conn=" + std::to_string(nConn));
    m_link.Notify(nConn, NOTIFY_GIVE_UP_DONE, nullptr, 0);
}

// Players may each ask for the next step, but the first request moves the state on, so the others
// fall through to the log line and no round is assigned twice.
void CMatchRoom::Begin(uint32_t nConn)
{
    if (m_state == ST_BEGUN)
        return Assign();
    if (m_state == ST_BETWEEN)
        return NextStep();
    m_link.Say("match step ignored conn=" + std::to_string(nConn));
}

void CMatchRoom::RoundOver(const int32_t* pScoreDiffs)
{
    // A result counts only for a round the match itself started. pScoreDiffs must hold ROOM_SEATS
    // values, one per chair.
    if (m_state != ST_ROUND)
        return;
    std::string line = "match round over round=" + std::to_string(m_nRound) + " points=";
    for (int32_t c = 0; c < ROOM_SEATS; ++c) {
        // Points add up over the rounds: 3 and then -1 leave a chair at 2.
        m_points[c] += pScoreDiffs[c];
        line += (c ? "," : "") + std::to_string(m_points[c]);
    }
    m_link.Say(line);
    // m_nPlayed counts finished rounds while m_nRound counts assigned ones, so a round that failed
    // to start is not taken for a played one.
    ++m_nPlayed;
    m_state = ST_BETWEEN;
    m_nDueMs = m_clock() + kNextStepMs;
}

void CMatchRoom::Assign()
{
    ++m_nRound;
    TableHeader header{};
    header.nRoomID = m_room.nRoomID;
    header.nTableNO = m_room.nTableNO;
    header.nEliminationRound = m_nRound;
    std::vector<uint8_t> seats;
    // Every chair gets a record in chair order, an empty one too, and nSeatCount counts them all.
    for (const RoomUser& user : m_room.seats) {
        const std::vector<uint8_t> seat = SeatBytes(user);
        seats.insert(seats.end(), seat.begin(), seat.end());
        ++header.nSeatCount;
    }
    ToPlayers(NOTIFY_ELIMINATION_ROUND, HeadAndEntries(header, seats));
    // Reached with a room of no rounds: the first Assign makes m_nRound 1, the table is announced
    // and the match closes. With rounds configured, NextStep closes the match before the number
    // can pass the limit.
    if (m_nRound > m_room.nMatchRounds)
        return Close();
    m_state = ST_TABLE;
    m_nDueMs = m_clock() + kRoundAfterTableMs;
}

void CMatchRoom::NextStep()
{
    if (m_nPlayed >= m_room.nMatchRounds)
        return Close();
    ToPlayers(NOTIFY_MATCH_TABLE, RankTable());
    Assign();
}

// The notices only enter the queue here; OnTick sends them one step apart. The nine of them take
// 18 s at 2000 ms a step, or 2.7 s at 300 ms.
void CMatchRoom::Close()
{
    m_state = ST_CLOSING;
    Queue(NOTIFY_SIGN_UP_COUNT, WordBody(m_room.nSignUps));
    Queue(NOTIFY_MATCH_TABLE, RankTable());
    MatchPromotionRecord promotion{};
    promotion.nTablesLeft = kTablesLeft;
    promotion.nPromotedPlaces = kPromotedPlaces;
    SetFieldText(promotion.szText, "第1轮晋级名单已产生");
    Queue(NOTIFY_PROMOTION, Bytes(promotion));
    Queue(NOTIFY_OUT_QUOTA_FULL, WordBody(kPromotedPlaces));
    Queue(NOTIFY_MATCH_NOTICE, TextBody(sizeof(MatchNoticeText), offsetof(MatchNoticeText, szText), "决赛即将开始"));
    Queue(NOTIFY_GAME_TIMEOUT, {});
    Queue(NOTIFY_MATCH_RANKING, std::vector<uint8_t>(MATCH_RANKING_SIZE, 0));
    Queue(NOTIFY_MATCH_RESULT, {}); // made per player
    // Has to stay last, because sending it is what moves the match to ST_OVER.
    Queue(NOTIFY_MATCH_OVER, TextBody(sizeof(MatchOverNotice), offsetof(MatchOverNotice, szText), m_room.strMatchOver));
}

bool CMatchRoom::Detail(uint32_t nConn, int32_t nUserID)
{
    const RoomUser* pUser = nUserID ? m_room.FindUser(nUserID) : nullptr;
    // Id 0 is refused at once, and a user who is found must also be the one sitting in his chair.
    if (!pUser || m_room.seats[pUser->nChair].nUserID != nUserID)
        return false;
    SeatRecord seat{};
    const std::vector<uint8_t> seatBytes = SeatBytes(*pUser);
    // Going through the seat record gives the detail the same text fields as the seat notices.
    std::memcpy(&seat, seatBytes.data(), sizeof seat);
    MatchDetailRecord detail{};
    detail.nUserID = seat.nUserID;
    detail.nCharacterID = seat.nCharacterID;
    std::memcpy(detail.szUserName, seat.szUserName, sizeof detail.szUserName);
    std::memcpy(detail.szNickName, seat.szNickName, sizeof detail.szNickName);
    detail.nBadge = seat.nBadge;
    detail.nRankPoints = seat.nRankPoints;
    detail.nNextBadgePoints = m_room.nNextBadgePoints;
    detail.nWins = pUser->nWins;
    detail.nLosses = pUser->nLosses;
    detail.nDraws = pUser->nDraws;
    detail.nMatchWins = seat.nWins;
    detail.nMatchLosses = seat.nLosses;
    detail.nMatchDraws = seat.nDraws;
    m_link.Notify(nConn, NOTIFY_PINNED_DETAIL, &detail, sizeof detail);
    return true;
}

void CMatchRoom::OnTick(uint64_t nNowMs)
{
    // A zero m_nBeginAtMs means nobody has logged in since the sign-up, so there is nothing to
    // count down.
    if (m_state == ST_SIGNED && m_nBeginAtMs && nNowMs >= m_nBeginAtMs) {
        m_nBeginAtMs = 0;
        if (m_room.bMatchCancel) {
            m_state = ST_OVER;
            m_link.Say("match cancelled");
            return ToPlayers(NOTIFY_MATCH_CANCEL, {});
        }
        // No deadline runs in ST_BEGUN: the match waits here until a client's request reaches
        // Begin.
        m_state = ST_BEGUN;
        m_link.Say("match begins");
        return ToPlayers(NOTIFY_MATCH_BEGIN, {});
    }
    if (m_state == ST_TABLE && nNowMs >= m_nDueMs) {
        // The state becomes ST_ROUND only after the starter returns true, so a RoundOver arriving
        // from within the call would be ignored.
        if (m_startRound()) {
            m_state = ST_ROUND;
            m_link.Say("match round starts round=" + std::to_string(m_nRound));
            return;
        }
        m_link.Say("match round not started: the table is not full");
        return Close();
    }
    if (m_state == ST_BETWEEN && nNowMs >= m_nDueMs)
        return NextStep();
    // A late tick sends all the steps that are due, still in their order.
    while (!m_steps.empty() && nNowMs >= m_steps.front().nAtMs) {
        // A copy, since the erase on the next line would leave a reference to the front dangling.
        const Step step = m_steps.front();
        m_steps.erase(m_steps.begin());
        ToPlayers(step.nId, step.body);
        if (step.nId == NOTIFY_MATCH_OVER) {
            m_state = ST_OVER;
            m_link.Say("match over");
        }
    }
}

uint64_t CMatchRoom::NextDeadline() const
{
    uint64_t nNext = m_steps.empty() ? UINT64_MAX : m_steps.front().nAtMs;
    if (m_state == ST_SIGNED && m_nBeginAtMs)
        nNext = std::min(nNext, m_nBeginAtMs);
    // m_nDueMs is not reset after use, so it counts only in the two states that wait for it.
    // Elsewhere a past time would be reported as the next deadline.
    if (m_state == ST_TABLE || m_state == ST_BETWEEN)
        nNext = std::min(nNext, m_nDueMs);
    return nNext;
}

void CMatchRoom::ToPlayers(uint32_t nId, const std::vector<uint8_t>& body)
{
    for (const RoundPeer& peer : m_link.Peers()) {
        if (peer.bWatcher)
            continue;
        // The result differs by player, so it is built here at sending time and the queued body is
        // ignored.
        const std::vector<uint8_t> own = nId == NOTIFY_MATCH_RESULT ? Result(peer.nUserID) : body;
        m_link.Notify(peer.nConn, nId, own.empty() ? nullptr : own.data(), static_cast<uint32_t>(own.size()));
    }
}

void CMatchRoom::Queue(uint32_t nId, std::vector<uint8_t> body)
{
    // Each step is timed from the one queued before it, not from now. That keeps m_steps in time
    // order, which lets OnTick and NextDeadline look at the front alone.
    const uint64_t nAfter = m_steps.empty() ? m_clock() : m_steps.back().nAtMs;
    m_steps.push_back(Step{nAfter + m_nStepMs, nId, std::move(body)});
}

std::vector<uint8_t> CMatchRoom::SeatBytes(const RoomUser& user) const
{
    SeatRecord seat{};
    seat.nUserID = user.nUserID;
    seat.dwFlags = user.dwFlags;
    seat.nCharacterID = user.nCharacter;
    SetFieldText(seat.szUserName, user.strName);
    SetFieldText(seat.szNickName, user.strNick);
    seat.nBadge = user.nLevel;
    seat.nRankPoints = user.nScore;
    seat.nWord264 = m_room.nNextBadgePoints;
    seat.nPointsA = user.nScore;
    seat.nPointsB = user.nSilver;
    seat.nWins = user.nWins;
    seat.nLosses = user.nLosses;
    seat.nDraws = user.nDraws;
    seat.nBouts = user.nBouts;
    return Bytes(seat);
}

std::vector<int32_t> CMatchRoom::Standings() const
{
    std::vector<int32_t> chairs;
    for (int32_t c = 0; c < ROOM_SEATS; ++c)
        if (m_room.seats[c].nUserID)
            chairs.push_back(c);
    // Highest total first, the total being the room's score plus the match points: 100 + 5 ranks
    // above 103 + 0. The stable sort leaves equal totals in chair order.
    std::stable_sort(chairs.begin(), chairs.end(), [this](int32_t a, int32_t b) {
        return m_room.seats[a].nScore + m_points[a] > m_room.seats[b].nScore + m_points[b];
    });
    return chairs;
}

std::vector<uint8_t> CMatchRoom::RankTable() const
{
    MatchRankHead head{};
    std::vector<uint8_t> entries;
    int32_t nRank = 0;
    for (int32_t c : Standings()) {
        const RoomUser& user = m_room.seats[c];
        MatchRankEntry entry{};
        entry.nUserID = user.nUserID;
        entry.nPointsA = user.nScore + m_points[c];
        // Ranks run 1, 2, 3 without sharing, so players with equal totals still get different
        // ones.
        entry.nRankKey = ++nRank;
        SetFieldText(entry.szUserName, user.strName);
        const std::vector<uint8_t> bytes = Bytes(entry);
        entries.insert(entries.end(), bytes.begin(), bytes.end());
    }
    head.nEntryCount = nRank;
    head.nLeadingCount = kPromotedPlaces;
    head.bLeadingFlag = 1;
    head.nPlayersLeft = nRank;
    return HeadAndEntries(head, entries);
}

std::vector<uint8_t> CMatchRoom::Result(int32_t nUserID) const
{
    MatchResultRecord result{};
    // A user the room does not know gets a record with these three fields zero. For a known one,
    // level 3 and score 120 become 4 and 130, the 10 matching nRankPoints below.
    if (const RoomUser* pUser = m_room.FindUser(nUserID)) {
        result.nUserID = nUserID;
        result.nSeatBadge = pUser->nLevel + 1;
        result.nSeatRankPoints = pUser->nScore + 10;
    }
    // With rounds played the place is the standing the points give; without, the room's.
    result.nPlace = m_room.nMatchPlace;
    // The index in the standings plus one is the place. A user who holds no chair keeps the room's
    // configured place.
    if (m_nPlayed) {
        const std::vector<int32_t> standings = Standings();
        for (size_t i = 0; i < standings.size(); ++i)
            if (m_room.seats[standings[i]].nUserID == nUserID)
                result.nPlace = static_cast<int32_t>(i) + 1;
    }
    result.nRankPoints = 10;
    result.nSilver = 500;
    result.nAwardID = m_room.nAwardID;
    // A name as long as its field fills it with no terminator: the client bounds it.
    std::memcpy(result.szAwardName, m_room.strAwardName.data(),
                std::min(m_room.strAwardName.size(), sizeof result.szAwardName));
    return Bytes(result);
}

std::vector<uint8_t> CMatchRoom::TextBody(size_t nSize, size_t nAt, const std::string& text)
{
    std::vector<uint8_t> body(nSize, 0);
    // Text that is too long is cut to leave one zero byte at the end: a body of 64 with the text
    // at 4 takes at most 59 bytes. nSize must be greater than nAt, or the unsigned subtraction
    // wraps.
    std::memcpy(body.data() + nAt, text.data(), std::min(text.size(), nSize - nAt - 1));
    return body;
}

int32_t CMatchRoom::SecondsLeft() const
{
    if (!m_nBeginAtMs)
        return 0;
    const uint64_t nNow = m_clock();
    // Rounds up, so a client sees 0 only once the time has come: 1 ms left gives 1, 1001 ms gives
    // 2, 2000 ms gives 2. The comparison comes first because the unsigned difference would wrap
    // after the start.
    return nNow >= m_nBeginAtMs ? 0 : static_cast<int32_t>((m_nBeginAtMs - nNow + 999) / 1000);
}
