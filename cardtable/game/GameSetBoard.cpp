#include "cardtable/game/GameSetBoard.h"

void CGameSetBoard::Create() {}
DWORD CGameSetBoard::OnEvent(const ObjectEvent& event) { return Control::OnEvent(event); }
void CGameSetBoard::Apply() {}
CheckBox* CGameSetBoard::GetBox(int nIndex) const
{
    return nIndex >= 0 && nIndex < GAMESET_BOXES ? m_pBoxes[nIndex] : nullptr;
}
void CGameSetBoard::ResetBoxes() {}
