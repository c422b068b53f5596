/*
 * Turns ini text into a list of lines, each holding its own bytes beside the kind, name and value
 * parsed from them, and does lookups and edits on that list. Parse cuts the text and ParseLine
 * classifies each piece; a key lookup runs FindSection first, then FindKey within the range it
 * found. Edits make their lines through ParseLine too, so the parsed fields agree with the text
 * Serialize writes. Indexes from a lookup hold only until lines are inserted or erased.
 */
#include "platform/win/IniDocument.h"

#include "platform/win/Gbk.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Blanks are below 0x40, so they are never the trail byte of a GBK character.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    // A '\r' can remain in a line's text when no '\n' follows it, as at the end of the file; it
    // must not become part of a value.
    while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s)
{
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

// The position of c outside double-byte characters, or npos (']' can be a trail byte).
size_t FindSingleByte(std::string_view s, char c)
{
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < s.size())
            ++i;
        else if (s[i] == c)
            return i;
    }
    return std::string_view::npos;
}

} // namespace

IniDocument::Line IniDocument::ParseLine(std::string text, std::string eol)
{
    Line line{Line::kOther, std::move(text), std::move(eol), {}, {}};
    // The view must be of line.text, since text has been moved from; name and value are copied out
    // of it before line is returned.
    std::string_view t = Trim(line.text);
    if (t.empty() || t.front() == ';')
        return line;
    // Tested before '=', so "[a=b]" is a section and not a key.
    if (t.front() == '[') {
        std::string_view inner = t.substr(1);
        size_t close = FindSingleByte(inner, ']');
        line.kind = Line::kSection;
        // Without a ']' close is npos and the rest of the line is the name: "[abc" gives "abc".
        // Anything after the ']' is ignored but stays in the text.
        line.name = std::string(Trim(inner.substr(0, close)));
        return line;
    }
    size_t eq = t.find('='); // '=' (0x3D) is never a trail byte
    if (eq == std::string_view::npos)
        return line;
    line.kind = Line::kKey;
    line.name = std::string(Trim(t.substr(0, eq)));
    // Trimming comes before unquoting, so blanks inside quotes survive: k = " v " has the value "
    // v ". Only the first '=' splits, so a=b=c gives a the value "b=c".
    line.value = std::string(Unquote(Trim(t.substr(eq + 1))));
    return line;
}

IniDocument IniDocument::Parse(std::string_view text)
{
    IniDocument doc;
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view body = text.substr(0, nl);
        std::string eol = nl == std::string_view::npos ? "" : "\n";
        // The '\r' belongs to the line end only when a '\n' follows; otherwise it stays in the
        // text, and Serialize still gives back the same bytes.
        if (!body.empty() && body.back() == '\r' && !eol.empty()) {
            body.remove_suffix(1);
            eol = "\r\n";
        }
        doc.m_lines.push_back(ParseLine(std::string(body), eol));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    }
    return doc;
}

std::string IniDocument::Serialize() const
{
    std::string out;
    for (const Line& line : m_lines) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

std::vector<std::string> IniDocument::SectionNames() const
{
    std::vector<std::string> names;
    for (const Line& line : m_lines) {
        if (line.kind == Line::kSection)
            names.push_back(line.name);
    }
    return names;
}

// Stops at the first match, so a later section of the same name is not reached. end is set only
// when the result is true; for the last section it is the line count.
bool IniDocument::FindSection(std::string_view section, size_t& begin, size_t& end) const
{
    for (begin = 0; begin < m_lines.size(); ++begin) {
        if (m_lines[begin].kind == Line::kSection && GbkEqualNoCase(m_lines[begin].name, Trim(section)))
            break;
    }
    if (begin == m_lines.size())
        return false;
    for (end = begin + 1; end < m_lines.size() && m_lines[end].kind != Line::kSection; ++end) {
    }
    return true;
}

// Returns end when the key is missing; of duplicate keys the first wins.
size_t IniDocument::FindKey(size_t begin, size_t end, std::string_view key) const
{
    for (size_t i = begin + 1; i < end; ++i) {
        if (m_lines[i].kind == Line::kKey && GbkEqualNoCase(m_lines[i].name, Trim(key)))
            return i;
    }
    return end;
}

std::vector<std::string> IniDocument::KeyNames(std::string_view section) const
{
    std::vector<std::string> names;
    size_t begin, end;
    if (!FindSection(section, begin, end))
        return names;
    for (size_t i = begin + 1; i < end; ++i) {
        if (m_lines[i].kind == Line::kKey)
            names.push_back(m_lines[i].name);
    }
    return names;
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const
{
    size_t begin, end;
    if (!FindSection(section, begin, end))
        return std::nullopt;
    size_t i = FindKey(begin, end, key);
    if (i == end)
        return std::nullopt;
    return m_lines[i].value;
}

bool IniDocument::HasSection(std::string_view section) const
{
    size_t begin, end;
    return FindSection(section, begin, end);
}

bool IniDocument::AddSection(std::string_view section)
{
    if (HasSection(section))
        return false;
    if (!m_lines.empty()) {
        // A last line without a line end would otherwise run into what is added after it.
        if (m_lines.back().eol.empty())
            m_lines.back().eol = "\r\n";
        // Sets the new section off with a blank line, unless the text already ends in one.
        if (!Trim(m_lines.back().text).empty())
            m_lines.push_back(ParseLine("", "\r\n"));
    }
    std::string header = "[";
    header += Trim(section);
    header += ']';
    m_lines.push_back(ParseLine(std::move(header), "\r\n"));
    return true;
}

bool IniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value)
{
    std::string text = std::string(Trim(key)) + "=" + std::string(value);
    size_t begin, end;
    // A section just added has its header as the last line, so appending puts the key inside it.
    // If nothing was added the section exists, and the FindSection below must succeed.
    if (AddSection(section)) {
        m_lines.push_back(ParseLine(text, "\r\n"));
        return true;
    }
    FindSection(section, begin, end);
    size_t i = FindKey(begin, end, key);
    if (i != end) {
        // Keep the file's spelling of the key and its line end.
        Line& line = m_lines[i];
        std::string replaced = line.name + "=" + std::string(value);
        // Compares the whole text, not the value: "k = v" set to v becomes "k=v" and counts as a
        // change.
        if (replaced == line.text)
            return false;
        line = ParseLine(replaced, line.eol);
        return true;
    }
    size_t last = begin; // after the section's last non-blank line
    for (size_t j = begin + 1; j < end; ++j) {
        if (!Trim(m_lines[j].text).empty())
            last = j;
    }
    // Only the file's final line can lack a line end; without one, x=1 and a new y=2 would be
    // written as "x=1y=2".
    if (m_lines[last].eol.empty())
        m_lines[last].eol = "\r\n";
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(last + 1), ParseLine(text, "\r\n"));
    return true;
}

bool IniDocument::RemoveKey(std::string_view section, std::string_view key)
{
    size_t begin, end;
    if (!FindSection(section, begin, end))
        return false;
    size_t i = FindKey(begin, end, key);
    if (i == end)
        return false;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

bool IniDocument::RemoveSection(std::string_view section)
{
    size_t begin, end;
    if (!FindSection(section, begin, end))
        return false;
    // Takes out the header and all lines up to the next header, comments and blanks included.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(begin),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(end));
    return true;
}
