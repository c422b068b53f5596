#pragma once
// Text fields of the records: a peer's field may lack its terminator.

#include <cstddef>
#include <cstring>

// Copies at most nMax bytes of the text in pFrom (nFrom bytes, up to its terminator) into the
// field pTo of nField bytes, which ends terminated.
inline void CopyText(char* pTo, size_t nField, const char* pFrom, size_t nFrom, size_t nMax)
{
    std::memset(pTo, 0, nField);
    size_t n = 0;
    while (n < nFrom && n < nMax && n + 1 < nField && pFrom[n])
        ++n;
    std::memcpy(pTo, pFrom, n);
}
