// The table's silver requests: the safe box, the protection query, rewards and the allowance.
#include "standins/gameserver/TableServer.h"

#include "framework/protocol/ReplyBodies.h"
#include "framework/protocol/ReplyCodes.h"
#include "framework/protocol/RequestIds.h"
#include "framework/protocol/RoomRecords.h"
#include "framework/protocol/SeatNotices.h"
#include "framework/protocol/TableNotices.h"

#include <ctime>
#include <random>

namespace {

// yyyymmdd of today (UTC); *pMonth gets yyyymm. The table runs on one thread.
int32_t Today(int32_t* pMonth)
{
    const std::time_t now = std::time(nullptr);
    const std::tm* pDay = std::gmtime(&now);
    *pMonth = (pDay->tm_year + 1900) * 100 + pDay->tm_mon + 1;
    // On 5 March 2024 tm_year is 124 and tm_mon is 2, so the month is (124 + 1900) * 100 + 2 + 1 =
    // 202403 and the day 202403 * 100 + 5 = 20240305.
    return *pMonth * 100 + pDay->tm_mday;
}

// A number from 0 to 99999999, both ends included. Since 0 can be drawn, a session's nMix cannot
// itself tell whether one was issued; bMixIssued does.
int32_t FreshMix()
{
    // Seeded once, at the first call, and kept for the life of the process; later calls go on with
    // the same sequence.
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int32_t>(0, 99999999)(generator);
}

// Brings a 64-bit amount into a 32-bit field of a reply without wrapping: 3000000000 becomes
// 2147483647, where a bare cast would show a negative amount.
int32_t Clamp32(int64_t n) { return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : static_cast<int32_t>(n); }

} // namespace

// Returns true when the id is one of the silver requests, even if the request was refused, because
// an answer has then been sent. False means nothing was sent and the caller still has the request
// to deal with. Each case compares the ids in the body with the session and goes on with the
// session's own.
bool CTableServer::HandleSilver(const Request& r, Session& s)
{
    switch (r.nId) {
    case REQ_QUERY_SAFEBOX:
        QuerySafeBox(r, s);
        return true;
    case REQ_QUERY_PROTECTION:
        QueryProtection(r, s);
        return true;
    case REQ_SAVE_TO_SAFEBOX:
        SaveToSafeBox(r, s);
        return true;
    case REQ_TAKE_FROM_SAFEBOX:
        TakeFromSafeBox(r, s);
        return true;
    case REQ_SILVER_REWARD: {
        SilverRewardBody body{};
        if (!ReadReply(r.pBody, r.nLength, body))
            Refuse(r, CODE_BAD_REQUEST, "short body");
        else if (body.nUserId != s.pUser->nUserID || body.nChairNo != s.nChair)
            Refuse(r, CODE_NOT_AUTHENTICATED, "not the session's user or chair");
        else if (!(m_room.dwOptions & ROOM_OPTION_SILVER))
            Reply(r, CODE_NO_SILVER_ROOM);
        else if (body.nAmount < 0)
            Refuse(r, CODE_WRONG_ANSWER, "a negative amount");
        else if (m_settings.nMaxSilver && static_cast<int64_t>(SilverOf(s)) + body.nAmount > m_settings.nMaxSilver) {
            const ReplyValue bound{m_settings.nMaxSilver};
            Reply(r, CODE_ABOVE_ROOM_MAX, &bound, sizeof bound);
        } else
            Reply(r, REPLY_OK);
        return true;
    }
    case REQ_ALLOWANCE_QUERY: {
        AllowanceQueryBody body{};
        const AllowanceRecord none{};
        if (!ReadReply(r.pBody, r.nLength, body))
            Refuse(r, CODE_BAD_REQUEST, "short body");
        else if (body.head.nUserId != s.pUser->nUserID)
            Refuse(r, CODE_NOT_AUTHENTICATED, "not the session's user");
        else
            Reply(r, REPLY_OK, &none, sizeof none);
        return true;
    }
    case REQ_ALLOWANCE_CLAIM:
    case REQ_ALLOWANCE_CLAIM_EX: {
        AllowanceClaimBody body{};
        AllowanceClaimExBody bodyEx{};
        // The two claim ids have different bodies, and only the one that fits the id is read. Head
        // and kind below must be picked by the same test, or the checks would look at the body
        // that stayed zeroed.
        const bool bRead =
            r.nId == REQ_ALLOWANCE_CLAIM ? ReadReply(r.pBody, r.nLength, body) : ReadReply(r.pBody, r.nLength, bodyEx);
        const RequestHead& head = r.nId == REQ_ALLOWANCE_CLAIM ? body.head : bodyEx.head;
        const int32_t nKind = r.nId == REQ_ALLOWANCE_CLAIM ? body.nKind : bodyEx.nKind;
        const ReplyValue paid{0}; // the stand-in pays no allowance
        if (!bRead)
            Refuse(r, CODE_BAD_REQUEST, "short body");
        else if (head.nUserId != s.pUser->nUserID || head.nChairNo != s.nChair || s.bWatcher)
            Refuse(r, CODE_NOT_AUTHENTICATED, "not the session's user or chair");
        else if (nKind != 0 && nKind != 1)
            Refuse(r, CODE_BAD_REQUEST, "an unknown kind");
        else
            Reply(r, REPLY_OK, &paid, sizeof paid);
        return true;
    }
    default:
        return false;
    }
}

