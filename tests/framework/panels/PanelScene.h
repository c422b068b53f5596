#pragma once
// The framework's side-column controls on the headless engine window with the default skin
// loaded, driven by the window's own mouse and key messages.

#include <gtest/gtest.h>

#include "tests/engine/widgets/WidgetScene.h"
#include "tests/framework/panels/PanelSkin.h"

class PanelScene : public WidgetScene {
public:
    PanelScene()
    {
        LoadPanelSkin(*h.Root());
        EXPECT_NE(Frame("UserListBlock").record, nullptr) << "the default skin";
    }

    // Frame `frame` of a skin image, as the controls look it up.
    ImageRef Frame(const char* name, int32_t frame = 0) { return h.Root()->GetImageRef(name, frame); }

    // A typed character as the display layer delivers it: the key, then its character.
    void Type(WPARAM key, WPARAM character)
    {
        h.Post(WM_KEYDOWN, key, 1);
        h.Post(WM_CHAR, character, 1);
        h.Post(WM_KEYUP, key, 1 | 0xC0000000);
        h.Advance(kSettleMs);
    }
    void Wheel(LONG x, LONG y, int notches)
    {
        h.Post(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(notches * 120))),
               MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
        h.Advance(kSettleMs);
    }
    void RightClick(LONG x, LONG y)
    {
        Move(x, y);
        h.Post(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
        h.Post(WM_RBUTTONUP, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
        h.Advance(kSettleMs);
    }
};
