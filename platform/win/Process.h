#pragma once
// Starting another program, in place of CreateProcess. The program gets its arguments as
// they are given (no command-line text to split, no shell), this process's environment and
// folder, and the standard streams; no other handle is inherited. The child is reaped in
// the background.

#include <string>
#include <vector>

#include "platform/win/Types.h"

// gbkPath: the program, a GBK path with '\' or '/'; gbkArgs: the arguments after the
// program name, GBK. FALSE when a text is not valid GBK or the program cannot be started.
BOOL StartProgram(LPCSTR gbkPath, const std::vector<std::string>& gbkArgs);
