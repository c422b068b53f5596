#include "framework/scene/GameFrame.h"

void CGameFrame::LoadResources() {}

void CGameFrame::CreateChildren() {}

void CGameFrame::OnShowPlayerInfo(int) {}

void CGameFrame::OnHelpButton() {}
