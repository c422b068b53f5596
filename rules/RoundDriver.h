#pragma once
// Drives the rounds of one table as the game server does: the start with its
// deal, a pre-play setup decided by the server's game logic, throws and passes
// in turn, the round end, scoring and the result. It only calls the rules'
// operations in their order; every check stays with the rules.

#include "rules/VkBrTable.h"

class CRoundDriver {
public:
    enum Outcome { RD_REFUSED = -1, RD_NEXT = 0, RD_ROUND_OVER = 1 };

    explicit CRoundDriver(CVkBrTable& table) : m_table(table) {}
    CRoundDriver(const CRoundDriver&) = delete;
    CRoundDriver& operator=(const CRoundDriver&) = delete;

    // StartGame with its admission checks and the deal: 1, or a refusal code with the chair in chairOut.
    int32_t StartRound(const GameStartArgs& args, int32_t* chairOut);
    // The mode, landlord, ally, special card, roles and multiplier; then the landlord leads.
    // FALSE when no round was started or the setup is not sound.
    BOOL BeginThrowing(const CVkBrTable::RoundSetup& setup);
    // A throw request, checked and applied; the record becomes the throw notice.
    int32_t Throw(CardsThrow* pCardsThrow);
    // A pass request; the record becomes the pass notice.
    int32_t Pass(CardsPass* record);
    // After RD_ROUND_OVER: scores, deposits and levels go to the players and into result;
    // with header and records (room for five), the end notice too, and the minutes played
    // are added. Then the table is made ready for the next round, keeping its players.
    BOOL FinishRound(VkBrGameResult* result, const LevelTitleMap* titles, NoticeHeader* header = nullptr,
                     PlayerResult* records = nullptr);

    BOOL IsThrowing() const { return m_bThrowing; }
    CVkBrTable& Table() { return m_table; }

private:
    CVkBrTable& m_table;
    BOOL m_bStarted = FALSE;
    BOOL m_bThrowing = FALSE;
    BOOL m_bRoundOver = FALSE;
};
