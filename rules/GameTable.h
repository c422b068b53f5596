/*
 * Holds the state of one table behind a wide virtual interface, so that a card layer or game can
 * change single steps by overriding them. The chair number is the common index: players, flags,
 * ticks and gains lie in arrays of TABLE_CHAIR_MAX entries, while loops run up to m_nChairCount.
 * The settings of a game come in as one GameStartArgs, and progress is kept as bits in one status
 * word. Results travel in a GameResult beside arrays with one value per chair, which steps such as
 * the robot relief change in place. Looks drawn for anonymous profiles are remembered, so that a
 * later profile can be given the stored one.
 */
#pragma once
// CGameTable: the server's model of one game table (chairs, players,
// watchers, the status word, per-chair timers, scores, deposits and the
// records sent to the clients). No user interface. Virtual operations are
// listed in slot order; the card layer and the game override some of them.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/win/Sync.h"
#include "platform/win/Types.h"
#include "rules/CardHelpers.h"
#include "rules/GamePlayer.h"
#include "rules/TableRecords.h"

//---- Status word ----
constexpr DWORD TS_PLAYING = 0x1;
// Each status is a bit of its own, so several can stand at once: 0x1 and 0x100 together give
// 0x101. Test with & rather than ==, which fails as soon as a second bit is set. A new status
// needs a bit that no layer uses yet.
constexpr DWORD TS_WAITING_START = 0x2;
constexpr DWORD TS_WAITING_BID = 0x10;
constexpr DWORD TS_WAITING_THROW = 0x100;
constexpr DWORD TS_HOLD = 0x1000;
constexpr DWORD TS_IN_GAME = 0x10000;
constexpr DWORD TS_WAITING_SELL_THREE = 0x20000;
constexpr DWORD TS_WAITING_TRIBUTE = 0x40000;
constexpr DWORD TS_WAITING_TRIBUTE2 = 0x100000;
constexpr DWORD TS_WAITING_CALL_ALLY = 0x200000;
constexpr DWORD TS_WAITING_OPEN_CHOICE = 0x400000;

//---- Per-chair flags ----
constexpr DWORD CF_READY = 0x1;
// These numbers overlap those of the status word: 0x10 is CF_STATE10 here and TS_WAITING_BID
// there. The table options overlap it too, 0x100000 being both TO_BID_ROUND and
// TS_WAITING_TRIBUTE2. All are plain DWORDs, so the compiler does not notice a mix-up.
constexpr DWORD CF_AGREED = 0x2;
constexpr DWORD CF_GIVEN_UP = 0x8;
constexpr DWORD CF_STATE10 = 0x10;
constexpr DWORD CF_OFFLINE = 0x20;

//---- Table options ----
constexpr DWORD TO_SPECIAL_APART = 0x1;
constexpr DWORD TO_BID_ROUND = 0x100000;
constexpr DWORD TO_BID_LOWEST = 0x200000;
constexpr DWORD TO_NO_DEPOSIT_CHECK = 0x400000;
constexpr DWORD TO_FLAG_1000000 = 0x1000000;
constexpr DWORD TO_WIN_THRESHOLD = 0x2000000;
constexpr DWORD TO_LIMIT_OWN_DEPOSIT = 0x4000000;

//---- StartGame refusals ----
constexpr int32_t SG_CHAIR_MISSING = -10010;
constexpr int32_t SG_DEPOSIT_LOW = -10001;
constexpr int32_t SG_SCORE_LOW = -10100;
constexpr int32_t SG_SCORE_HIGH = -10200;
constexpr int32_t SG_PLAYER_BOUTS = -10300;
constexpr int32_t SG_TABLE_BOUTS = -10400;