void CTableServer::QuerySafeBox(const Request& r, Session& s)
{
    SafeBoxQueryBody body{};
    if (!ReadReply(r.pBody, r.nLength, body))
        return Refuse(r, CODE_BAD_REQUEST, "short body");
    if (body.nUserId != s.pUser->nUserID)
        return Refuse(r, CODE_NOT_AUTHENTICATED, "not the session's user");
    SafeBoxRecord record{};
    record.nWord0 = s.pUser->nUserID;
    // The account counts in 64 bits and the record does not, so a larger balance is shown as the
    // largest the field can hold.
    record.nBalance = Clamp32(m_stores.Boxes().Account(s.pUser->nUserID).nBalance);
    Reply(r, REPLY_OK, &record, sizeof record);
}

// Hands out the number that the answer in the next take is checked against. A new query replaces
// the session's earlier number, so an answer worked out from the older one no longer counts.
void CTableServer::QueryProtection(const Request& r, Session& s)
{
    SafeBoxQueryBody body{};
    if (!ReadReply(r.pBody, r.nLength, body))
        return Refuse(r, CODE_BAD_REQUEST, "short body");
    if (body.nUserId != s.pUser->nUserID)
        return Refuse(r, CODE_NOT_AUTHENTICATED, "not the session's user");
    // Set by RefuseNextProtectionQuery and cleared before replying, so it refuses one query, of
    // whichever session asks first. A number issued earlier stays valid.
    if (m_nRefuseProtection) {
        const uint32_t nCode = m_nRefuseProtection;
        m_nRefuseProtection = 0;
        return Reply(r, nCode);
    }
    if (s.pUser->strProtect.empty())
        return Reply(r, CODE_NO_PROTECTION);
    s.nMix = FreshMix();
    s.bMixIssued = true;
    ProtectionRecord record{};
    record.nUserId = s.pUser->nUserID;
    record.nMixNumber = s.nMix;
    Reply(r, REPLY_OK, &record, sizeof record);
}

// True when the take may go on. A user without a protection string needs no answer; for others, a
// take without a preceding query fails just like a wrong answer, and the caller counts it as one.
bool CTableServer::CheckProtection(Session& s, int32_t nAnswer)
{
    if (s.pUser->strProtect.empty())
        return true;
    const bool bIssued = s.bMixIssued;
    // Cleared before the comparison, so a wrong answer uses up the number too and a second guess
    // needs a new query.
    s.bMixIssued = false; // each mix answers one take
    return bIssued && ProtectionAnswerMatches(s.pUser->strProtect, s.nMix, nAnswer);
}

