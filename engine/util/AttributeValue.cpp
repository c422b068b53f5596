/*
 * Splits comma-separated text into AttributeValue objects or strings, and converts texts to
 * numbers with atoi, so text that does not start with a number gives 0. Both splitters go through
 * ForEachCommaPiece.
 */
#include "engine/util/AttributeValue.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr BYTE kParsedValueType = 5;

// Calls `add` for every piece between commas; a comma at the very end adds nothing.
template <typename Add> void ForEachCommaPiece(const char* text, Add add)
{
    if (!text || !*text)
        return;
    const char* start = text;
    // Empty pieces before a comma are kept: "1,,2," gives "1", "" and "2".
    for (;;) {
        const char* comma = std::strchr(start, ',');
        if (!comma) {
            if (*start)
                add(std::string(start));
            return;
        }
        add(std::string(start, comma));
        start = comma + 1;
    }
}

} // namespace

void AttributeValue::SetType(BYTE type, BYTE flag)
{
    m_byType = type;
    m_byFlag = flag;
}

int AttributeValue::GetInt() const { return std::atoi(m_strText.c_str()); }

int AttributeValue::GetBool() const
{
    if (m_strText == "TRUE")
        return 1;
    if (m_strText == "FALSE")
        return 0;
    return GetInt();
}

// Appends to the list without clearing it, as SplitByComma does, so the returned size is the
// number of pieces only when the caller passes an empty list.
int ParseAttributeValues(const char* text, std::vector<AttributeValue>& list)
{
    ForEachCommaPiece(text, [&](std::string piece) {
        AttributeValue value(std::move(piece));
        value.SetType(kParsedValueType, 0);
        list.push_back(std::move(value));
    });
    return static_cast<int>(list.size());
}

int SplitByComma(const char* text, std::vector<std::string>& list)
{
    ForEachCommaPiece(text, [&](std::string piece) { list.push_back(std::move(piece)); });
    return static_cast<int>(list.size());
}

std::string UnquoteText(const char* text)
{
    const char* first = std::strchr(text, '"');
    const char* last = std::strrchr(text, '"');
    // With fewer than two quotes the text comes back whole; otherwise any quotes between the outer
    // two stay.
    if (!first || first == last)
        return text;
    return std::string(first + 1, last);
}

int AtoiWrapper(const char* text) { return std::atoi(text); }
