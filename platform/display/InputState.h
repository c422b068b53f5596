#pragma once

#include "platform/display/WindowTable.h"

// Keyboard, mouse, focus and capture state, kept by the display thread (internal to
// platform/display/; Input.h has the Win32 calls that read it).

void SetKeyDown(int vk, bool down); // a key press also flips the key's toggle bit
void ClearKeys();                   // the keyboard focus left our windows
WPARAM MouseKeyFlags();             // MK_* flags of the current state

void SetCursorScreenPos(POINT point);
void PointerLeftWindow(); // asks the desktop where the pointer went
HWND CaptureWindow();

void WindowGotFocus(HostedWindow& record);
void WindowLostFocus(HostedWindow& record);
void ForgetWindowFocus(HWND hwnd); // the window is going: focus and capture let go of it
