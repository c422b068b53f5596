// The order of the hands on the table.

#include "cardtable/cardgame/CardTableView.h"

void CCardTableView::SortChairCards(int) {}

void CCardTableView::SortOwnHand(int) {}
