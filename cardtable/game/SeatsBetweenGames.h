#pragma once
// Where the start button and the slogan stand between games.

#include "platform/win/Types.h"

struct StartButtonPlace {
    POINT button;
    POINT slogan;
};

// view: the layout rectangle; nBoardHeight: the small player board's height; bFigure: the
// own board shows its character figure.
StartButtonPlace PlaceStartButtonBetweenGames(const RECT& view, int nBoardHeight, int nSloganHeight, bool bFigure);
