#pragma once
// GetCommandLineA: the program's arguments after its name, joined by blanks, in GBK. Unlike
// Windows it never holds the program path. An argument that is not valid UTF-8 (or has a
// character GBK lacks) makes the whole text empty, so no half-converted line is read.

#include "platform/win/Types.h"

LPSTR GetCommandLineA();
inline LPSTR GetCommandLine() { return GetCommandLineA(); }

// Replaces the text GetCommandLineA gives (GBK), for tests and tools; null goes back to the
// process's own arguments.
void SetCommandLineA(LPCSTR lpCommandLine);
