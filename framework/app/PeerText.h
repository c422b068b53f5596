#pragma once
// Text typed by other players, made fit to stand in a chat line. The result is chat markup
// that the chat view reads as plain characters, faces ('#' codes of two double-byte
// characters), colours and bold, underline and italic; links, sizes, fonts, pictures and
// "notify" are gone. Whatever follows the result in a line is read as it would be alone:
// no tag is left open and no character half.

#include <cstddef>
#include <string>

// A face code: '#' and two double-byte characters.
constexpr size_t FACE_CODE_BYTES = 5;

// Bold text grows by a pixel at every style tag read. The largest sender style put before a
// text (bold at 17 pixels) leaves room for this many reads within the chat box's own cap of
// 30 pixels, whatever larger cap a server notice left; further tags and colour codes go.
constexpr int PEER_TEXT_MAX_STYLE_READS = 13;

// The text up to its first zero byte. Names are not passed here: they are escaped
// (EscapeMarkup), so that nothing in them is read as markup.
std::string SanitizePeerText(const std::string& text);
