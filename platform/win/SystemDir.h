#pragma once
// The "system folder": where the hall and the client share the hall settings
// file (wzhd.ini). A setting: $VKBR_SYSTEM_DIR, else
// $XDG_DATA_HOME/vkbr/system (default ~/.local/share/vkbr/system).

#include "platform/win/Types.h"

// Writes the folder (GBK, no trailing separator) and creates it when missing.
// Returns its length, the size needed with the terminator when the buffer is
// too small, or 0 on failure.
UINT GetSystemDirectoryA(LPSTR lpBuffer, UINT uSize);
inline UINT GetSystemDirectory(LPSTR b, UINT n) { return GetSystemDirectoryA(b, n); }
