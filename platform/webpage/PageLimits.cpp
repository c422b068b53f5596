/*
 * Scans the tags once, without building a tree, and gives up at the first count past a bound. A
 * stack holds the names of the open elements, and a running count tells how many of them are
 * tables; a start tag pushes its name and an end tag unwinds to its nearest match. The name lists
 * decide which start tags are counted but not pushed. BuildPage parses only markup that passes
 * here.
 */
#include "platform/webpage/PageLimits.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "platform/webpage/PageRecords.h"

namespace web {

namespace {

bool OneOf(std::string_view name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never hold others.
bool IsVoid(std::string_view name)
{
    return OneOf(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "keygen", "link", "meta", "param",
                        "source", "track", "wbr"});
}

// Elements the parser closes by itself when the next of their kind starts: they do not nest.
bool EndsItself(std::string_view name)
{
    // Pushing these would make a flat list of 200 unclosed li tags look 200 deep and fail the
    // depth bound.
    return OneOf(name, {"p", "li", "dt", "dd", "td", "th", "tr", "option", "optgroup", "thead", "tbody", "tfoot",
                        "colgroup", "caption", "rp", "rt", "html", "head", "body"});
}

// Elements whose content is text up to their end tag.
bool HoldsRawText(std::string_view name)
{
    return OneOf(name, {"script", "style", "textarea", "title", "xmp", "noembed", "noframes", "plaintext"});
}

} // namespace

bool PageWithinLimits(const std::string& html)
{
    // Every name on the stack is a view into this copy, so it must stay alive and unchanged until
    // the scan ends.
    std::string lower = html;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string_view text(lower);
    std::vector<std::string_view> open;
    int elements = 0;
    int tables = 0;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        if (text.compare(i, 4, "<!--") == 0) {
            const size_t end = text.find("-->", i + 4);
            // An unclosed comment swallows the rest of the markup.
            i = end == std::string_view::npos ? text.size() : end + 3;
            continue;
        }
        const bool bClose = i + 1 < text.size() && text[i + 1] == '/';
        size_t k = i + 1 + (bClose ? 1 : 0);
        // A "<" with no letter after it is plain text, as in "a < b".
        if (k >= text.size() || !std::isalpha(static_cast<unsigned char>(text[k]))) {
            ++i;
            continue;
        }
        const size_t nameStart = k;
        while (k < text.size() && (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '-'))
            ++k;
        const std::string_view name = text.substr(nameStart, k - nameStart);
        // A ">" inside a quoted attribute value does not end the tag.
        char quote = 0;
        for (; k < text.size(); ++k) {
            const char c = text[k];
            if (quote != 0)
                quote = c == quote ? 0 : quote;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '>')
                break;
        }
        i = std::min(k + 1, text.size());
        if (bClose) {
            // An end tag closes its element and what it holds; a stray one closes nothing.
            const auto found = std::find(open.rbegin(), open.rend(), name);
            if (found != open.rend()) {
                // base() points one past the match, hence the step back. With div, table and b
                // open, "</div>" drops all three and lowers tables by 1.
                const auto first = found.base() - 1;
                tables -= static_cast<int>(std::count(first, open.end(), "table"));
                open.erase(first, open.end());
            }
            continue;
        }
        // Void and raw text elements count here too, though they never reach the stack.
        if (++elements > PAGE_MAX_ELEMENTS)
            return false;
        if (HoldsRawText(name)) {
            const size_t end = text.find(std::string("</").append(name), i);
            // Goes on at the end tag itself, which then closes nothing, since raw text names are
            // never pushed.
            i = end == std::string_view::npos ? text.size() : end;
            continue;
        }
        // "<div/>" opens a div all the same: only void elements stay empty.
        if (IsVoid(name) || EndsItself(name))
            continue;
        open.push_back(name);
        tables += name == "table" ? 1 : 0;
        if (static_cast<int>(open.size()) > PAGE_MAX_DEPTH || tables > PAGE_MAX_TABLE_DEPTH)
            return false;
    }
    return true;
}

} // namespace web
