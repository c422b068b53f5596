#pragma once

#include "platform/win/Types.h"

// Global memory blocks, as the clipboard hands them over. The handle is the block's first
// byte, as for GMEM_FIXED on Windows, so GlobalLock gives the handle itself back; every call
// checks that the handle is a live block of ours and fails (NULL, 0) otherwise.

typedef HANDLE HGLOBAL;

#define GMEM_FIXED 0x0000u
#define GMEM_MOVEABLE 0x0002u
#define GMEM_ZEROINIT 0x0040u
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

// NULL when dwBytes is 0 or memory runs out; zero-filled with GMEM_ZEROINIT.
HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
LPVOID GlobalLock(HGLOBAL hMem);
BOOL GlobalUnlock(HGLOBAL hMem); // FALSE once the lock count is back at 0
SIZE_T GlobalSize(HGLOBAL hMem);
HGLOBAL GlobalFree(HGLOBAL hMem); // NULL when freed, the handle when it is not ours
