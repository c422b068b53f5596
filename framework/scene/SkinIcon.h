#pragma once
// The main window's desktop icon, taken from a picture of the skin.

#include "platform/win/Types.h"

class UIObject;

// Frame 0 of the skin image as the window's icon, drawn through a canvas of the scene that
// goes again at once; FALSE (the icon as it was) when the skin has no such image.
BOOL SetSkinWindowIcon(HWND hWnd, UIObject* pScene, LPCSTR lpszImage);