// Moves silver from the game to the safe box. All checks come before the entry is built, and the
// table's standing changes only after the commit, so a refusal at any step leaves both sides as
// they were.
void CTableServer::SaveToSafeBox(const Request& r, Session& s)
{
    TransferBody body{};
    if (!ReadReply(r.pBody, r.nLength, body))
        return Refuse(r, CODE_BAD_REQUEST, "short body");
    if (body.nUserId != s.pUser->nUserID || body.nChairNo != s.nChair || s.bWatcher)
        return Refuse(r, CODE_NOT_AUTHENTICATED, "not the session's user or chair");
    if (body.nDirection != TRANSFER_TO_SAFEBOX || body.nAmount <= 0)
        return Refuse(r, CODE_BAD_REQUEST, "not a saving of a positive amount");
    if (!(m_room.dwOptions & ROOM_OPTION_SILVER))
        return Reply(r, CODE_NO_SILVER_ROOM);
    // The round works on the silver in the game, so that amount must not move until the round is
    // over.
    if (IsRunning())
        return Reply(r, CODE_PLAYING_NO_TRANSFER);
    const int32_t nBefore = SilverOf(s);
    if (body.nAmount > nBefore)
        return Reply(r, CODE_NOT_ENOUGH);
    const int32_t nLeft = nBefore - body.nAmount;
    // With 1000 in the game, a minimum of 500 and a saving of 700, 300 would be left, so the reply
    // refuses and carries 500. Leaving exactly 500 is allowed, and a setting of 0 turns the check
    // off.
    if (m_settings.nMinSilver && nLeft < m_settings.nMinSilver) {
        const ReplyValue bound{m_settings.nMinSilver};
        return Reply(r, CODE_BELOW_ROOM_MIN, &bound, sizeof bound);
    }
    if (m_settings.nKeepSilver && nLeft < m_settings.nKeepSilver) {
        const ReplyValuePair keep{nBefore, m_settings.nKeepSilver};
        return Reply(r, CODE_KEEP_SILVER, &keep, sizeof keep);
    }
    // The entry holds the complete new account and standing, not the difference, so both sides of
    // the transfer are committed together.
    TransferEntry entry{s.pUser->nUserID, m_stores.Boxes().Account(s.pUser->nUserID), StandingOf(s.nChair)};
    entry.account.nBalance += body.nAmount;
    entry.standing.nSilver = nLeft;
    if (!CommitTransfer(entry))
        return Reply(r, CODE_SERVER_BUSY);
    // Must come before NotifySilver, which reads the new silver back from the table.
    m_round.SetStanding(s.nChair, entry.standing);
    Reply(r, REPLY_OK);
    NotifySilver(s, SILVER_NOTICE_SAVED, body.nAmount);
}

