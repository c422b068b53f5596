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

    // The gap between a seat's hand and its thrown cards, wider on a wide table.
    int32_t ThrowMargin() const { return W <= 1400 ? 15 : 30; }
    // The thrown cards' distance from a seat's hand beyond that margin.
    static constexpr int32_t THROW_GAP = 40;
};