// StartGame's arguments 2 to 19, kept for the running game.
struct GameStartArgs {
    // Zero differs in meaning from field to field. For nMaxLoss and nUnitCap it lifts the limit,
    // while nMaxGameSeconds of 0 or less is replaced by 60000, which is 16 hours and 40 minutes. A
    // default-constructed set therefore still carries a time limit.
    int32_t nDepositMultiplier = 0; // 2
    int32_t nLeastDeposit = 0;      // 3: code -10001
    int32_t nFeePer100 = 0;         // 4: fee mode 6
    int32_t nMaxLoss = 0;           // 5: 0 = none
    int32_t nLossFeePercent = 0;    // 6
    int32_t nWinThreshold = 0;      // 7: with option 0x2000000
    // The mode decides which fee fields count: nFixedFee for 1 and 7, nFeePer100 for 6,
    // nFeePer10000 and nLeastFeeDeposit for 8 and 9. Mode 0, the default, has no fee field tied to
    // it.
    int32_t nFeeMode = 0;           // 8: 0, 1, 6, 7, 8, 9
    int32_t nFixedFee = 0;          // 9: modes 1 and 7
    int32_t nUnitCap = 0;           // 10: 0 = none
    int32_t nMaxGameSeconds = 0;    // 11: 60000 when not positive
    // Fields marked as not kept are there for the StartGame call itself; later steps must not
    // expect to find them in m_StartArgs.
    int32_t nBaseScoreWish = 0;     // 12 (not kept)
    int32_t nLeastScore = 0;        // 13: code -10100
    int32_t nMostScore = 0;         // 14: code -10200
    int32_t nMostPlayerBouts = 0;   // 15 (not kept)
    int32_t nMostTableBouts = 0;    // 16 (not kept)
    int32_t nLeastAgreed = 0;       // 17 (not kept)
    int32_t nFeePer10000 = 0;       // 18: modes 8 and 9
    int32_t nLeastFeeDeposit = 0;   // 19: modes 8 and 9
};

// A player snapshot: the user id and the player's words 2 to 10.
struct PlayerSnapshot {
    // Plain values rather than a pointer to the player, so a snapshot can still be read after the
    // CGamePlayer is gone.
    int32_t nUserID;
    DWORD dwFlags;
    int32_t nChairNO;
    int32_t bWatcher;
    int32_t bAbsent;
    int32_t nScore;
    int32_t nDeposit;
    int32_t nLevel;
    int32_t nMinutes;
    int32_t nBouts;
};
// Ten words of 4 bytes, 10 x 4 = 40, leave no room for padding. A field added, dropped or widened
// stops the build here.
static_assert(sizeof(PlayerSnapshot) == 40);

// Virtual operations call one another through the virtual table, as MakeAnonymousProfileKeepLook
// does with MakeAnonymousProfile, so an override also changes the results of the methods that use
// it. ReservedA and ReservedB take slots as well; deleting one would move the slots after it.
class CGameTable {
public:
    // chairCount must not exceed TABLE_CHAIR_MAX: the chair arrays have a fixed size, while loops
    // such as the one in AdjustRobotLosses go by m_nChairCount alone.
    CGameTable(int32_t roomID, int32_t tableNO, int32_t levelFactor, int32_t chairCount, DWORD options, int32_t unused1,
               int32_t unused2);
    // A copy would leave two tables holding the same CGamePlayer pointers, which a table owns, and
    // would duplicate its CRITICAL_SECTION objects, which Windows does not allow to be copied.
    CGameTable(const CGameTable&) = delete;
    CGameTable& operator=(const CGameTable&) = delete;

    //---- Table record and resets ----
    virtual ~CGameTable();
    virtual void SetTableRecord(const TableRecord* record);
    virtual void ClearTableRecord();
    virtual BOOL IsRecordFlagSet();
    virtual void ReservedA();
    virtual void Reset(BOOL full);
    virtual void ClearChair(int32_t chair);
    virtual void ResetRound();
    virtual void ResetAll();

    //---- Chairs and players ----
    // Takes ownership on success (result >= 0); on -1 the caller keeps the object.
    virtual int32_t AddPlayer(CGamePlayer* player);
    // Without destroy the object goes back to the caller; returns the chair or -1.
    virtual int32_t RemovePlayer(int32_t userID, BOOL destroy);
    virtual void RemoveWatcher(int32_t userID, int32_t chair);
    virtual void RemoveWatcherEverywhere(int32_t userID, BOOL destroy);
    virtual BOOL IsSeatedUser(int32_t userID);
    virtual BOOL IsWatchingUser(int32_t userID);
    virtual BOOL IsTableFull();
    virtual BOOL IsTableEmpty();
    virtual BOOL IsFullWithRecordFlag();
    // The profile code asks this before it uses a chair to index m_AnonymousLooks. An override
    // must therefore refuse chairs outside 0 to m_nChairCount - 1, or the computed index leaves
    // the table.
    virtual BOOL ValidateChair(int32_t chair);
    virtual int32_t GetPlayerCount();
    virtual CGamePlayer* GetSeatedPlayer(int32_t userID); // null when not seated
    virtual CGamePlayer* GetWatcher(int32_t userID);      // null when not watching

