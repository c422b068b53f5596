// The game view's handlers of the game's messages and of the round's flow that later
// steps of the table fill; until then they do nothing.

#include "cardtable/game/VkBrGameView.h"
