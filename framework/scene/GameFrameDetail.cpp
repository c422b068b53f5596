// The player detail board: one player's picture, name and statistics, in the match layout
// (from a match detail record) or the normal one (from a player record), placed beside a
// point or against the side bar, and faded out when the pointer leaves it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/modules/input/InputState.h"
#include "engine/objects/Button.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/ObjectFlags.h"
#include "framework/app/GameApp.h"
#include "framework/app/MarkupText.h"
#include "framework/protocol/BodyRead.h"
#include "framework/protocol/MatchRecords.h"
#include "framework/protocol/TextField.h"
#include "framework/scene/GameFrame.h"
#include "framework/scene/SceneEvents.h"
#include "net/hall/PlayerAlerts.h"

namespace {

constexpr double DETAIL_DEPTH = 70000.0;
constexpr LPCSTR DETAIL_FACE = "宋体";
constexpr COLORREF NAME_COLOR = 3725542;
constexpr COLORREF TEXT_COLOR = 13495505;
constexpr COLORREF FIRST_LINES_COLOR = 6023382;
// Neither 1 nor 2, so LoadCharacterImage supplies the 135 x 270 picture, the size drawn on the
// board.
constexpr int PICTURE_KIND = 3;
constexpr int PICTURE_AT = 10;
constexpr int PICTURE_WIDTH = 135;
constexpr int PICTURE_HEIGHT = 270;
constexpr int CLOSE_INSET = 10;
constexpr int CLOSE_TOP = 19;
constexpr int BUY_TOP = 290;
constexpr double DETAIL_FADE_STEP = -0.2;
constexpr int NORMAL_TOP = 70;
constexpr int NORMAL_LINE = 18;
constexpr int MATCH_LABEL_LEFT = 155;
constexpr int MATCH_VALUE_LEFT = 205;
// The texts stand in a column right of the picture's panel (whose frame runs down x = 144)
// and inside the board's border (its last 3 columns); the buy button stands under them, clear
// of the panel.
constexpr int TEXT_LEFT = 147;
constexpr int TEXT_RIGHT_INSET = 4;

// Reads a word by its byte offset, for words taken without a field name. The caller must keep
// nOffset + 4 within the SeatRecord; the copy makes alignment irrelevant.
int32_t SeatWord(const SeatRecord& seat, size_t nOffset)
{
    int32_t value;
    std::memcpy(&value, reinterpret_cast<const BYTE*>(&seat) + nOffset, sizeof value);
    return value;
}

std::string Number(int nValue) { return std::to_string(nValue); }

int TextRight(CanvasObject* pBoard) { return pBoard->GetCanvasWidth() - TEXT_RIGHT_INSET; }

// The plain text at x, cut to the text column in the board's current style.
void DrawLine(CanvasObject* pBoard, int x, int y, const std::string& text)
{
    // The room left is measured from x, so a value at 205 is cut 58 pixels sooner than a line at
    // 147. The cut uses the font set at that moment, so the caller sets the font first.
    pBoard->DrawText(x, y, pBoard->CutTextToWidth(CanvasText(text).c_str(), TextRight(pBoard) - x).c_str());
}

// The name centred on the text column at y, cut to it.
void DrawName(CanvasObject* pBoard, int y, const std::string& name)
{
    // On a board 300 wide the column runs from 147 to 296, so the name is centred at 221 and cut
    // to 149 pixels.
    pBoard->DrawTextCentered((TEXT_LEFT + TextRight(pBoard)) / 2, y,
                             pBoard->CutTextToWidth(CanvasText(name).c_str(), TextRight(pBoard) - TEXT_LEFT).c_str());
}

} // namespace

std::string DetailRateText(int nPart, int nWins, int nLosses, int nDraws, LPCSTR lpszWhenNone)
{
    const int64_t nTotal = int64_t{nWins} + nLosses + nDraws;
    // Without games there is nothing to divide by, so the caller's text is the answer. Otherwise 3
    // wins, 1 loss and no draws give a win rate of "75.00%".
    if (nTotal == 0)
        return lpszWhenNone;
    char szRate[32];
    std::snprintf(szRate, sizeof szRate, "%.2f%%", static_cast<double>(nPart) / static_cast<double>(nTotal) * 100.0);
    return szRate;
}

