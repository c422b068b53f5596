#pragma once
// SecureZeroMemory: zeroes a buffer with stores the compiler may not drop, for secrets that
// must not outlive their use.

#include <cstddef>

inline void SecureZeroMemory(void* pDest, size_t nBytes)
{
    volatile unsigned char* p = static_cast<volatile unsigned char*>(pDest);
    while (nBytes--)
        *p++ = 0;
}
