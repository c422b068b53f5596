#include "cardtable/game/ChineseNumerals.h"

#include <iterator>

namespace {

const char* const kNumerals[] = {"零",   "一",   "二",   "三",   "四",   "五",   "六",   "七",   "八",   "九",  "十",
                                 "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十"};

} // namespace

std::string NumberToChineseText(int nNumber)
{
    if (nNumber < 0 || nNumber >= static_cast<int>(std::size(kNumerals)))
        return "N";
    return kNumerals[nNumber];
}
