// The board's role icon and badge, finishing place and alert.

#include "cardtable/game/VkBrPlayerBoard.h"

void CVkBrPlayerBoard::SetRole(BOOL bShown, int nRole)
{
    m_bRoleShown = bShown;
    m_nRole = nRole;
}

void CVkBrPlayerBoard::PlaceRoleBadge() {}

void CVkBrPlayerBoard::ShowPlace(int) {}

void CVkBrPlayerBoard::HidePlace() {}

void CVkBrPlayerBoard::PlacePlace() {}

void CVkBrPlayerBoard::ShowAlert(int, int) {}

void CVkBrPlayerBoard::HideAlert() {}
