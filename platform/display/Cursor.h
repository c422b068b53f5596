#pragma once

#include "platform/win/Types.h"

// The mouse cursor of the hosted windows: the system cursors, the show-cursor count and
// confining the pointer. Any thread may call these; the display thread applies them.

#define MAKEINTRESOURCEA(id) (reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(id))))
#define IDC_ARROW MAKEINTRESOURCEA(32512)
#define IDC_HAND MAKEINTRESOURCEA(32649)
#define IDC_WAIT MAKEINTRESOURCEA(32514)

// Only the system cursors (hInstance NULL, an IDC_* name); NULL for anything else. The
// handle stays valid for the life of the process and is never destroyed.
HCURSOR LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName);
inline HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName) { return LoadCursorA(hInstance, lpCursorName); }

// Sets the shape over our windows (NULL: no cursor shown); returns the previous one.
HCURSOR SetCursor(HCURSOR hCursor);

// Adds one to (bShow) or takes one from the display count; the cursor shows while the count
// is 0 or more. Returns the new count. The count starts at 0.
int ShowCursor(BOOL bShow);

// Confines the pointer to a screen rectangle inside the focused window (NULL: frees it).
// GetClipCursor gives that rectangle, or the whole desktop when the pointer is free.
BOOL ClipCursor(const RECT* lpRect);
BOOL GetClipCursor(RECT* lpRect);
