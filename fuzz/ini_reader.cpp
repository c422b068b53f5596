// Any bytes as a profile file: parsing keeps them exactly, lookups and edits
// stay in bounds, and an edit reads back.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/win/Gbk.h"
#include "platform/win/IniDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    IniDocument doc = IniDocument::Parse(text);
    if (doc.Serialize() != text)
        std::abort();

    for (const std::string& section : doc.SectionNames()) {
        for (const std::string& key : doc.KeyNames(section)) {
            if (!doc.Value(section, key))
                std::abort(); // a listed key must be found
        }
    }

    // Edit with names taken from the input (no line breaks, no '=' in the key).
    std::string section, key;
    for (char c : text.substr(0, 8))
        if (c != '\r' && c != '\n' && c != ']' && c != '[')
            section += c;
    for (char c : text.substr(std::min<size_t>(8, text.size()), 8))
        if (c != '\r' && c != '\n' && c != '=' && c != ';' && c != '[')
            key += c;
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    // Trailing blanks are trimmed, and a lead byte at the very end would swallow
    // the closing ']' of the header: drop both until neither is left.
    for (bool changed = true; changed;) {
        changed = false;
        while (!section.empty() && isBlank(section.back())) {
            section.pop_back();
            changed = true;
        }
        for (size_t i = 0; i < section.size(); ++i) {
            if (IsDBCSLeadByte(static_cast<BYTE>(section[i])) && ++i == section.size()) {
                section.pop_back();
                changed = true;
            }
        }
    }
    while (!key.empty() && isBlank(key.back()))
        key.pop_back();
    while (!key.empty() && isBlank(key.front()))
        key.erase(0, 1);
    if (key.empty() || section.empty() || isBlank(section.front()))
        return 0;
    doc.SetValue(section, key, "fuzz");
    IniDocument again = IniDocument::Parse(doc.Serialize());
    std::optional<std::string> value = again.Value(section, key);
    if (!value || *value != "fuzz")
        std::abort();
    doc.RemoveKey(section, key);
    doc.RemoveSection(section);
    return 0;
}
