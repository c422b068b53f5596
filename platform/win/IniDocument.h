#pragma once
// The text of a profile (ini) file as lines, with the lookups and edits of the
// profile functions. Untouched lines are written back byte for byte.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniDocument {
public:
    static IniDocument Parse(std::string_view text);
    std::string Serialize() const;

    // Section and key names compare without regard to ASCII case (GBK-aware).
    std::vector<std::string> SectionNames() const;
    // Keys of the first section of that name (empty when there is none).
    std::vector<std::string> KeyNames(std::string_view section) const;
    // The trimmed, unquoted value, or nothing when the key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    bool HasSection(std::string_view section) const;

    // Edits return true when the text changed.
    bool AddSection(std::string_view section);
    bool SetValue(std::string_view section, std::string_view key, std::string_view value);
    bool RemoveKey(std::string_view section, std::string_view key);
    bool RemoveSection(std::string_view section);

private:
    struct Line {
        enum Kind { kOther, kSection, kKey } kind;
        std::string text;  // without the line end
        std::string eol;   // "\r\n", "\n" or "" (last line)
        std::string name;  // section or key name, trimmed
        std::string value; // key lines: the value as it is used
    };

    static Line ParseLine(std::string text, std::string eol);
    // [begin, end) lines of the first section of that name; begin is its header.
    bool FindSection(std::string_view section, size_t& begin, size_t& end) const;
    size_t FindKey(size_t begin, size_t end, std::string_view key) const;

    std::vector<Line> m_lines;
};
