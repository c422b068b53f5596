// The steps of the game's other phases (the call of an ally, open or dark play, buying
// three, the hand check, the waiting texts, the rules pages, the voice box) and the boxes of
// the round's end, as the flow of the table calls them: they do nothing until they come.

#include "cardtable/game/VkBrGameView.h"
