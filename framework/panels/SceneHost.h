#pragma once
// CSceneHost: what the side column's panels ask of the scene above them, so that they need
// not know it: the side bar's width and layout (the splitter bar), a player's detail board
// and the character pictures (the user and match lists), the rectangles of the scene's two
// children (the chat box), and the frame window's notice download and handle (the system
// layer). The game frame scene (CGameFrame) implements it; FindSceneHost finds it.

#include <string>

#include "platform/win/Types.h"

class CSceneHost {
public:
    virtual ~CSceneHost() = default;

    //---- The side bar ----

    // The width of the open side bar.
    virtual int GetSideBarWidth() = 0;
    // The current side-bar width: 0 while the side bar is collapsed.
    virtual void SetSideBarWidth(int nWidth) = 0;
    // Places the children by the current width.
    virtual void Layout() = 0;

    //---- Players ----

    // The hall is asked for the user's record; bHideFirst hides the board meanwhile.
    virtual void RequestPlayerDetail(int nUserID, BOOL bHideFirst) = 0;
    // The resource name of a character's picture of a size kind; empty when it is missing.
    virtual std::string LoadCharacterImage(int nCharacterID, int nKind) = 0;

    //---- The children and the window ----

    // The layout rectangle of "SubSystem" (bSubSystem) or "MainGame"; the scene's own before
    // the child exists.
    virtual RECT* GetChildRect(BOOL bSubSystem, RECT* pOut) = 0;
    // The frame window's notice download; nothing without the window.
    virtual void DownloadNotice() = 0;
    // The frame window's handle, or null.
    virtual HWND GetFrameWindow() = 0;
};

// The running application's scene, or null.
CSceneHost* FindSceneHost();

// The layout rectangle of "MainGame" (or of "SubSystem"), found through the main window; the
// scene's own rectangle before the child exists, an empty one before the scene exists.
RECT* GetMainGameRect(RECT* pOut);
RECT* GetSubSystemRect(RECT* pOut);
// The size kinds of a character's picture.
constexpr int CHARACTER_KIND_SMALL = 1; // 32 x 32
constexpr int CHARACTER_KIND_48 = 2;    // 48 x 48
// CSceneHost::LoadCharacterImage of the scene; empty without one.
std::string GetCharacterImage(int nCharacterID, int nKind);
