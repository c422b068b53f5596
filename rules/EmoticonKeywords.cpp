/*
 * Defines the emoticon keywords as constant literals and copies them into a string vector during
 * static initialisation.
 */
#include "rules/EmoticonKeywords.h"

const char* const g_EmoticonKeywordArray[EMOTICON_KEYWORD_COUNT] = {
    "#电话", "#便便", "#beated", "#cool", "#cry", "#embarrassed", "#en", "#hurt", "#innocent", "#loser", "#sexy"};

const std::vector<std::string> g_EmoticonKeywords(g_EmoticonKeywordArray,
                                                  g_EmoticonKeywordArray + EMOTICON_KEYWORD_COUNT);
