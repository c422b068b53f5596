#pragma once
// Reading a notification body whose length the sink has checked against its id's minimum.

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/win/Types.h"

// The word at a byte offset inside the checked minimum.
inline int32_t BodyWord(const BYTE* pBody, int nOffset)
{
    int32_t value;
    std::memcpy(&value, pBody + nOffset, sizeof value);
    return value;
}

// A record of the body, its bytes past the body's end zero.
template <typename T> T BodyRecord(const BYTE* pBody, int nLen)
{
    T record{};
    std::memcpy(&record, pBody, nLen < static_cast<int>(sizeof record) ? static_cast<size_t>(nLen) : sizeof record);
    return record;
}

// The text at nOffset up to its terminator or the body's end.
inline std::string BodyText(const BYTE* pBody, int nLen, int nOffset)
{
    if (!pBody || nOffset >= nLen)
        return {};
    const char* p = reinterpret_cast<const char*>(pBody) + nOffset;
    return std::string(p, strnlen(p, static_cast<size_t>(nLen - nOffset)));
}