    //---- Game start and records ----
    virtual void ChooseBanker();
    virtual BOOL AfterChooseBanker();
    virtual void PrepareGameData();
    virtual void ReservedB();
    virtual int32_t StartGame(int32_t* chairOut, const GameStartArgs& args);
    virtual BOOL RestoreGame(const int32_t* recordA, const int32_t* recordB);
    // Here and below, a size getter belongs to the filler that follows it. An override that
    // changes how much the filler writes has to change the getter too, or the two disagree.
    virtual int32_t GetTableStateSize();
    virtual int32_t FillTableState(void* buffer, int32_t size);
    virtual int32_t GetTableInfoSize();
    virtual BOOL FillTableInfo(void* buffer, int32_t size, int32_t chair, int32_t flag);
    virtual int32_t GetStartDataSize();
    virtual BOOL FillStartData(void* buffer, int32_t size, int32_t chair, int32_t flag);
    virtual int32_t GetResultSize();
    virtual int32_t BuildGameResult(GameResult* result, int32_t a, int32_t b);
    virtual DWORD GetResultFlagsA(GameResult* result, int32_t a);
    virtual DWORD GetResultFlagsB(GameResult* result, int32_t a);
    virtual BOOL IsNotPlaying();

    //---- Teams ----
    virtual int32_t CountTeams();
    virtual int32_t CountTeamMembers(int32_t team);
    virtual int32_t CountOtherTeamMembers(int32_t team);
    virtual int32_t FindTeamMateBefore(int32_t chair, int32_t team);
    virtual int32_t FindOpponentBefore(int32_t chair, int32_t team);
    virtual void AssignOwnTeams();

    //---- Bouts, turns and banker ----
    virtual int32_t OnRestoreRecord(const int32_t* recordA, const int32_t* recordB);
    virtual BOOL IsSameValue(int32_t a, int32_t b);
    virtual BOOL MarkFirstBout();
    virtual BOOL IsFirstBout();
    virtual int32_t GetCurrentChair();
    virtual int32_t SetCurrentChairTimed(int32_t chair, int32_t seconds);
    virtual int32_t SetCurrentChair(int32_t chair);
    virtual DWORD TouchActionTime();
    virtual int32_t GetPrevChair(int32_t chair);
    virtual int32_t GetNextChair(int32_t chair);
    virtual int32_t MoveToBanker();
    virtual int32_t PickBankerChair();
    virtual int32_t PickBankerChairFrom(const int32_t* recordA, const int32_t* recordB);
    virtual int32_t GetRecordWord0(const int32_t* recordA, const int32_t* recordB);
    virtual int32_t GetRecordWord1(const int32_t* recordA, const int32_t* recordB);

    //---- Status word ----
    virtual DWORD AddStatus(DWORD bits);
    virtual DWORD RemoveStatus(DWORD bits);
    virtual DWORD SetStatus(DWORD word);
    virtual DWORD StartPlaying();
    virtual DWORD TouchStatus();
    virtual DWORD SetHoldBit();
    virtual DWORD ClearHoldBit();

