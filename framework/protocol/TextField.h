#pragma once
// Texts of fixed-width record fields, for both ends of the wire: a field may be filled to its
// end without a terminator, and a text cut to a field loses whole characters only, never the
// second byte of a double-byte GBK character.

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/win/Gbk.h"

// The text of the field, read no further than its end.
template <size_t N> std::string FieldText(const char (&field)[N]) { return std::string(field, strnlen(field, N)); }

// How many bytes of the text (nText bytes, or up to its terminator) fit nMax bytes with no
// character cut in two; a lead byte without its second byte does not count.
inline size_t FittedTextLength(const char* pText, size_t nText, size_t nMax)
{
    const size_t nEnd = nText < nMax ? nText : nMax;
    size_t n = 0;
    while (n < nEnd && pText[n]) {
        const size_t nChar = IsDBCSLeadByte(static_cast<BYTE>(pText[n])) ? 2 : 1;
        if (n + nChar > nEnd || (nChar == 2 && !pText[n + 1]))
            break;
        n += nChar;
    }
    return n;
}

// Fills the field of nField bytes with at most nMax bytes of the text (nText bytes, or up to
// its terminator; null is empty) and zeroes the rest: the field always ends terminated.
inline void CopyTextField(char* pField, size_t nField, const char* pText, size_t nText, size_t nMax)
{
    if (nField == 0)
        return;
    const size_t n = pText ? FittedTextLength(pText, nText, nMax < nField - 1 ? nMax : nField - 1) : 0;
    if (n)
        std::memcpy(pField, pText, n);
    std::memset(pField + n, 0, nField - n);
}

// The same for a field of N bytes: at most nMax bytes, by default all but the terminator's.
template <size_t N> void SetFieldText(char (&field)[N], std::string_view text, size_t nMax = N - 1)
{
    CopyTextField(field, N, text.data(), text.size(), nMax);
}
template <size_t N> void SetFieldText(char (&field)[N], const char* pszText, size_t nMax = N - 1)
{
    CopyTextField(field, N, pszText, pszText ? std::strlen(pszText) : 0, nMax);
}
