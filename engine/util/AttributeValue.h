#pragma once

#include "platform/win/Types.h"

#include <string>
#include <vector>

// A typed value of a markup tag.
class AttributeValue {
public:
    AttributeValue() = default;
    explicit AttributeValue(std::string text) : m_strText(std::move(text)) {}
    AttributeValue(const AttributeValue&) = default;
    AttributeValue& operator=(const AttributeValue&) = default;

    void SetType(BYTE type, BYTE flag);
    BYTE GetType() const { return m_byType; }
    BYTE GetFlag() const { return m_byFlag; }

    std::string GetString() const { return m_strText; }
    // atoi of the text.
    int GetInt() const;
    // 1 for "TRUE", 0 for "FALSE" (exact case), else GetInt().
    int GetBool() const;

private:
    std::string m_strText;
    BYTE m_byType = 0;
    BYTE m_byFlag = 0;
};

// Appends every comma-separated piece of `text` as a value of type 5, flag 0: adjacent
// commas give empty values, a comma at the very end adds nothing, an empty text nothing.
// Returns the list's size.
int ParseAttributeValues(const char* text, std::vector<AttributeValue>& list);

// The same cut into plain texts; returns the list's size.
int SplitByComma(const char* text, std::vector<std::string>& list);

// The text between the first and the last double quote; unchanged with fewer than two.
std::string UnquoteText(const char* text);

// atoi.
int AtoiWrapper(const char* text);