// Turns a seat into the record that ShowPlayerDetail reads, so that seats and received bodies
// share one drawing routine.
MatchDetailRecord MakeMatchDetail(const SeatRecord& seat)
{
    MatchDetailRecord detail{};
    detail.nUserID = seat.nUserID;
    detail.nSeatWords4[0] = static_cast<int32_t>(seat.dwFlags);
    detail.nSeatWords4[1] = seat.nInfoWord68;
    detail.nSeatWords4[2] = seat.nInfoWord72;
    detail.nCharacterID = seat.nCharacterID;
    SetFieldText(detail.szUserName, FieldText(seat.szUserName));
    SetFieldText(detail.szNickName, FieldText(seat.szNickName));
    detail.nBadge = seat.nBadge;
    detail.nRankPoints = seat.nRankPoints;
    detail.nNextBadgePoints = seat.nWord264;
    // A seat holds two sets of results. The words at 108, 112 and 116 feed the win, loss and draw
    // rows and the win rate; the named nWins, nLosses and nDraws below feed the line for the
    // current match.
    detail.nWins = SeatWord(seat, 108);
    detail.nLosses = SeatWord(seat, 112);
    detail.nDraws = SeatWord(seat, 116);
    detail.nCounters92[0] = SeatWord(seat, 120);
    detail.nCounters92[1] = SeatWord(seat, 124);
    detail.nCounters104[0] = seat.nRankKey;
    detail.nCounters104[1] = seat.nPointsA;
    detail.nCounters104[2] = seat.nPointsB;
    detail.nMatchWins = seat.nWins;
    detail.nMatchLosses = seat.nLosses;
    detail.nMatchDraws = seat.nDraws;
    detail.nCounters128[0] = seat.nBouts;
    detail.nCounters128[1] = seat.nBreakOff;
    return detail;
}

void CGameFrame::MakeDetailBoard(BOOL bMatchLayout)
{
    // The board is made once and reused, so bMatchLayout counts only in the call that makes it.
    if (m_pPlayerDetailBoard)
        return;
    const ImageRef back = GetImageRef("bit_playerdetail", 0);
    // Without the skin image a 1 x 1 canvas is made, so the drawing code still has a board to work
    // on.
    m_pPlayerDetailBoard = CreateCanvas(back.record ? back.width : 1, back.record ? back.height : 1, KEY_COLOR_MAGENTA);
    if (!m_pPlayerDetailBoard)
        return;
    CanvasObject* pBoard = m_pPlayerDetailBoard;
    pBoard->BringToTop();
    pBoard->SetDepth(DETAIL_DEPTH);
    pBoard->SetDraggable(TRUE);
    pBoard->Hide();
    // Only a board made for the match layout reports the pointer entering and leaving; a right
    // click closes it in either layout.
    if (bMatchLayout) {
        pBoard->BindEvent(EVENT_MOUSE_ENTER, GetId(), EVENT_DETAIL_ENTER, 0, 0);
        pBoard->BindEvent(EVENT_MOUSE_LEAVE, GetId(), EVENT_DETAIL_LEAVE, 0, 0);
    }
    pBoard->BindEvent(EVENT_RCLICK, GetId(), EVENT_DETAIL_CLOSE, 0, 0);
    auto addButton = [this, pBoard](LPCSTR lpszImage, DWORD dwEvent) {
        auto* pButton = new Button;
        AddToScene(pButton);
        const ImageRef image = GetImageRef(lpszImage, 0);
        const ObjectEvent click{GetId(), dwEvent, 0, 0};
        pButton->Create(&image, &click, BUTTON_ENTER_KEY, 0);
        pButton->SetSound(1, "SndTouchButton");
        pButton->SetSound(2, "SndHitButton");
        // Slightly above the board, so that the board does not cover its own button.
        pButton->SetDepth(pBoard->GetDepth() + 0.1);
        return pButton;
    };
    Button* pClose = addButton("btn_redcrossEx", EVENT_DETAIL_CLOSE);
    // MoveTo takes the centre, so half the button's width is taken off as well: a button 20 wide
    // is centred 20 from the board's right edge, leaving the inset of 10.
    pClose->MoveTo(pBoard->GetRight() - pClose->GetWidth() / 2 - CLOSE_INSET, pBoard->GetTop() + CLOSE_TOP);
    // The button is positioned first and then linked. Later code moves, shows and fades the board
    // alone and leaves the buttons to this link.
    pBoard->AddChild(pClose, LINK_PART);
    Button* pBuy = addButton("btn_buycharacter", EVENT_DETAIL_SHOP);
    pBuy->MoveTo(pBoard->GetLeft() + (TEXT_LEFT + TextRight(pBoard)) / 2, pBoard->GetTop() + BUY_TOP);
    pBoard->AddChild(pBuy, LINK_PART);
    // The board was hidden before the buttons existed, so each has to be hidden here itself.
    pClose->Hide();
    pBuy->Hide();
}

