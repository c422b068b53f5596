// The table view's game requests and its small helpers on the sprites and boards.

#include "cardtable/cardgame/CardTableView.h"

DWORD CCardTableView::SendGameRequest(DWORD, DWORD, const void*, int) { return 0; }

void CCardTableView::UnselectAll() {}

void CCardTableView::SelectCards(const int32_t*, int) {}

void CCardTableView::ShowPlayerLevels() {}

void CCardTableView::RedrawOwnNamePlate() {}

void CCardTableView::ResetIdleTable() {}
