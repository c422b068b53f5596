// The game view's layout for the view rectangle.

#include "cardtable/game/VkBrGameView.h"

void CVkBrGameView::Layout() {}
void CVkBrGameView::PlaceTurnClock(int, int, int, int) {}
void CVkBrGameView::PlaceChoiceButtons() {}
void CVkBrGameView::PlaceCornerButtons(int, int, int, int) {}
void CVkBrGameView::RedrawExtraCards() {}
void CVkBrGameView::ShowGiveWayNotice() {}
void CVkBrGameView::PlaceGiveWayNotice() {}
BOOL CVkBrGameView::IsOwnHandLarge() { return FALSE; }
