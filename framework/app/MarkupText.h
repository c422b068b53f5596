#pragma once
// Outside text in the client's own markup. A name put into a chat line is escaped with the
// markup's own escape, so that it reads as plain characters; a text drawn on a canvas shows
// its '<' as a full-width one, so that it never starts a colour tag.

#include <string>

// '#' before every '<', '>' and '#' (none of them is a GBK trail byte).
std::string EscapeMarkup(const std::string& text);
// Every '<' becomes the full-width '＜'; the rest stays as it is.
std::string CanvasText(const std::string& text);
