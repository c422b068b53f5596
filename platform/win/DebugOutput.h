#pragma once
// OutputDebugStringA: the text a program writes for an attached debugger. A debugger here
// reads the process's standard error, so the text goes there, one line at a time.

#include "platform/win/Types.h"

void OutputDebugStringA(LPCSTR lpOutputString);
