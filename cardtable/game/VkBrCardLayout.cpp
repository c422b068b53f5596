// Where a card stands: its size mode by the "MainGame" rectangle, its centre in the pile, a
// hand, a spread side hand or a throw, and the steps between neighbouring cards.

#include "cardtable/game/MainGameTable.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrCardImages.h"
#include "engine/objects/PictureObject.h"

#include <algorithm>

namespace {

// One value per size mode: 2 (and any other), 3, 4.
int32_t ByMode(int32_t nMode, int32_t v2, int32_t v3, int32_t v4) { return nMode == 4 ? v4 : nMode == 3 ? v3 : v2; }

// Own hands of up to 37 cards lie in one row, larger ones in rows of 32.
constexpr int32_t ONE_ROW_MAX = 37;
constexpr int32_t ROW_CARDS = 32;
// Spread side hands lie in lines of 22.
constexpr int32_t OPEN_LINE_CARDS = 22;
// The left pile stack holds 109 cards, the right one the rest.
constexpr int32_t PILE_LEFT_CARDS = 109;
// Hands and throws keep this far from the table's edges.
constexpr int32_t EDGE = 44;
constexpr int32_t SELECTED_RISE = 10;

} // namespace

void CVkBrCard::UpdateSizeMode()
{
    const MainGameTable t = MainGameTable::Read();
    m_nSizeMode = VkBrSizeMode(t.W, t.H);
    const CardSize hand = HandCardSize(m_nSizeMode);
    const CardSize side = SideCardSize(m_nSizeMode);
    const ImageRef handBack = GetImageRef(CardImageName(CARD_BACK, hand).c_str(), 0);
    const ImageRef sideBack = GetImageRef(CardImageName(CARD_BACK, side).c_str(), 0);
    m_nHandWidth = handBack.width;
    m_nHandHeight = handBack.height;
    m_nSideWidth = sideBack.width;
    m_nSideHeight = sideBack.height;
    if (m_pPicture)
        m_pPicture->SetImage(&handBack, TRUE);
}

int32_t CVkBrCard::GetHandStep() { return ByMode(m_nSizeMode, 17, 21, 24); }

int32_t CVkBrCard::GetBackStep() { return ByMode(m_nSizeMode, 13, 16, 20); }

int32_t CVkBrCard::GetOpenStep() { return ByMode(m_nSizeMode, 4, 4, 6); }

void CVkBrCard::GetPilePosition(POINT* pt)
{
    const MainGameTable t = MainGameTable::Read();
    const int32_t i = m_nPosition;
    const int32_t bw = m_nSideWidth;
    const int32_t bh = m_nSideHeight;
    pt->x = i < PILE_LEFT_CARDS ? t.L + t.W / 2 - bw / 2 - 4 : t.L + t.W / 2 + bw / 2 + 4;
    pt->y = t.T + t.H / 3 + bh / 2 + ((i % PILE_LEFT_CARDS) / 4) * 2;
}

void CVkBrCard::GetHandPosition(POINT* pt)
{
    const MainGameTable t = MainGameTable::Read();
    const int32_t ph = m_pPicture ? static_cast<int32_t>(m_pPicture->GetHeight()) : 0;
    const int32_t i = m_nPosition;
    const int32_t n = m_nGroupCount;
    pt->x = m_nCenterX;
    pt->y = m_nCenterY;
    switch (m_nSeat) {
    case 0: {
        const int32_t y0 = t.T + t.H - ph / 2 - EDGE;
        CVkBrApp* pApp = CVkBrApp::Current();
        if (pApp && pApp->IsLookOn() && !m_bOpenHand) {
            pt->x = t.L + t.W / 2;
            pt->y = y0;
            return;
        }
        const int32_t s = GetHandStep();
        const int32_t fw = m_nHandWidth;
        const double fh = m_nHandHeight;
        int32_t row = 0;  // counted from the bottom row
        int32_t rows = 1; // rows of the hand
        int32_t j = i;    // place within the row
        if (n > ONE_ROW_MAX) {
            rows = n > 2 * ROW_CARDS ? 3 : 2;
            row = rows - 1 - std::min(i / ROW_CARDS, rows - 1);
            j = i - (rows - 1 - row) * ROW_CARDS;
        }
        const int32_t span = rows == 1 ? n - 1 : ROW_CARDS - 1;
        pt->x = t.L + t.W / 2 + j * s - (span * s + fw) / 2 + fw / 2;
        pt->y = row == 0 ? y0 : static_cast<int32_t>(y0 - 0.4 * row * fh);
        if (m_bSelected)
            pt->y -= SELECTED_RISE;
        return;
    }
    case 1:
        pt->x = t.L + ph / 2 + EDGE + (m_bSelected ? SELECTED_RISE : 0);
        pt->y = t.T + t.H / 2;
        return;
    case 2:
    case 3:
        pt->x = t.L + t.W / 2 + (m_nSeat == 2 ? -t.W / 6 : t.W / 6);
        pt->y = t.T + ph / 2 + EDGE + (m_bSelected ? SELECTED_RISE : 0);
        return;
    case 4:
        pt->x = t.L + t.W - ph / 2 - EDGE - (m_bSelected ? SELECTED_RISE : 0);
        pt->y = t.T + t.H / 2;
        return;
    default:
        return; // no seat: the card stays where it is
    }
}