    //---- Scores, deposits and levels ----
    virtual int32_t ComputeScores(GameResult* result, int32_t a, int32_t b, int32_t* scores);
    virtual BOOL IsBankerSide(GameResult* result, int32_t a, int32_t chair);
    virtual BOOL IsRoundValid();
    virtual BOOL IsResultValid();
    virtual void SetRelationMode(int32_t x, BOOL flag);
    virtual void SetRelationModeTwo();
    virtual int32_t GetRecordFlag();
    virtual int32_t GetBaseScore(int32_t x);
    virtual int32_t GetBaseDeposit(int32_t multiplier);
    virtual int32_t ScoreToLevel(int32_t score, int32_t factor);
    virtual void ComputeNewLevels(const int32_t* oldScores, const int32_t* diffs, int32_t* levels);
    virtual int32_t GetLevelValueOfLowest(const int32_t* scores, int32_t x);
    virtual int32_t GetDepositMultiple(const int32_t* deposits, int32_t x);
    virtual void FillLevelTitles(GameResult* result, int32_t a, const LevelTitleMap* titles);
    virtual void SetResultBaseScore(GameResult* result, int32_t a, int32_t b);
    virtual int32_t SumOverChairs(const int32_t* values);
    virtual int32_t LimitLosses(const int32_t* deposits, int32_t* diffs);
    virtual int32_t TakeTableFee(int32_t* values, int32_t* fees);
    virtual int32_t TakeWinFee(const int32_t* source, int32_t* rest, int32_t x, int32_t* fees);
    virtual int32_t GetFeeCapFactor();
    virtual int32_t ClearIfNoGain(int32_t* a, int32_t* b, int32_t x);
    virtual void ApplyResult(GameResult* result, int32_t a);
    virtual void ClearResultGains(GameResult* result, int32_t a);
    virtual void BuildPlayerResults(const GameResult* result, PlayerResult* out);
    virtual BOOL GetElapsedTime(int32_t* seconds, int32_t* minutes);
    virtual int32_t ScaleScores(GameResult* result, int32_t a, int32_t* scoreDiffs, int32_t* depositDiffs);
    virtual int32_t ApplyRobotAdjust(GameResult* result, int32_t a, int32_t* scoreDiffs, int32_t* depositDiffs);
    virtual void FillOldValues(GameResult* result, int32_t a);
    virtual BOOL IsPlaying();
    virtual BOOL IsRecentlyReady(int32_t chair, int32_t seconds);
    virtual int32_t GetActingChair(int32_t chair, int32_t seconds);
    virtual int32_t IsOtherTeam(int32_t a, int32_t b, int32_t x);
    virtual int32_t Negate(int32_t x);
    virtual int32_t ComputeLoss(int32_t chair, int32_t multiplier, int32_t* feeOut);
    virtual int32_t SplitAmongOpponents(int32_t a, int32_t b, int32_t amount);
    virtual BOOL IsAgreedByAll(int32_t chair);
    virtual BOOL FillReadyList(ReadyList* record, const LevelTitleMap* titles);
    virtual BOOL HasOptionOrUserFlag100000();
    virtual BOOL NotAllUserFlag4();
    virtual BOOL IsWinAboveThreshold(int32_t x, const GameResult* result);
    virtual BOOL AnyUserFlag400();
    virtual BOOL AnyUserFlag80000();
    virtual BOOL AnyUserFlag200();
    virtual BOOL IsWaiting();
    virtual BOOL IsStatusStale();
    virtual BOOL AnyRoomFlag1();
    virtual BOOL HasPlayers();
    virtual BOOL IsTurnExpired();
    virtual BOOL IsTableIdle();
    virtual BOOL IsChairGivenUp(int32_t chair);
    virtual BOOL IsChairFlag10(int32_t chair);
    virtual BOOL IsChairTurnExpired(int32_t chair);
    virtual int32_t IncChairCounter(int32_t chair);
    virtual BOOL AnyRoomFlag1Bool();
    virtual BOOL IsBeforeFirstBout();
    virtual BOOL IsTableValid();

    //---- Game end, notices ----
    virtual BOOL FinishGame(GameResult* result, int32_t b, int32_t c, BOOL clear, const LevelTitleMap* titles);
    // header and records: room for the chair count of player results.
    virtual void BuildEndNotice(GameResult* result, int32_t b, int32_t c, int32_t extra, NoticeHeader* header,
                                PlayerResult* records);
    virtual void AddPlayedMinutes(const PlayerResult* records);
    virtual BOOL FinishStoredGame(const int32_t* record, int32_t recordCount);
    virtual int32_t GetPlayerWord13(int32_t userID);
    virtual BOOL IsGameYoungerThan(int32_t seconds);
    virtual void SetChairFlag2(int32_t chair);
    virtual BOOL IsCountdownEnabled();
    virtual BOOL IsCountdownRunning();
    virtual BOOL StartCountdown(BOOL on, int32_t seconds);
    virtual int32_t GetCountdownSeconds();
    virtual int32_t CountUsersWithID();
    virtual int32_t GetCountdownRemaining(DWORD now);
    virtual int32_t ClearCountdown();
    virtual BOOL UpdateAbsences();
    virtual int32_t ClearThree(int32_t a, int32_t* out1, int32_t* out2, int32_t* out3);
    virtual BOOL SettleLeavingPlayer(LeaveRecord* record, int32_t x, int32_t chair, BOOL keep,
                                     const LevelTitleMap* titles);
    virtual void BuildLeaveNotice(const LeaveRecord* record, NoticeHeader* header, PlayerResult* out);
    virtual void AddPlayedMinutesOne(const PlayerResult* record);
    virtual int32_t BuildAllLeaveNotice(GameResult* result, int32_t extra, NoticeHeader* header, PlayerResult* records);
    virtual int32_t BuildActivePlayerResults(const GameResult* result, PlayerResult* out);
    virtual void MarkAbsentChairs(GameResult* result, int32_t a);
    virtual BOOL ClampToDeposit(int32_t x, int32_t* y);
    virtual int32_t TakeTableFeeOne(int32_t chair, int32_t* value);
    virtual int32_t TakeWinFeeOne(int32_t chair, int32_t* value);
    virtual BOOL ClearIfNoSum(int32_t* a, int32_t* b);
    virtual BOOL AnyRoomFlag40();
    virtual BOOL AnyRoomFlag2();
    virtual BOOL AnyRoomFlag1000();
    virtual BOOL IsRobotTableValid();
    virtual void SnapshotPlayers(BOOL all);
    virtual void SnapshotPlayer(BOOL all, int32_t chair);

