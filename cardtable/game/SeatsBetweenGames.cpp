#include "cardtable/game/SeatsBetweenGames.h"

namespace {

constexpr int kAboveBoard = 135;
constexpr int kButtonBesideFigure = 127;
constexpr int kSloganBesideFigure = 135;

} // namespace

StartButtonPlace PlaceStartButtonBetweenGames(const RECT& view, int nBoardHeight, int nSloganHeight, bool bFigure)
{
    // The left edge and the top enter only where they are named: the button's place is the
    // table's own, measured from the view's corner.
    const LONG w = view.right - view.left;
    const LONG h = view.bottom - view.top;
    const LONG nHalfSlogan = nSloganHeight / 2;
    if (bFigure) {
        const LONG y1 = view.top + h - nBoardHeight - kAboveBoard;
        return {{w / 2 + kButtonBesideFigure, y1},
                {view.left + w / 2 + kSloganBesideFigure, y1 + view.top + nHalfSlogan}};
    }
    return {{w / 2, 3 * h / 4}, {view.left + w / 2, 3 * h / 4 + view.top + nHalfSlogan}};
}
