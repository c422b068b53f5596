#include "cardtable/cardgame/CardSprite.h"

int32_t CCardSprite::GetCardValue(int32_t nCardID) { return nCardID % 54; }

void CCardSprite::SelectByDrag()
{
    m_bSelected = TRUE;
    m_dwSelectTime = Now();
    m_bDragMark = FALSE;
    Redraw();
}

void CCardSprite::Unselect()
{
    m_bSelected = FALSE;
    m_bDragMark = FALSE;
    Redraw();
}