    //---- Robot loss relief, anonymous profiles, settings ----
    virtual BOOL IsRobotMode();
    // Has to run before ListRobotAdjustments, which reports the gains it leaves in m_nRobotGain.
    // diffs is rewritten in place, so a later step that uses the array sees the softened losses.
    virtual BOOL AdjustRobotLosses(GameResult* result, int32_t a, int32_t* diffs);
    virtual int32_t ReduceRobotLoss(int32_t score);
    // Both arrays need room for four entries. With n below 4 the base body sets percent and leaves
    // the arrays as they were, which is why ReduceRobotLoss zeroes them first. An override has to
    // give thresholds as single shares, not as running totals, since the caller adds them up.
    virtual void GetRobotLossTable(int32_t* percent, int32_t* thresholds, int32_t* values, int32_t n);
    virtual BOOL ListRobotAdjustments(int32_t* ids, int32_t* amounts);
    virtual int32_t GetKickTime();
    // Rewrites the entries that are present, apart from the viewer's own at index chair, and then
    // stores the looks. The record must arrive with its entry count, presence marks and chair
    // numbers filled in, since these choose what is rewritten.
    virtual void MakeAnonymousProfiles(int32_t chair, ProfileRecord* record);
    virtual void MakeAnonymousProfile(int32_t chair, ProfileEntry* entry);
    // Everything but the three look values is made anew at each call; the looks come from the
    // viewer's row of m_AnonymousLooks. While nothing has been stored there, or when a chair fails
    // ValidateChair, the freshly drawn look stays.
    virtual void MakeAnonymousProfileKeepLook(int32_t chair, ProfileEntry* entry);
    virtual void StoreAnonymousLooks(int32_t chair, const ProfileRecord* record);
    virtual void StoreAnonymousNames(const ProfileRecord* record);
    // Writes the name into name (at least 16 bytes).
    virtual void GetAnonymousName(int32_t chair, char* name);

    //---- Locked accessors ----
    virtual int32_t GetLockedValue();
    virtual int32_t CountActivePlayers();
    virtual BOOL IsChairActive(int32_t chair);

    //---- Not virtual ----
    void SetLockedValue(int32_t value);
    int32_t GetPlayerSeatedAt(int32_t chair) const; // user id or 0
    CGamePlayer* GetPlayerAt(int32_t chair) const;  // null for an empty or invalid chair
    DWORD GetStatus() const { return m_dwStatus; }
    int32_t GetChairCount() const { return m_nChairCount; }
    int32_t GetBankerChair() const { return m_nBankerChair; }
    int32_t GetBoutCount() const { return m_nBoutCount; }

    // Flag words that the server's own logic fills; nothing here sets them.
    DWORD m_dwUserFlags[TABLE_CHAIR_MAX] = {};
    DWORD m_dwUserFlags2[TABLE_CHAIR_MAX] = {};
    DWORD m_dwUserFlags3[TABLE_CHAIR_MAX] = {};

protected:
    struct AnonymousLook {
        int32_t nLookA, nLookB, nLookC;
    };
    // Must be at least the size of ProfileEntry's szName, because StoreAnonymousNames copies that
    // whole array into one slot.
    static constexpr int32_t ANONYMOUS_NAME_LENGTH = 52;

    void BookTurnTime(DWORD now);
    // Books the running turn and starts the chair's; the tick it started.
    DWORD PassTurnTo(int32_t chair);
    void ZeroRoundWords();
    // The start settings, bout counters and anonymous looks that a new round starts without.
    void ClearRoundSettings();
    void FreeStoredResult();
    // Reads the stored flag and checks neither options nor players, so it reflects whatever was
    // last put into m_bAllFlag4.
    BOOL DepositRulesOn() const { return m_bAllFlag4; }
    int32_t SmallestPositiveDeposit() const;
    int32_t SmallestPositive(const int32_t* values, BOOL bySnapshot) const;
    void FillPlayerResult(const GameResult* result, int32_t chair, int32_t seconds, int32_t minutes, PlayerResult* out);
    void DestroyPlayers();