// The opposite way, with more checks: the lock and the protection answer come first, then the
// round, the balance, the room's maximum and the limits per day and month. A right answer is used
// up even when a later check refuses the take, so the next try needs a new query.
void CTableServer::TakeFromSafeBox(const Request& r, Session& s)
{
    TransferBody body{};
    if (!ReadReply(r.pBody, r.nLength, body))
        return Refuse(r, CODE_BAD_REQUEST, "short body");
    if (body.nUserId != s.pUser->nUserID || body.nChairNo != s.nChair || s.bWatcher)
        return Refuse(r, CODE_NOT_AUTHENTICATED, "not the session's user or chair");
    if (body.nDirection != TRANSFER_TO_GAME || body.nAmount <= 0)
        return Refuse(r, CODE_BAD_REQUEST, "not a take of a positive amount");
    if (!(m_room.dwOptions & ROOM_OPTION_SILVER))
        return Reply(r, CODE_NO_SILVER_ROOM);
    const int32_t nUserID = s.pUser->nUserID;
    // Tested before the answer is looked at, so a take during the lock neither uses up the issued
    // number nor counts as another wrong answer.
    if (m_lock.IsLocked(nUserID, m_clock()))
        return Reply(r, CODE_TAKE_LOCKED);
    if (!CheckProtection(s, body.nProtectionAnswer)) {
        // NoteWrong tells whether this wrong answer brought the lock on; the reply then already
        // names the lock instead of the wrong answer.
        const bool bLocked = m_lock.NoteWrong(nUserID, m_clock());
        Log("wrong protection answer uid=%d locked=%d", nUserID, bLocked ? 1 : 0);
        return Reply(r, bLocked ? CODE_TAKE_LOCKED : CODE_WRONG_ANSWER);
    }
    if (IsRunning())
        return Reply(r, CODE_PLAYING_NO_TRANSFER);
    const SafeBoxAccount& account = m_stores.Boxes().Account(nUserID);
    if (body.nAmount > account.nBalance)
        return Reply(r, CODE_NOT_ENOUGH);
    const int32_t nBefore = SilverOf(s);
    const int64_t nAfter = static_cast<int64_t>(nBefore) + body.nAmount;
    // Even without a room maximum the silver must fit 32 bits: 2000000000 in the game plus
    // 500000000 is refused, and the bound sent is then INT32_MAX. This check is what makes the
    // cast of nAfter further down lossless.
    if ((m_settings.nMaxSilver && nAfter > m_settings.nMaxSilver) || nAfter > INT32_MAX) {
        const ReplyValue bound{m_settings.nMaxSilver ? m_settings.nMaxSilver : INT32_MAX};
        return Reply(r, CODE_ABOVE_ROOM_MAX, &bound, sizeof bound);
    }
    int32_t nMonth = 0;
    const int32_t nDay = Today(&nMonth);
    // The counters are not reset at midnight. A stored day or month other than the present one
    // (UTC) makes its counter count as 0, and the entry below writes the new date with the new
    // sum.
    const int64_t nToday = account.nDay == nDay ? account.nTakenToday : 0;
    const int64_t nThisMonth = account.nMonth == nMonth ? account.nTakenMonth : 0;
    // With a limit of 1000 and 800 taken today, a take of 300 makes 1100 and is refused with the
    // pair 800 and 1000; a take of 200 just fits.
    if (m_settings.nDailyLimit && nToday + body.nAmount > m_settings.nDailyLimit) {
        const ReplyValuePair daily{Clamp32(nToday), m_settings.nDailyLimit};
        return Reply(r, CODE_DAILY_LIMIT, &daily, sizeof daily);
    }
    if (m_settings.nMonthlyLimit && nThisMonth + body.nAmount > m_settings.nMonthlyLimit) {
        const MonthlyLimitReply monthly{nThisMonth, m_settings.nMonthlyLimit};
        return Reply(r, CODE_MONTHLY_LIMIT, &monthly, sizeof monthly);
    }
    TransferEntry entry{nUserID, account, StandingOf(s.nChair)};
    entry.account.nBalance -= body.nAmount;
    entry.account.nDay = nDay;
    entry.account.nTakenToday = nToday + body.nAmount;
    entry.account.nMonth = nMonth;
    entry.account.nTakenMonth = nThisMonth + body.nAmount;
    entry.standing.nSilver = static_cast<int32_t>(nAfter);
    if (!CommitTransfer(entry))
        return Reply(r, CODE_SERVER_BUSY);
    m_round.SetStanding(s.nChair, entry.standing);
    Reply(r, REPLY_OK);
    NotifySilver(s, SILVER_NOTICE_TAKEN, body.nAmount);
}

// Three outcomes: false when the stores refused, true with an empty error when all is written, and
// true with an error text when the transfer stands but its writing has to wait. In the last case
// the callers still go on as after a success, while StoresWait tells the table and sees to the
// next try.
bool CTableServer::CommitTransfer(const TransferEntry& entry)
{
    std::string error;
    if (!m_stores.CommitTransfer(entry, error)) {
        Log("safe box not saved: %s", error.c_str());
        return false;
    }
    if (error.empty())
        Log("standings saved");
    else
        StoresWait(error);
    return true;
}

void CTableServer::NotifySilver(const Session& s, int32_t nKind, int32_t nAmount)
{
    ChairValueNotice notice{};
    notice.nUserID = s.pUser->nUserID;
    notice.nChairNO = s.nChair;
    notice.nFlag = nKind;
    notice.nAmount = nAmount;
    // Read from the round's table, so it is the silver after the transfer; nAmount is the part
    // that moved and nKind gives the direction.
    notice.nValue = SilverOf(s);
    notice.nBaseSilver = m_round.NextBaseSilver();
    // The 0 excepts no connection, so the player who asked gets the notice as well, after his
    // reply.
    NotifyTable(NOTIFY_SILVER_CHANGED, &notice, sizeof notice, 0);
}
