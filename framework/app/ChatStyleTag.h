#pragma once
// What one style tag of the chat markup asks for, as the chat view reads it. Each key is
// searched anywhere in the tag (its first occurrence), so one tag may carry several keys and
// a value that happens to contain a key triggers it too. The chat view applies the request;
// the peer-text sanitiser keeps only its harmless parts.

#include "platform/win/Types.h"

#include <cstdint>
#include <string>
#include <vector>

struct ChatStyleTag {
    bool bNotify = false; // "notify": taken, nothing else is read
    DWORD dwFlags = 0;    // ELEMENT_BOLD, ELEMENT_UNDERLINE, ELEMENT_ITALIC of "e=b", "e=u", "e=i"
    bool bColor = false;  // "c=", "color=" or a '#' letter colour, the last one read
    COLORREF crColor = 0;
    bool bSize = false; // "s=" (in twips) and then "size=" (pixels), the last one read
    int64_t nSize = 0;  // in pixels, not yet capped; below 1 the size stays
    bool bFace = false; // "face=": the value, not yet cut to the face field
    std::string strFace;
    bool bSelfLink = false; // "e=l" or "url=l": the text up to the next "<>" links to itself
    bool bUrl = false;      // "url=" (not with "url=l"): a link to the value
    std::string strUrl;
    bool bUrlText = false; // "url_text=" with at least two values: target, text, picture
    std::vector<std::string> urlText;
    bool bTaken = false; // the tag is a style tag
};

// Reads the tag's body (without '<' and '>'), or a two-byte '#' code.
ChatStyleTag ReadChatStyleTag(const std::string& body);
