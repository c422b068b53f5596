#pragma once
// The names and sizes of the card images: faces, backs and the two marked cards, in the
// sizes of the size modes 2, 3 and 4.

#include <cstdint>
#include <string>

struct CardSize {
    int32_t w;
    int32_t h;
};

enum CardImageKind { CARD_FACE, CARD_BACK, CARD_MARKED };

// The size mode of a "MainGame" rectangle: 2 small, 3 middle, 4 large cards.
int32_t VkBrSizeMode(int32_t nWidth, int32_t nHeight);
// The own hand's (and faces') card size of a size mode; other modes count as 2.
CardSize HandCardSize(int32_t nMode);
// Another chair's closed hand and the pile.
CardSize SideCardSize(int32_t nMode);
// "牌正面WxH", "牌背面WxH"; the marked cards lie across: "珑岫HxW".
std::string CardImageName(CardImageKind kind, CardSize size);