void CGameFrame::BeginDetailDrawing(int nUserID, int nCharacterID, BOOL bMatchLayout)
{
    // The ids are stored before the board is made, so they name the requested user even when no
    // board could be created.
    m_nDetailUserId = nUserID;
    m_nDetailClothesId = nCharacterID;
    MakeDetailBoard(bMatchLayout);
    if (!m_pPlayerDetailBoard)
        return;
    const ImageRef back = GetImageRef("bit_playerdetail", 0);
    // The board still holds the previous player's drawing, which has to go before new text is laid
    // over it.
    m_pPlayerDetailBoard->Clear();
    m_pPlayerDetailBoard->DrawImage(&back, 0, 0, 0, 0, 0.0, 1.0);
}

void CGameFrame::DrawDetailPicture(int nCharacterID)
{
    // The caller must have checked that the board exists, as both layouts do after
    // BeginDetailDrawing.
    const ImageRef picture = GetImageRef(LoadCharacterImage(nCharacterID, PICTURE_KIND).c_str(), 0);
    m_pPlayerDetailBoard->DrawImage(&picture, PICTURE_AT, PICTURE_AT, PICTURE_WIDTH, PICTURE_HEIGHT, 0.0, 1.0);
}

void CGameFrame::ShowPlayerDetail(const BYTE* pRecord, int nLen)
{
    if (!pRecord || nLen <= 0)
        return;
    const MatchDetailRecord detail = BodyRecord<MatchDetailRecord>(pRecord, nLen);
    BeginDetailDrawing(detail.nUserID, detail.nCharacterID, TRUE);
    // Read only after BeginDetailDrawing, which may just have made the board; it is still null
    // when that failed.
    CanvasObject* pBoard = m_pPlayerDetailBoard;
    if (!pBoard)
        return;
    DrawDetailPicture(detail.nCharacterID);
    pBoard->SetFont(14, 700, DETAIL_FACE);
    pBoard->SetColor(NAME_COLOR, 1.0);
    DrawName(pBoard, 45, FieldText(detail.szUserName));
    pBoard->SetFont(12, 400, DETAIL_FACE);
    pBoard->SetColor(TEXT_COLOR, 1.0);
    pBoard->DrawText(MATCH_LABEL_LEFT, 70, "段位");
    const ImageRef badge = GetImageRef("bit_Duan", detail.nBadge);
    pBoard->DrawImage(&badge, MATCH_VALUE_LEFT, 65, -1, -1, 0.0, 1.0);
    pBoard->DrawText(MATCH_LABEL_LEFT, 100, "段位分");
    DrawLine(pBoard, MATCH_VALUE_LEFT, 100, Number(detail.nRankPoints) + "/" + Number(detail.nNextBadgePoints));
    // The win rate takes the wins twice, as the part and as one of the three counts: 6 won, 3 lost
    // and 1 drawn show "60.00%".
    const struct {
        int y;
        LPCSTR lpszLabel;
        std::string value;
    } lines[] = {
        {130, "赢", Number(detail.nWins)},
        {150, "输", Number(detail.nLosses)},
        {170, "和", Number(detail.nDraws)},
        {190, "胜率", DetailRateText(detail.nWins, detail.nWins, detail.nLosses, detail.nDraws, "100%")},
    };
    for (const auto& line : lines) {
        pBoard->DrawText(MATCH_LABEL_LEFT, line.y, line.lpszLabel);
        DrawLine(pBoard, MATCH_VALUE_LEFT, line.y, line.value);
    }
    char szMatch[128];
    // This text carries colour tags, so it skips the CanvasText step of DrawLine, which is for
    // plain text. Three counts of 11 characters still fit: with the tags and words the line needs
    // at most 69 bytes and its terminator.
    std::snprintf(szMatch, sizeof szMatch, "<c=%d>%d胜<c=%d>%d负<c=%d>%d平", 255, detail.nMatchWins, 65280,
                  detail.nMatchLosses, 1892862, detail.nMatchDraws);
    pBoard->DrawText(MATCH_LABEL_LEFT, 220, "本场");
    pBoard->DrawText(MATCH_VALUE_LEFT, 220,
                     pBoard->CutTextToWidth(szMatch, TextRight(pBoard) - MATCH_VALUE_LEFT).c_str());
    pBoard->Refresh();
}

