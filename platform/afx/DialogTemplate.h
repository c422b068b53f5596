#pragma once
// Dialog templates in place of resources: a program registers each of its
// templates under its id once, in pixels, and CDialog::Create makes the
// window and its controls from it.

#include <vector>

#include "platform/win/Window.h"

#define DS_SYSMODAL 0x0002u // the dialog becomes a topmost window
#define DS_SETFONT 0x0040u
#define DS_MODALFRAME 0x0080u
#define DS_CENTER 0x0800u

// The one predefined control class: a window that keeps its text (its parent draws it).
#define AFX_STATIC_CLASS "Static"
#define SS_LEFT 0x0000u

struct DialogItemTemplate {
    int id;
    LPCSTR className;
    DWORD style; // WS_CHILD is added
    int x, y, cx, cy;
    LPCSTR text;
};

struct DialogTemplate {
    DWORD style;
    DWORD exStyle;
    int cx, cy;
    LPCSTR faceName; // with DS_SETFONT
    int pointSize;
    std::vector<DialogItemTemplate> items;
};

// Registers (or replaces) the template of an id.
void AfxRegisterDialogTemplate(UINT nIDTemplate, const DialogTemplate& dialogTemplate);
// A copy of the template of an id; FALSE when none is registered.
BOOL AfxFindDialogTemplate(UINT nIDTemplate, DialogTemplate* dialogTemplate);
