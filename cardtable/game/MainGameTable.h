#pragma once
// The "MainGame" rectangle as the placing code reads it: left, top, width and height.

#include "framework/scene/GameFrame.h"

struct MainGameTable {
    int32_t L, T, W, H;

    static MainGameTable Read()
    {
        RECT rc;
        GetMainGameRect(&rc);
        return {rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top};
    }
};
