// The text script: in-line tags that change the font renderer's style mid-text.

#include "engine/text/FontRenderer.h"

#include "engine/util/AttributeValue.h"
#include "engine/util/EnginePath.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool IsNameEnd(char c) { return c == '=' || c == ';' || c == '>'; }
// An "=" does not end a value, so "a=b=c" gives the name "a" and the value "b=c".
bool IsValueEnd(char c) { return c == ';' || c == '>'; }

// The tag's head: up to its first ":" (or its end), leading spaces skipped.
std::string HeadOf(const std::string& body)
{
    const size_t start = body.find_first_not_of(' ');
    if (start == std::string::npos)
        return {};
    return body.substr(start, body.find(':', start) - start);
}

} // namespace

// Applies the items of "name=value;name=value" from left to right and stops at the first that
// ApplyTag refuses; the items before it keep their effect. So "size=20;foo;bold" sets the size,
// stops at "foo" and returns TRUE, with "bold" not applied.
BOOL FontRenderer::ParseScript(const char* body, int length)
{
    if (body == nullptr || length <= 0)
        return FALSE;
    // strnlen stops at a zero byte, so a body shorter than length is not read past its terminator.
    std::string tag(body, strnlen(body, static_cast<size_t>(length)));
    if (!tag.empty() && tag.back() == '>')
        tag.pop_back(); // the canvas's line breaker hands the closing bracket along
    LowerAsciiInPlace(tag.data());

    const std::string head = HeadOf(tag);
    if (head == "script" || head == "//")
        return TRUE;

    BOOL result = FALSE;
    size_t p = 0;
    while (p < tag.size()) {
        while (p < tag.size() && (tag[p] == ' ' || tag[p] == ';'))
            ++p;
        const size_t nameStart = p;
        while (p < tag.size() && !IsNameEnd(tag[p]))
            ++p;
        const std::string name = tag.substr(nameStart, p - nameStart);
        std::string value;
        if (p < tag.size()) {
            // At a ";" nothing is skipped and the value stays empty, which is how "bold;italic"
            // gives two items without values.
            while (p < tag.size() && (tag[p] == ' ' || tag[p] == '='))
                ++p;
            const size_t valueStart = p;
            while (p < tag.size() && !IsValueEnd(tag[p]))
                ++p;
            value = tag.substr(valueStart, p - valueStart);
        }
        // An empty name matches no entry, so this also ends the loop after a trailing ";" and at a
        // ">" inside the tag, where p would otherwise stop advancing.
        if (!ApplyTag(name, value))
            break;
        result = TRUE;
    }
    return result;
}

