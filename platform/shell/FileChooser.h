#pragma once
// In place of the open-file dialog (CFileDialog): the desktop's file chooser, zenity
// --file-selection, started through posix_spawn (never a shell) and reaped by a thread of
// its own, so the caller's message loop runs on while the user chooses, as it did in the
// dialog's modal loop.

#include <string>

#include "platform/win/Window.h"

struct FileChooserRequest {
    std::string strFolder;     // GBK; where the chooser starts
    std::string strFileName;   // GBK; the name it offers
    std::string strFilterName; // GBK; the filter's caption
    std::string strPattern;    // the filter's pattern ("*.lxrep")
};

// Starts the chooser. When the user chose a file, uMsg goes to hWnd with wParam = a heap
// std::string holding its path in GBK, which the window frees (FreeChosenFile); nothing is
// posted for a cancelled chooser or a path that is not GBK. FALSE when the chooser could not
// start (the program is missing: zenity is not installed) or a text is not valid GBK.
BOOL ChooseFileToOpen(HWND hWnd, UINT uMsg, const FileChooserRequest& request);

// Frees the path posted with a chooser's message.
void FreeChosenFile(WPARAM wParam);

// The program run instead of zenity (a POSIX path or a name looked up in PATH); null restores
// zenity. For tests; ShellWaitIdle waits for the chooser too.
void ShellSetChooser(const char* program);
