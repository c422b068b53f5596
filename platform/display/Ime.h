#pragma once

#include "platform/win/Types.h"

// Where the input method shows the text being composed. The input method draws that text
// itself; only committed text reaches the program, as WM_CHAR bytes.

DECLARE_HANDLE(HIMC);

#define CFS_DEFAULT 0x0000u
#define CFS_RECT 0x0001u
#define CFS_POINT 0x0002u
#define CFS_FORCE_POSITION 0x0020u

struct COMPOSITIONFORM {
    DWORD dwStyle;
    POINT ptCurrentPos; // client coordinates
    RECT rcArea;
};

// A context for a hosted window; NULL for any other window.
HIMC ImmGetContext(HWND hWnd);
BOOL ImmReleaseContext(HWND hWnd, HIMC hIMC);
// CFS_POINT / CFS_FORCE_POSITION: the composition window's top-left goes to ptCurrentPos;
// CFS_RECT: to rcArea's. It follows the window while that has the keyboard focus.
BOOL ImmSetCompositionWindow(HIMC hIMC, const COMPOSITIONFORM* lpCompForm);
// The last position set, as a CFS_POINT form (CFS_DEFAULT before any).
BOOL ImmGetCompositionWindow(HIMC hIMC, COMPOSITIONFORM* lpCompForm);
