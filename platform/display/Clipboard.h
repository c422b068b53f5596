#pragma once

#include "platform/display/GlobalMemory.h"
#include "platform/win/Types.h"

// The desktop clipboard, text only: CF_TEXT is GBK with "\r\n" line ends on our side and
// UTF-8 with "\n" at SDL's clipboard; characters GBK lacks arrive as '?'. The clipboard works
// while a display loop runs; without one it cannot be opened.

#define CF_TEXT 1u

// FALSE while another thread has it open, or without a display loop. The owner is not kept.
BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
// Needs the clipboard open on this thread, as the two below do.
BOOL EmptyClipboard();
// Takes the text (up to its first zero byte, within the block) of a GlobalAlloc block. On
// success the clipboard owns hMem and returns it; on failure (another format, a handle that is
// not a block, no display) it returns NULL and the caller still owns hMem.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The text as a zero-terminated block the clipboard owns: valid until the clipboard is emptied,
// set or read again. NULL when there is no text.
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
