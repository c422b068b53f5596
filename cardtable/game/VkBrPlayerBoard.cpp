#include "cardtable/game/VkBrPlayerBoard.h"

void CVkBrPlayerBoard::CreateBoard(int nSeat) { m_nSeat = nSeat; }
void CVkBrPlayerBoard::SetPlayer(int) {}
void CVkBrPlayerBoard::ClearPlayer() {}
void CVkBrPlayerBoard::ResetRound() {}
void CVkBrPlayerBoard::DrawNameBoard() {}
void CVkBrPlayerBoard::PlaceBoard() {}
void CVkBrPlayerBoard::PlaceTip() {}
POINT* CVkBrPlayerBoard::GetClockPosition(POINT* pOut, BOOL) { return pOut; }
void CVkBrPlayerBoard::ShowAutoPlay(BOOL) {}
void CVkBrPlayerBoard::ShowOffline(BOOL) {}
void CVkBrPlayerBoard::SetCardCount(int) {}
void CVkBrPlayerBoard::MoveCardCount(int, int) {}
void CVkBrPlayerBoard::ShowCharacter() {}
void CVkBrPlayerBoard::HideCharacter() {}
BOOL CVkBrPlayerBoard::IsCharacterShown() { return FALSE; }
void CVkBrPlayerBoard::ShowRankBadge() {}
void CVkBrPlayerBoard::SetPictureImage(PictureObject*, const char*, int) {}