void CGameFrame::ShowPlayerDetailEx(const PlayerRecord& record)
{
    BeginDetailDrawing(record.nUserID, record.nCharacterID, FALSE);
    CanvasObject* pBoard = m_pPlayerDetailBoard;
    if (!pBoard)
        return;
    CGameApp* pApp = CGameApp::Current();
    pBoard->SetFont(14, 700, DETAIL_FACE);
    pBoard->SetColor(NAME_COLOR, 1.0);
    DrawName(pBoard, 46, FieldText(record.szUserName));
    pBoard->SetFont(12, 400, DETAIL_FACE);
    char szWealth[32] = "";
    GetWealthTitle(record.nSilver, szWealth);
    const std::string silver = "   银 子 ： " + Number(record.nSilver) + " 两";
    const std::string wealth = std::string("财富等级 ： ") + szWealth;
    const std::string score = "   积 分 ： " + Number(record.nScore);
    const std::string level = "   级 别 ： " + FieldText(record.szLevelName);
    // The room decides which pair comes first and so gets the highlight colour of the first two
    // lines: silver and wealth in a silver room, score and level elsewhere or without an
    // application.
    const bool bSilverRoom = pApp && pApp->IsSilverRoom();
    // Break-offs are set against all games won, lost and drawn: 2 with 30, 15 and 5 give "4.00%".
    // With no games this rate reads 0.00% but the win rate 100%.
    const std::string lines[] = {
        bSilverRoom ? silver : score,
        bSilverRoom ? wealth : level,
        bSilverRoom ? score : silver,
        bSilverRoom ? level : wealth,
        "   经 验 ： " + Number(record.nExperience),
        "断 线 率 ： " + DetailRateText(record.nBreakOff, record.nWins, record.nLosses, record.nDraws, "0.00%"),
        "   网 速 ： " + Number(record.nNetSpeed),
        "   赢 局 ： " + Number(record.nWins),
        "   输 局 ： " + Number(record.nLosses),
        "   和 局 ： " + Number(record.nDraws),
        "   胜 率 ： " + DetailRateText(record.nWins, record.nWins, record.nLosses, record.nDraws, "100%"),
    };
    // The eleven lines stand 18 apart, the last at 70 + 10 * 18 = 250, above the buy button
    // centred at 290.
    int y = NORMAL_TOP;
    for (size_t i = 0; i < std::size(lines); ++i, y += NORMAL_LINE) {
        pBoard->SetColor(i < 2 ? FIRST_LINES_COLOR : TEXT_COLOR, 1.0);
        DrawLine(pBoard, TEXT_LEFT, y, lines[i]);
    }
    DrawDetailPicture(record.nCharacterID);
    pBoard->Refresh();
}

void CGameFrame::ShowPlayerDetailOf(int nUserID, int, int)
{
    CGameApp* pApp = CGameApp::Current();
    if (!pApp)
        return;
    // At random tables a seated player sees only his own details.
    if (pApp->IsRoomConfigBit3() && !pApp->IsLookOn() && nUserID != pApp->GetUserID())
        return;
    if (!pApp->IsMatch()) {
        // TRUE hides the board until the answer arrives, so the previous player's details are not
        // taken for this one's.
        RequestPlayerDetail(nUserID, TRUE);
        return;
    }
    const SeatRecord* pSeat = pApp->FindSeatInfo(nUserID);
    if (!pSeat) {
        // With no seat to draw, the ids are dropped too, so that RefreshPlayerDetail does not ask
        // again for the earlier user.
        m_nDetailUserId = -1;
        m_nDetailClothesId = -1;
        if (m_pPlayerDetailBoard) {
            m_pPlayerDetailBoard->Hide();
            m_pPlayerDetailBoard->Refresh();
        }
        return;
    }
    const MatchDetailRecord detail = MakeMatchDetail(*pSeat);
    // This only draws: a hidden board stays hidden until one of the placing methods shows it. The
    // local record is enough, as ShowPlayerDetail works on its own copy.
    ShowPlayerDetail(reinterpret_cast<const BYTE*>(&detail), sizeof detail);
}

void CGameFrame::HidePlayerDetail(int nUserID)
{
    // A request to hide a user whom the board no longer shows is ignored, so it cannot close the
    // details of the next one.
    if (!m_pPlayerDetailBoard || m_nDetailUserId != nUserID)
        return;
    // Ends a fade already running, so that two do not work on the board at once. The hide event
    // goes along with the new fade, to take the board off screen when it is done.
    StopObjectActions(m_pPlayerDetailBoard->GetId());
    const ObjectEvent hide{m_pPlayerDetailBoard->GetId(), EVENT_HIDE, 0, 0};
    FadeTo(m_pPlayerDetailBoard, DETAIL_FADE_STEP, 0.0, MIN_ACTION_PERIOD, &hide);
}

