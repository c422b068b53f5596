#pragma once
// CVkBrSystemLayer: the game's side column, with the game's quick chat phrases and the input
// bar's background kept at the bar's size.

#include "framework/panels/SystemLayer.h"

class CVkBrSystemLayer : public CSystemLayer {
public:
    // The framework's layout; the input bar's target then takes the bar's size and the bar is
    // centred again.
    void Layout() override;
    // The nine phrases, in order, into the input bar when there is one.
    void GetQuickPhrases() override;
};
