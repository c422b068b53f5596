#include "framework/app/ChatStyleTag.h"

#include "engine/richtext/MarkupValues.h"
#include "engine/richtext/RichTextElement.h"
#include "engine/util/AttributeValue.h"

namespace {

// Twips to pixels at 96 dots per inch, truncated toward zero.
constexpr int64_t TWIPS_PER_INCH = 1440;
constexpr int64_t PIXELS_PER_INCH = 96;

bool Has(const std::string& body, const char* key) { return body.find(key) != std::string::npos; }

} // namespace

ChatStyleTag ReadChatStyleTag(const std::string& body)
{
    ChatStyleTag tag;
    if (Has(body, "notify")) {
        tag.bNotify = tag.bTaken = true;
        return tag;
    }
    static constexpr struct {
        const char* key;
        DWORD flag;
    } kFlags[] = {{"e=b", ELEMENT_BOLD}, {"e=u", ELEMENT_UNDERLINE}, {"e=i", ELEMENT_ITALIC}};
    for (const auto& flag : kFlags)
        if (Has(body, flag.key))
            tag.dwFlags |= flag.flag;
    if (const size_t at = FindMarkupKey(body, "c="); at != std::string::npos) {
        tag.crColor = static_cast<COLORREF>(ReadMarkupNumber(body.c_str() + at));
        tag.bColor = true;
    }
    if (const size_t at = FindMarkupKey(body, "color="); at != std::string::npos) {
        tag.crColor = ReadMarkupHexColor(body, at);
        tag.bColor = true;
    }
    if (const size_t at = body.find('#'); at != std::string::npos && at + 1 < body.size())
        tag.bColor = MarkupLetterColor(body[at + 1], &tag.crColor) || tag.bColor;
    if (const size_t at = FindMarkupKey(body, "s="); at != std::string::npos) {
        tag.nSize = ReadMarkupNumber(body.c_str() + at) * PIXELS_PER_INCH / TWIPS_PER_INCH;
        tag.bSize = true;
    }
    if (const size_t at = FindMarkupKey(body, "size="); at != std::string::npos) {
        tag.nSize = ReadMarkupNumber(body.c_str() + at);
        tag.bSize = true;
    }
    if (const size_t at = FindMarkupKey(body, "face="); at != std::string::npos) {
        tag.strFace = MarkupValueAfter(body, at);
        tag.bFace = true;
    }
    tag.bSelfLink = Has(body, "e=l") || Has(body, "url=l");
    // A tag holding "url=l" makes its one link, never a second from the "url=" in it.
    if (const size_t at = FindMarkupKey(body, "url="); at != std::string::npos && !Has(body, "url=l")) {
        tag.strUrl = MarkupValueAfter(body, at);
        tag.bUrl = true;
    }
    if (const size_t at = FindMarkupKey(body, "url_text="); at != std::string::npos) {
        std::vector<AttributeValue> values;
        if (ParseAttributeValues(MarkupValueAfter(body, at).c_str(), values) >= 2) {
            for (size_t i = 0; i < values.size() && i < 3; ++i)
                tag.urlText.push_back(values[i].GetString());
            tag.bUrlText = true;
        }
    }
    tag.bTaken = tag.dwFlags != 0 || tag.bColor || tag.bSize || tag.bFace || tag.bSelfLink || tag.bUrl || tag.bUrlText;
    return tag;
}
