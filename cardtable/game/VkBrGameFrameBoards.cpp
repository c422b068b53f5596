// The player detail boards of the game's frame scene. The framework has none of these
// boards yet; until it has, the game shows none and the scene takes the calls.

#include "cardtable/game/VkBrGameFrame.h"

void CVkBrGameFrame::ShowPlayerDetailOf(int, int, int) {}
void CVkBrGameFrame::HidePlayerDetail(int) {}
void CVkBrGameFrame::PlacePlayerDetailAt(int, int, int) {}
void CVkBrGameFrame::PlacePlayerDetailBySideBar(int, BOOL) {}
void CVkBrGameFrame::ShowPlayerDetail(const BYTE*, int) {}
void CVkBrGameFrame::ShowPlayerDetailEx(const PlayerRecord&) {}
void CVkBrGameFrame::RefreshPlayerDetail() {}
void CVkBrGameFrame::ShowPinnedPlayerDetail(const BYTE*, int) {}
