/*
 * Holds helpers for integers, strings, paths, the time and ids, which work on the caller's buffers
 * and keep no state between calls. The string cutters edit the text in place, so it must be
 * writable, and the fields they yield live only as long as it does. Random ids are built from the
 * byte source and the hex writer.
 */
#include "net/Support.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <ctime>

// The bit width is one more than the index of the highest set bit: 10 is 1010 in binary, width 4,
// so the result is 3.
uint32_t IntLog2(uint32_t n) { return n < 2 ? 0 : static_cast<uint32_t>(std::bit_width(n)) - 1; }

uint32_t IntPow2(int n)
{
    if (n < 1)
        return 1;
    // Shifting a 32-bit value by 32 or more is undefined, so those exponents are answered before
    // the shift.
    return n > 31 ? 0 : 1u << n;
}

void SafeStrCopy(char* pszDest, const char* pszSrc, int nLen)
{
    if (!pszDest || !pszSrc)
        return;
    if (nLen == -1)
        std::strcpy(pszDest, pszSrc);
    else if (nLen > 0)
        std::strncpy(pszDest, pszSrc, static_cast<size_t>(nLen));
}

void BytesToHex(const uint8_t* pBytes, size_t nCount, std::string& strOut)
{
    static const char kDigits[] = "0123456789abcdef";
    strOut.reserve(strOut.size() + nCount * 2);
    for (size_t i = 0; i < nCount; ++i) {
        strOut += kDigits[pBytes[i] >> 4];
        strOut += kDigits[pBytes[i] & 0xF];
    }
}

char* TrimSpaces(char* pszText)
{
    if (!pszText)
        return pszText;
    size_t nStart = 0;
    while (pszText[nStart] == ' ')
        ++nStart;
    size_t nEnd = std::strlen(pszText);
    // Stopping at nStart keeps an all-blank text from running backwards past its start; it ends up
    // empty.
    while (nEnd > nStart && pszText[nEnd - 1] == ' ')
        --nEnd;
    // Source and destination overlap when leading blanks are dropped, hence memmove and not
    // memcpy.
    std::memmove(pszText, pszText + nStart, nEnd - nStart);
    pszText[nEnd - nStart] = '\0';
    return pszText;
}

int SplitString(char* pszText, char** ppFields, int nMax, char** ppRest)
{
    if (ppRest)
        *ppRest = nullptr;
    if (!pszText)
        return 0;
    int nCount = 0;
    char* p = pszText;
    while (nCount < nMax) {
        ppFields[nCount++] = p;
        char* pBar = std::strchr(p, '|');
        if (!pBar)
            break;
        *pBar = '\0';
        p = pBar + 1;
        // With nMax 2, "a|b|c" gives the fields "a" and "b" and leaves "c" as the rest; "a|b"
        // leaves the rest null.
        if (nCount == nMax && ppRest)
            *ppRest = p;
    }
    return nCount;
}

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A GBK lead byte: the byte after it belongs to the same character, even a '\'.
bool IsDbcsLead(char c)
{
    unsigned char b = static_cast<unsigned char>(c);
    return b >= 0x81 && b <= 0xFE;
}

} // namespace

void GetPathPart(const char* pszPath, uint32_t dwParts, char* pszOut)
{
    pszOut[0] = '\0';
    if (!pszPath)
        return;
    size_t nLen = std::strlen(pszPath);
    if (nLen >= SUPPORT_MAX_PATH)
        return;

    // Boundaries as _splitpath finds them: drive "X:", directory up to the last separator,
    // extension from the last dot of the file part.
    size_t nDirStart = (nLen >= 2 && pszPath[1] == ':') ? 2 : 0;
    size_t nNameStart = nDirStart;
    size_t nLastDot = nLen;
    for (size_t i = nDirStart; i < nLen; ++i) {
        // A trail byte can have the value of '\', so the pair is skipped whole and never taken for
        // a separator.
        if (IsDbcsLead(pszPath[i]) && i + 1 < nLen) {
            ++i;
            continue;
        }
        if (IsSeparator(pszPath[i])) {
            nNameStart = i + 1;
            // A dot before this separator belongs to a directory name: "C:\a.b\c" has the name "c"
            // and no extension.
            nLastDot = nLen;
        } else if (pszPath[i] == '.') {
            nLastDot = i;
        }
    }

    struct Piece {
        uint32_t dwFlag;
        size_t nBegin, nEnd;
    };
    const Piece pieces[] = {
        {PATH_PART_DRIVE, 0, nDirStart},
        {PATH_PART_DIR, nDirStart, nNameStart},
        {PATH_PART_FNAME, nNameStart, nLastDot},
        {PATH_PART_EXT, nLastDot, nLen},
    };
    size_t nOut = 0;
    for (const Piece& piece : pieces) {
        if (!(dwParts & piece.dwFlag))
            continue;
        // The pieces adjoin without overlapping, so the output is never longer than the path,
        // whose length was checked above.
        std::memcpy(pszOut + nOut, pszPath + piece.nBegin, piece.nEnd - piece.nBegin);
        nOut += piece.nEnd - piece.nBegin;
    }
    pszOut[nOut] = '\0';
}

int64_t GetNowTime() { return static_cast<int64_t>(std::time(nullptr)); }

bool MakeRandomId(char* pszId)
{
    if (pszId[0] != '\0')
        return false;
    uint8_t random[32];
    if (!MakeRandomBytes(random, sizeof(random)))
        return false;
    std::string strHex;
    BytesToHex(random, sizeof(random), strHex);
    // Two digits per byte make 64 characters, of which the first 30 are kept.
    std::memcpy(pszId, strHex.data(), 30);
    pszId[30] = '\0';
    return true;
}
