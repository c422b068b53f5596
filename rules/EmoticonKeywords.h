#pragma once
// The keywords that name the chat emoticons, built at start-up and kept for the run.

#include <string>
#include <vector>

constexpr int EMOTICON_KEYWORD_COUNT = 11;
extern const char* const g_EmoticonKeywordArray[EMOTICON_KEYWORD_COUNT];
extern const std::vector<std::string> g_EmoticonKeywords; // the array's texts, same order