void CVkBrCard::GetOpenHandPosition(POINT* pt)
{
    const MainGameTable t = MainGameTable::Read();
    const double h = m_pPicture ? m_pPicture->GetHeight() : 0.0;
    const int32_t step = m_bFaceUp ? GetBackStep() : GetOpenStep();
    const int32_t n = m_nGroupCount;
    // The first line takes 22 cards; the second line the rest, one line further in.
    const bool second = n > OPEN_LINE_CARDS && m_nPosition >= OPEN_LINE_CARDS;
    const int32_t i = second ? m_nPosition - OPEN_LINE_CARDS : m_nPosition;
    const int32_t count = n <= OPEN_LINE_CARDS ? n : second ? n - OPEN_LINE_CARDS : OPEN_LINE_CARDS;
    // The inner line: at the side seats the second one, at the top seats the first one of two.
    const bool inner = (m_nSeat == 2 || m_nSeat == 3) ? n > OPEN_LINE_CARDS && !second : second;
    const double inset = inner ? EDGE + 25 : EDGE;
    pt->x = m_nCenterX;
    pt->y = m_nCenterY;
    switch (m_nSeat) {
    case 1:
        pt->x = t.L + static_cast<int32_t>(h / 2 + inset);
        pt->y = t.T + t.H / 2 + 4 + (count * step) / 2 - i * step;
        return;
    case 2:
    case 3:
        pt->x = t.L + t.W / 2 + (m_nSeat == 2 ? -t.W / 6 : t.W / 6) + (count * step) / 2 - i * step;
        pt->y = t.T + static_cast<int32_t>(h / 2 + inset);
        return;
    case 4:
        pt->x = t.L + static_cast<int32_t>(t.W - h / 2 - inset);
        pt->y = t.T + t.H / 2 + i * step - (count * step) / 2;
        return;
    default:
        return;
    }
}

void CVkBrCard::GetThrowPosition(POINT* pt)
{
    const MainGameTable t = MainGameTable::Read();
    const int32_t i = m_nPosition;
    const int32_t n = m_nGroupCount;
    const int32_t s = GetHandStep();
    const int32_t fw = m_nHandWidth;
    const int32_t fh = m_nHandHeight;
    const int32_t bh = m_nSideHeight;
    const int32_t m = t.ThrowMargin();
    const int32_t across = m_bOpenHand ? fh : bh; // the thrower's hand between edge and throw
    const int32_t centred = -((n - 1) * s + fw) / 2 + i * s + fw / 2;
    pt->x = m_nCenterX;
    pt->y = m_nCenterY;
    switch (m_nSeat) {
    case 0: {
        CVkBrApp* pApp = CVkBrApp::Current();
        const int32_t e = pApp && pApp->IsOwnHandLarge() ? fh / 3 + 10 : 0;
        pt->x = t.L + t.W / 2 + centred;
        pt->y = t.T + t.H - fh / 2 - fh - e - m - MainGameTable::THROW_GAP;
        return;
    }
    case 1:
        pt->x = t.L + i * s + fw / 2 + across + m + MainGameTable::THROW_GAP;
        pt->y = t.T + t.H / 2 + 5;
        return;
    case 2:
    case 3:
        pt->x = t.L + t.W / 2 + (m_nSeat == 2 ? -t.W / 6 : t.W / 6) + centred;
        pt->y = t.T + fh / 2 + bh + m + MainGameTable::THROW_GAP;
        return;
    case 4:
        pt->x = t.L + t.W - fw / 2 - (n - i - 1) * s - across - m - MainGameTable::THROW_GAP;
        pt->y = t.T + t.H / 2 + 5;
        return;
    default:
        return;
    }
}
