#pragma once
// Window messages between the user's processes (the lobby and the client).
//
// A window that another process may reach is offered by ExposeWindow: it gets a
// 32-bit handle above every local one, unique among the user's processes while
// the window lives. IsWindow, PostMessageA (the four words, in order),
// SendMessageTimeoutA with WM_COPYDATA (the bytes are copied; the handler runs
// on the window's thread; its result comes back, or 0 after the time-out, when
// a late answer is dropped), GetWindowThreadProcessId and FindWindowA by class
// then work on such handles from any process that called IpcStartup.
// Each process serves its windows on one Unix domain socket in IpcFolder().

#include <span>
#include <string>

#include "platform/win/Window.h"

// Makes other processes' windows reachable from this one. Later calls do nothing.
// FALSE when the folder of the names cannot be used.
BOOL IpcStartup();

// Offers a live local window of this process under its handle and its class
// name; returns the handle other processes use (the same for every call on one
// window), NULL on failure. The offer ends with the window or the process.
HWND ExposeWindow(HWND hWnd);

// The message numbers other processes may post to this process's windows. Posted words are
// never pointers across processes, so every other post (WM_COPYDATA among them) is refused
// with a log line; none is accepted until this is called. Copy-data records always travel.
void IpcAcceptPosts(std::span<const UINT> messages);

// Inside a WM_COPYDATA handler: the process that sent the record (checked by the
// socket's peer credentials); this process's id for a record sent from within it.
DWORD GetCopyDataSenderProcessId(const COPYDATASTRUCT* data);

// $XDG_RUNTIME_DIR/vkbr, or /tmp/vkbr-<uid> when that is unset: made with mode
// 0700 and used only when owned by the user and closed to others. Empty otherwise.
std::string IpcFolder();
