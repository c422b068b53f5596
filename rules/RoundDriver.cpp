/*
 * Guards the order of a round with three flags. StartRound opens it when StartGame answers 1,
 * BeginThrowing lets Throw and Pass through, and a throw that ends the round closes both until
 * FinishRound settles it and clears the flags.
 */
#include "rules/RoundDriver.h"

int32_t CRoundDriver::StartRound(const GameStartArgs& args, int32_t* chairOut)
{
    m_bStarted = m_bThrowing = m_bRoundOver = FALSE;
    int32_t code = m_table.StartGame(chairOut, args);
    m_bStarted = code == 1 ? TRUE : FALSE;
    return code;
}

BOOL CRoundDriver::BeginThrowing(const CVkBrTable::RoundSetup& setup)
{
    if (!m_bStarted || m_bThrowing || !m_table.ApplyRoundSetup(setup))
        return FALSE;
    // Reached only after ApplyRoundSetup accepted the setup, so a refusal leaves the status and
    // the turn alone.
    m_table.SetStatus(TS_PLAYING | TS_WAITING_THROW);
    m_table.SetCurrentChairTimed(setup.nLandlordChair, m_table.GetThrowWait() + TURN_SPARE_SECONDS);
    m_bThrowing = TRUE;
    return TRUE;
}

int32_t CRoundDriver::Throw(CardsThrow* pCardsThrow)
{
    // Validation comes before ThrowCards, so a refused request changes neither the hand nor the
    // turn.
    if (!m_bThrowing || m_bRoundOver || !m_table.ValidateThrow(pCardsThrow))
        return RD_REFUSED;
    m_table.ThrowCards(pCardsThrow);
    if (m_table.AdvanceAfterThrow(pCardsThrow)) {
        m_bRoundOver = TRUE;
        return RD_ROUND_OVER;
    }
    return RD_NEXT;
}

int32_t CRoundDriver::Pass(CardsPass* record)
{
    if (!m_bThrowing || m_bRoundOver || !m_table.ValidatePass(record))
        return RD_REFUSED;
    m_table.AdvanceAfterPass(record);
    m_table.ResumeWaitingThrow(record);
    return RD_NEXT;
}

BOOL CRoundDriver::FinishRound(VkBrGameResult* result, const LevelTitleMap* titles, NoticeHeader* header,
                               PlayerResult* records)
{
    if (!m_bRoundOver)
        return FALSE;
    // The result has to be filled first, since the end notice is built from it, and Reset comes
    // last.
    m_table.FinishGame(&result->Base, 0, 0, FALSE, titles);
    if (header != nullptr && records != nullptr) {
        m_table.BuildEndNotice(&result->Base, 0, 0, 0, header, records);
        m_table.AddPlayedMinutes(records);
    }
    m_table.Reset(FALSE);
    m_bStarted = m_bThrowing = m_bRoundOver = FALSE;
    return TRUE;
}
