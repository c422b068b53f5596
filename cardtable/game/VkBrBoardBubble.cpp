// The board's chat bubble.

#include "cardtable/game/VkBrPlayerBoard.h"

void CVkBrPlayerBoard::PlaceChatBubble() {}
