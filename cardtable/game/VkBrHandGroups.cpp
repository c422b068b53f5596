// Around the own hand: drag selection, the smallest group, the card counts and the card
// sizes the layout reads.

#include "cardtable/game/VkBrGameView.h"

void CVkBrGameView::OnDragSelect() {}

void CVkBrGameView::SelectSmallestGroup() {}

void CVkBrGameView::UpdateHandCount(int) {}

void CVkBrGameView::PlaceCardCount(int, int) {}

void CVkBrGameView::SetCardSizeProperties(int, int) {}
