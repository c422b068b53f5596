#pragma once
// Files that only their owner may read or write: key files, and settings files that hold a
// password. Paths are GBK, mapped by the path layer.

#include "platform/win/Types.h"

// Creates the file empty with mode 0600 when it is missing; an existing file gets mode 0600.
// FALSE when that cannot be done (the folder above must exist).
BOOL MakePrivateFile(LPCSTR gbkPath);

// Puts a new file of mode 0600 holding the bytes in place, whole or not at all. FALSE when
// a file of that name exists already (it is left as it is) or the file cannot be written.
BOOL CreatePrivateFile(LPCSTR gbkPath, const void* pData, DWORD nSize);