    int32_t m_nRoomID;
    TableRecord m_TableRecord{};
    CRITICAL_SECTION m_csTable;
    int32_t m_nTableNO;
    int32_t m_nLevelFactor;
    int32_t m_nChairCount;
    DWORD m_dwOptions;
    std::map<int32_t, CGamePlayer*> m_mapPlayers;
    std::map<int32_t, CGamePlayer*> m_mapWatchers[TABLE_CHAIR_MAX]; // entries only unlinked
    // Indexed by chair, with null for an empty one, so loops over the chairs test the pointer
    // before they use it. These are plain pointers: an entry has to be cleared when its player is
    // destroyed, or the next loop would follow a dangling one.
    CGamePlayer* m_pPlayers[TABLE_CHAIR_MAX] = {};
    BOOL m_bAllFlag2 = FALSE;
    BOOL m_bAllFlag4 = FALSE;
    BOOL m_bAllFlag4000 = FALSE;
    int32_t m_nReadyWindow = 0;
    GameStartArgs m_StartArgs;
    int32_t m_nRobotGain[TABLE_CHAIR_MAX] = {};
    BOOL m_bFirstBout = FALSE;
    int32_t m_nBoutCount = 0;
    int32_t m_nBankerChair = 0;
    int32_t m_nTeam[TABLE_CHAIR_MAX] = {};
    int32_t m_nRecordWord1 = 0;
    DWORD m_nReadyTick[TABLE_CHAIR_MAX] = {};
    char m_szGameID[32] = {};
    DWORD m_dwStatus = 0;
    // Ticks compared with GetTickCount wrap to 0 after about 49.7 days. Take elapsed time as the
    // unsigned difference now - tick, which stays right across the wrap: from 0xFFFFFFF0 to 0x10
    // it gives 0x20, or 32 ms. Comparing the two ticks directly would not.
    DWORD m_dwStatusTick = 0;
    // Starts at -1, which is no chair, so it needs a check before it serves as an index.
    // m_nBankerChair differs: it starts at 0, a real chair, and so cannot show by itself whether a
    // banker has been chosen.
    int32_t m_nCurrentChair = -1;
    DWORD m_dwActionTick = 0;
    DWORD m_dwTurnTick = 0;
    DWORD m_dwGameStartTick = 0;
    DWORD m_nTurnTime[TABLE_CHAIR_MAX] = {};
    DWORD m_nChairTick[TABLE_CHAIR_MAX] = {};
    int32_t m_nChairCounter[TABLE_CHAIR_MAX] = {};
    DWORD m_dwChairFlags[TABLE_CHAIR_MAX] = {};
    int32_t m_nAgreement[TABLE_CHAIR_MAX] = {};
    int32_t m_nAgreementMatrix[TABLE_CHAIR_MAX][TABLE_CHAIR_MAX] = {};
    int32_t m_nBaseScore = 0;
    int32_t m_nBaseDeposit = 0;
    int32_t m_nRelationMode = 0;
    DWORD m_nTurnBudget = 0;
    DWORD m_dwResetTick = 0;
    DWORD m_dwCountdownTick = 0;
    int32_t m_nCountdownSeconds = 0;
    int32_t m_nLeaveFlags = 0;
    int32_t m_nAbsentCount[TABLE_CHAIR_MAX] = {};
    PlayerSnapshot m_Snapshots[TABLE_CHAIR_MAX] = {};
    std::vector<int32_t> m_StoredResult; // a stored result block, in words
    int32_t m_nStoredChair = -1;
    int32_t m_nStoredWord = 0;
    // One row for each viewing chair, m_nChairCount entries long: at a table of 4, viewer 2 has
    // entries 8 to 11. It stays empty until StoreAnonymousLooks first runs, and emptiness is the
    // test for that. The chair count must not change afterwards, or the rows would shift.
    std::vector<AnonymousLook> m_AnonymousLooks; // chair count x chair count when allocated
    // Slots of fixed length, so slot 3 begins at byte 3 x 52 = 156. Allocated by the first
    // StoreAnonymousNames call that gets a record.
    std::vector<char> m_AnonymousNames;          // chair count x 52 when allocated
    int64_t m_tStartTime = 0;
    CRITICAL_SECTION m_csData;
    int32_t m_nLockedValue = 0;
    int32_t m_nHostUserID = 0;
    BOOL m_bHostChanged = FALSE;
};
