#pragma once

#include "platform/win/Types.h"

#include <string>
#include <vector>

// Opening links in the desktop's own programs, in place of ShellExecute. Only two kinds of
// target are opened, each with xdg-open started through posix_spawn with the target as its
// one argument (never through a shell, with no descriptor of ours but stdin from /dev/null,
// stdout and stderr), and reaped by a thread of its own:
// - http:// and https:// addresses (GBK, given to xdg-open as UTF-8) without blanks or
//   control characters;
// - folders whose canonical path lies inside one of the openable folders.
// Anything else is refused.

// Results at or below 32 are errors, as ShellExecute's.
constexpr intptr_t SHELL_ERR_FILE_NOT_FOUND = 2;
constexpr intptr_t SHELL_ERR_ACCESS_DENIED = 5;
constexpr intptr_t SHELL_ERR_OOM = 8;
constexpr intptr_t SHELL_OK = 42;

// The target is lpParameters when lpFile names the browser or the file manager ("iexplore",
// "explorer"), else lpFile. The window, verb, folder and show command are not used.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR lpDirectory,
                        INT nShowCmd);

// Opens a web address (as ShellExecuteA checks it) without putting it on any command line:
// the opener gets a private (0600) temporary page that forwards to the address, so that
// a secret in the address stays unseen by other processes. The pages are removed when the
// program ends. Results as ShellExecuteA's.
HINSTANCE ShellOpenWebAddressPrivately(LPCSTR lpszUrl);

// The folders (GBK paths) inside which a local folder may be opened; replaces the list.
void ShellSetOpenableFolders(const std::vector<std::string>& gbkFolders);

// Whether the GBK path names an existing folder whose canonical path is the canonical
// folder of gbkFolder or lies inside it ("..", links and case resolved first).
bool ShellFolderLiesIn(const std::string& gbkPath, const std::string& gbkFolder);

// The program run instead of xdg-open (a POSIX path or a name looked up in PATH); null
// restores xdg-open. For tests.
void ShellSetOpener(const char* program);

// Waits up to ms for every child started so far to be reaped; TRUE when none is left.
BOOL ShellWaitIdle(DWORD ms);