void CGameFrame::ShowDetailBoardAt(double x, double y)
{
    // Undoes what an earlier fade left: the board is shown again at full opacity. The caller stops
    // the board's actions first, or a running fade and its hide event would take it away again.
    m_pPlayerDetailBoard->SetDepth(DETAIL_DEPTH);
    m_pPlayerDetailBoard->Show();
    m_pPlayerDetailBoard->SetAlpha(1.0);
    m_pPlayerDetailBoard->MoveTo(x, y);
    m_pPlayerDetailBoard->Refresh();
}

void CGameFrame::PlacePlayerDetailAt(int, int x, int y)
{
    if (!m_pPlayerDetailBoard)
        return;
    StopObjectActions(m_pPlayerDetailBoard->GetId());
    RECT rc{};
    GetMainGameRect(&rc);
    const double w = m_pPlayerDetailBoard->GetWidth();
    const double h = m_pPlayerDetailBoard->GetHeight();
    // The board's centre is worked out from the point. On a table 1000 x 700 with a board 300 x
    // 320, the point (800, 100) lies right of and above the middle (500, 350), so the centre
    // becomes (650, 260).
    const int nMidX = rc.left + (rc.right - rc.left) / 2;
    const int nMidY = rc.top + (rc.bottom - rc.top) / 2;
    // The board opens towards the middle of the table.
    int bx = static_cast<int>(x > nMidX ? x - w / 2 : x + w / 2);
    int by = static_cast<int>(y > nMidY ? y - h / 2 : y + h / 2);
    const ImageRef small = GetImageRef("PlayerBoardSmall", 0);
    // The small player board's height serves as a margin, 0 when the skin lacks the image. The top
    // limit is applied after the bottom one, so on a table too low for both the upper edge of the
    // board wins.
    const int m = small.record ? small.height : 0;
    by = std::min(by, static_cast<int>(rc.bottom - h / 2 - m));
    by = std::max(by, static_cast<int>(rc.top + h / 2 + m));
    // Needed on a narrow table: at x = 260 of 500, a board 300 wide would be centred at 110 and
    // stick out on the left; with no margin it is moved to 150.
    bx = std::max(bx, static_cast<int>(rc.left + w / 2 + m));
    ShowDetailBoardAt(bx, by);
}

void CGameFrame::PlacePlayerDetailBySideBar(int, BOOL bPinned)
{
    // Kept even when there is no board yet, hence before the check.
    m_bDetailPinned = bPinned ? 1 : 0;
    if (!m_pPlayerDetailBoard)
        return;
    StopObjectActions(m_pPlayerDetailBoard->GetId());
    RECT rc{};
    GetMainGameRect(&rc);
    const double w = m_pPlayerDetailBoard->GetWidth();
    const double h = m_pPlayerDetailBoard->GetHeight();
    // Used as the centre's height when the scene has no "UserListBar".
    int y = rc.top + (rc.bottom - rc.top) / 3;
    if (GameObject* pBar = FindObjectByName("UserListBar")) {
        // Lines the board's top up with the bar's, unless its bottom would then leave the table: a
        // bar at 500 and a board 320 high give 660, which a table ending at 700 limits to 540.
        y = static_cast<int>(pBar->GetTop() + h / 2);
        if (rc.bottom - h / 2 < y)
            y = static_cast<int>(rc.bottom - h / 2);
    }
    ShowDetailBoardAt(rc.right - w / 2, y);
}

void CGameFrame::RefreshPlayerDetail()
{
    if (m_pPlayerDetailBoard && m_pPlayerDetailBoard->IsShown() && m_nDetailUserId >= 0)
        RequestPlayerDetail(m_nDetailUserId, FALSE);
}

void CGameFrame::ShowPinnedPlayerDetail(const BYTE* pRecord, int nLen)
{
    if (!pRecord || nLen <= 0)
        return;
    // Drawing comes first because it makes the board when there is none; placing does nothing
    // without one.
    ShowPlayerDetail(pRecord, nLen);
    PlacePlayerDetailBySideBar(BodyRecord<MatchDetailRecord>(pRecord, nLen).nUserID, TRUE);
}