// Finds the entry by exact name and runs it, which changes the style at once. Closing tags that
// read m_layoutStartStyle go back to its values, not to the previous tag's: after
// "size=20;size=30", "/size" asks for the starting height, not 20. Only the colour in it is
// overwritten by tags.
BOOL FontRenderer::ApplyTag(const std::string& name, const std::string& value)
{
    using Apply = BOOL (*)(FontRenderer&, const std::string&);
    struct TagEntry {
        const char* name;
        Apply apply;
    };
    static const TagEntry kTags[] = {
        {"color",
         [](FontRenderer& r, const std::string& v) {
             // Keeps the colour being replaced, one step deep: after "color=1;color=2", "/color"
             // gives 1, and a second "/color" gives 1 again.
             r.m_layoutStartStyle.crColor = r.m_style.crColor;
             r.SetColor(static_cast<COLORREF>(AtoiWrapper(v.c_str())));
             return TRUE;
         }},
        {"c", [](FontRenderer& r, const std::string& v) { return r.ApplyTag("color", v); }},
        {"rgb",
         [](FontRenderer& r, const std::string& v) {
             std::vector<std::string> parts;
             // Tested before anything is stored, so a list without exactly three parts leaves the
             // current and the saved colour as they were.
             if (SplitByComma(v.c_str(), parts) != 3)
                 return FALSE;
             r.m_layoutStartStyle.crColor = r.m_style.crColor;
             // The mask keeps each part within one byte: 300 becomes 44.
             r.SetColor(RGB(AtoiWrapper(parts[0].c_str()) & 0xFF, AtoiWrapper(parts[1].c_str()) & 0xFF,
                            AtoiWrapper(parts[2].c_str()) & 0xFF));
             return TRUE;
         }},
        {"/color",
         [](FontRenderer& r, const std::string&) {
             r.SetColor(r.m_layoutStartStyle.crColor);
             return TRUE;
         }},
        {"size",
         [](FontRenderer& r, const std::string& v) {
             r.SetHeight(AtoiWrapper(v.c_str()));
             return TRUE;
         }},
        {"/size",
         [](FontRenderer& r, const std::string&) {
             r.SetHeight(r.m_layoutStartStyle.nHeight);
             return TRUE;
         }},
        {"fontname",
         [](FontRenderer& r, const std::string& v) {
             // Quotes around the face are optional. Italic and underline are switched off, so the
             // order in a tag matters: "fontname=x;italic" ends italic, "italic;fontname=x" does
             // not.
             r.SelectFont(r.m_style.nHeight, r.m_style.nWeight, UnquoteText(v.c_str()).c_str(), FALSE, FALSE);
             return TRUE;
         }},
        {"/fontname",
         [](FontRenderer& r, const std::string&) {
             r.SelectFont(r.m_style.nHeight, r.m_style.nWeight, r.m_layoutStartStyle.szFace, FALSE, FALSE);
             return TRUE;
         }},
        {"bold",
         [](FontRenderer& r, const std::string& v) {
             const int weight = v.empty() ? 700 : AtoiWrapper(v.c_str());
             r.SelectFont(r.m_style.nHeight, weight, r.m_style.szFace, FALSE, FALSE);
             return TRUE;
         }},
        {"/bold",
         [](FontRenderer& r, const std::string&) {
             r.SelectFont(r.m_style.nHeight, r.m_layoutStartStyle.nWeight, r.m_style.szFace, FALSE, FALSE);
             return TRUE;
         }},
        {"underline",
         [](FontRenderer& r, const std::string&) {
             // Italic is passed on here, and "italic" passes underline on, so the two combine in
             // either order.
             r.SelectFont(r.m_style.nHeight, r.m_style.nWeight, r.m_style.szFace, r.m_style.bItalic, TRUE);
             return TRUE;
         }},
        {"/underline",
         [](FontRenderer& r, const std::string&) {
             r.SelectFont(r.m_style.nHeight, r.m_style.nWeight, r.m_style.szFace, r.m_style.bItalic, FALSE);
             return TRUE;
         }},
        {"italic",
         [](FontRenderer& r, const std::string&) {
             r.SelectFont(r.m_style.nHeight, r.m_style.nWeight, r.m_style.szFace, TRUE, r.m_style.bUnderline);
             return TRUE;
         }},
        {"/italic",
         [](FontRenderer& r, const std::string&) {
             r.SelectFont(r.m_style.nHeight, r.m_style.nWeight, r.m_style.szFace, FALSE, r.m_style.bUnderline);
             return TRUE;
         }},
        {"rowspace",
         [](FontRenderer& r, const std::string& v) {
             r.m_style.nRowSpace = AtoiWrapper(v.c_str());
             return TRUE;
         }},
        {"/rowspace",
         [](FontRenderer& r, const std::string&) {
             r.m_style.nRowSpace = r.m_layoutStartStyle.nRowSpace;
             return TRUE;
         }},
        {"pitch",
         [](FontRenderer& r, const std::string& v) {
             r.m_style.nPitch = AtoiWrapper(v.c_str());
             return TRUE;
         }},
        {"/pitch",
         [](FontRenderer& r, const std::string&) {
             r.m_style.nPitch = r.m_layoutStartStyle.nPitch;
             return TRUE;
         }},
        {"rightmargin",
         [](FontRenderer& r, const std::string& v) {
             r.m_style.nRightMargin = AtoiWrapper(v.c_str());
             return TRUE;
         }},
        {"/rightmargin",
         [](FontRenderer& r, const std::string&) {
             r.m_style.nRightMargin = r.m_layoutStartStyle.nRightMargin;
             return TRUE;
         }},
        {"leftmargin",
         [](FontRenderer& r, const std::string& v) {
             r.m_style.nLeftMargin = AtoiWrapper(v.c_str());
             // The line start only moves right: from 10, "leftmargin=40" makes it 40, and a later
             // "leftmargin=5" changes the margin but leaves the line start at 40.
             if (r.m_style.nLeftMargin > r.m_nLineStartX)
                 r.m_nLineStartX = r.m_style.nLeftMargin;
             return TRUE;
         }},
        {"/leftmargin",
         [](FontRenderer& r, const std::string&) {
             r.m_style.nLeftMargin = r.m_layoutStartStyle.nLeftMargin;
             return TRUE;
         }},
        {"break",
         [](FontRenderer& r, const std::string&) {
             // Puts the pen on the right text edge, 290 for a width of 300 and a margin of 10. The
             // margin can be any int a tag gave, so the subtraction is done in 64 bits and clamped
             // back.
             r.m_nPenX = static_cast<int>(std::clamp<long long>(
                 static_cast<long long>(r.m_nTargetWidth) - r.m_style.nRightMargin, INT32_MIN, INT32_MAX));
             return TRUE;
         }},
    };
    for (const TagEntry& tag : kTags) {
        if (name == tag.name)
            return tag.apply(*this, value);
    }
    return FALSE;
}
