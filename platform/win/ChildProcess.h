#pragma once
// Programs that this process starts and keeps watching (the stand-in lobby's clients), in
// place of CreateProcess with a process handle that is waited on. A child is started with
// posix_spawn and its argument vector (never a shell), this process's environment with some
// variables replaced, the standard streams and no other descriptor; its end is posted to a
// window of the caller's.

#include <string>
#include <vector>

#include "platform/win/Window.h"

// gbkPath: the program (GBK path); gbkArgs: the arguments after its name (GBK, handed over
// as UTF-8); environment: "NAME=value" texts (UTF-8) that replace or add variables.
// When the child ends, uMsg is posted to hWnd with wParam = its process id and lParam = its
// exit code (128 + the signal number when a signal ended it). On success *pdwProcessId holds
// the child's id. FALSE when a text is not valid GBK or the program cannot be started.
BOOL StartWatchedProgram(LPCSTR gbkPath, const std::vector<std::string>& gbkArgs,
                         const std::vector<std::string>& environment, HWND hWnd, UINT uMsg, LPDWORD pdwProcessId);
