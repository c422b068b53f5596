#pragma once
// The game's chat tables: the voice phrases (a voice message carries the index) and the
// emoticon codes that the player boards turn into faces.

#include <cstddef>

constexpr size_t VOICE_PHRASE_COUNT = 12;
constexpr size_t EMOTICON_CODE_COUNT = 77;

extern const char* const kVoicePhrases[VOICE_PHRASE_COUNT];
// Each is '#' and two characters.
extern const char* const kEmoticonCodes[EMOTICON_CODE_COUNT];
