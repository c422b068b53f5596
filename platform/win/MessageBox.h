#pragma once
// MessageBoxA. Every box is logged to standard error (in UTF-8). With no form
// installed (tests, CI, before the display is up) the box is recorded and the
// default button's answer returned at once; the display layer installs the
// on-screen form.

#include <functional>
#include <string>
#include <vector>

#include "platform/win/Types.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0u
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFMASK 0x00000F00u
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

// lpText and lpCaption are GBK (NULL counts as ""; a NULL caption shows "Error"
// as Windows does). Returns the ID* of the chosen button.
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
inline int MessageBox(HWND h, LPCSTR text, LPCSTR caption, UINT type) { return MessageBoxA(h, text, caption, type); }

// The answer of the default button of a box of type uType.
int MessageBoxDefaultAnswer(UINT uType);

// The on-screen form: shows the box and returns the answer. It is called on the
// caller's thread and may block it (as a modal box does).
using MessageBoxForm = std::function<int(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)>;
// Installs the form (an empty one removes it); returns the previous form.
MessageBoxForm SetMessageBoxForm(MessageBoxForm form);

// A box shown while no form was installed (texts as GBK bytes).
struct RecordedMessageBox {
    std::string text;
    std::string caption;
    UINT type;
    int answer;
};
// Takes (and clears) the boxes recorded so far.
std::vector<RecordedMessageBox> TakeRecordedMessageBoxes();
