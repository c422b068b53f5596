#include "cardtable/game/VkBrCardImages.h"

#include <cstdio>

int32_t VkBrSizeMode(int32_t nWidth, int32_t nHeight)
{
    const double ratio = nHeight > 0 ? static_cast<double>(nWidth) / nHeight : 1e9;
    if (nWidth <= 800)
        return 2;
    if (nWidth <= 1200)
        return ratio > 1.85 ? 2 : 3;
    if (ratio <= 1.94)
        return 4;
    return ratio <= 2.38 ? 3 : 2;
}

CardSize HandCardSize(int32_t nMode)
{
    if (nMode == 4)
        return {98, 132};
    return nMode == 3 ? CardSize{82, 110} : CardSize{50, 68};
}

CardSize SideCardSize(int32_t nMode)
{
    if (nMode == 4)
        return {82, 110};
    return nMode == 3 ? CardSize{71, 96} : CardSize{50, 68};
}

std::string CardImageName(CardImageKind kind, CardSize size)
{
    char szName[32];
    switch (kind) {
    case CARD_FACE:
        std::snprintf(szName, sizeof szName, "牌正面%dx%d", size.w, size.h);
        break;
    case CARD_BACK:
        std::snprintf(szName, sizeof szName, "牌背面%dx%d", size.w, size.h);
        break;
    case CARD_MARKED:
        std::snprintf(szName, sizeof szName, "珑岫%dx%d", size.h, size.w);
        break;
    }
    return szName;
}
