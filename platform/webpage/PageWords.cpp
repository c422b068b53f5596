/*
 * Cuts UTF-8 text into words and blanks for litehtml by walking it as wide characters. At each
 * boundary next to a CJK character it asks a LineBreakRule, keyed by GBK bytes, whether a line may
 * break there. The rule carries state from one character to the next, so each character is added
 * to it in text order.
 */
#include "platform/webpage/PageWords.h"

#include <litehtml/utf8_strings.h>

#include <cstdint>
#include <string>

#include "platform/gdi/LineBreak.h"
#include "platform/win/Gbk.h"

namespace web {

namespace {

bool IsBlank(wchar_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Ideographs, kana, CJK punctuation and full-width forms: a line may end around each.
bool IsCjk(wchar_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

std::string Utf8(const std::wstring& text) { return litehtml::wchar_to_utf8(text).c_str(); }

// The key the line-break rule reads: the character's GBK bytes.
uint32_t BreakKey(wchar_t c)
{
    if (c < 0x80)
        return static_cast<uint32_t>(c);
    std::string gbk;
    // A character without a one- or two-byte GBK form gets the key 0.
    if (!Utf8ToGbk(Utf8(std::wstring(1, c)), gbk) || gbk.empty() || gbk.size() > 2)
        return 0;
    return LineBreakKey(gbk.data(), static_cast<int>(gbk.size()));
}

} // namespace

void SplitPageText(const char* text, const std::function<void(const char*)>& onWord,
                   const std::function<void(const char*)>& onSpace)
{
    const std::wstring in = static_cast<const wchar_t*>(litehtml::utf8_to_wchar(text));
    std::wstring word;
    // Does nothing for an empty word, so blanks in a row are fine. The pointer handed over belongs
    // to a temporary and is valid during the call alone.
    auto endWord = [&]() {
        if (!word.empty())
            onWord(Utf8(word).c_str());
        word.clear();
    };
    LineBreakRule rule;
    bool cjkBefore = false;
    for (const wchar_t c : in) {
        const uint32_t key = BreakKey(c);
        if (IsBlank(c)) {
            endWord();
            onSpace(Utf8(std::wstring(1, c)).c_str());
        } else {
            const bool cjk = IsCjk(c);
            // Testing both sides also splits at the change of script: in "ab中" a break before the
            // ideograph is asked for, in "中ab" one before the a, but none between a and b.
            if ((cjk || cjkBefore) && rule.AllowsBreakBefore(key))
                endWord();
            word += c;
            cjkBefore = cjk;
        }
        // Added after the question, which concerns the break between the earlier characters and
        // this one; blanks count too.
        rule.Add(key);
    }
    endWord();
}

} // namespace web
