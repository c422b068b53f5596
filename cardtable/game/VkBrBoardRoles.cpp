// The board's role icon and badge beside the name plate, its finishing-place mark beside
// the seat, and the alert that points out a player with few cards left.

#include "cardtable/game/VkBrPlayerBoard.h"

#include "cardtable/game/CardSizeProperties.h"
#include "cardtable/game/MainGameTable.h"
#include "cardtable/game/VkBrApp.h"

#include <iterator>

#include "engine/objects/PictureObject.h"

namespace {

// Keeps the pictures around one seat in step with the board's state. SetRole stores the role,
// picks the images and has PlaceRoleBadge position the badge; ShowPlace does the same for the
// place mark through PlacePlace. Both placing methods read the table rectangle afresh and switch
// on m_nSeat, so they hold no coordinates of their own. A picture that does not exist makes its
// method return early.
constexpr double DEPTH_PLACE_MARK = 10000.0;

const char* RoleIcon(int nRole)
{
    switch (nRole) {
    case ROLE_LANDLORD:
        return "icon_地主";
    case ROLE_ALLY:
        return "icon_老炮";
    case ROLE_OTHER:
        return "icon_农民";
    default: // not revealed
        return "icon_问号";
    }
}

// Indexed by place minus one, so the order is the ranking; the array's length is also the upper
// bound that ShowPlace accepts.
const char* const kPlaceImages[] = {"头科", "二科", "三科", "二落", "大落"};

} // namespace

void CVkBrPlayerBoard::SetRole(BOOL bShown, int nRole)
{
    // Stored before the icon is checked, so the role is remembered even on a board without
    // pictures.
    m_bRoleShown = bShown;
    m_nRole = nRole;
    if (!m_pRoleIcon)
        return;
    if (!bShown) {
        m_pRoleIcon->Hide();
        m_pRoleIcon->Refresh();
        if (m_pRoleBadge) {
            m_pRoleBadge->Hide();
            m_pRoleBadge->Refresh();
        }
        return;
    }
    const bool bBadge = nRole == ROLE_LANDLORD || nRole == ROLE_ALLY;
    SetPictureImage(m_pRoleIcon, RoleIcon(nRole), 0);
    if (bBadge && m_pRoleBadge)
        SetPictureImage(m_pRoleBadge, nRole == ROLE_LANDLORD ? "ico_King" : "ico_Soldier", 0);
    m_pRoleIcon->Show();
    m_pRoleIcon->Refresh();
    if (!m_pRoleBadge)
        return;
    // Placed before it is shown, so the badge does not appear at its former spot. A role without a
    // badge has to hide the one left by an earlier role.
    if (bBadge) {
        PlaceRoleBadge();
        m_pRoleBadge->Show();
    } else {
        m_pRoleBadge->Hide();
    }
    m_pRoleBadge->Refresh();
}

void CVkBrPlayerBoard::PlaceRoleBadge()
{
    if (!m_pRoleBadge)
        return;
    const MainGameTable t = MainGameTable::Read();
    const int b = GetIntProperty(PROP_BOARD_HEIGHT);
    const int c = GetIntProperty(PROP_LARGE_HEIGHT);
    switch (m_nSeat) {
    case 0: {
        POINT pt{};
        GetClockPosition(&pt, FALSE);
        CVkBrApp* pApp = CVkBrApp::Current();
        // Seat 0 follows the clock, further left for a looker-on: with the clock at x 500 the
        // badge goes to 335 instead of 435.
        m_pRoleBadge->MoveTo(pt.x - (pApp && pApp->IsLookOn() ? 165 : 65), pt.y);
        break;
    }
    case 1:
        m_pRoleBadge->SetAngle(0);
        m_pRoleBadge->MoveTo(t.L + b + c / 2, t.T + t.H / 2 - c / 2 - 30);
        break;
    case 2:
    case 3:
        // Seats 2 and 3 lie a sixth of the width either side of the centre. With L 0, W 1200 and c
        // 100, x is 600 - 200 - 80 = 320 for seat 2 and 720 for seat 3.
        m_pRoleBadge->MoveTo(t.L + t.W / 2 + (m_nSeat == 2 ? -t.W / 6 : t.W / 6) - c / 2 - 30, t.T + b + c / 2);
        break;
    case 4:
        m_pRoleBadge->MoveTo(t.L + t.W - c / 2 - b, t.T + t.H / 2 - c / 2 - 30);
        m_pRoleBadge->SetAngle(0);
        break;
    default:
        break;
    }
    m_pRoleBadge->Refresh();
}

void CVkBrPlayerBoard::ShowPlace(int nPlace)
{
    // Places run from 1 to 5; any other number leaves the mark as it was, shown or hidden.
    if (nPlace < 1 || nPlace > static_cast<int>(std::size(kPlaceImages)))
        return;
    const char* pszImage = kPlaceImages[nPlace - 1];
    // The mark is created on first use and then kept, so its depth is set once and later calls
    // only change the image.
    if (!m_pPlaceMark) {
        m_pPlaceMark = CreatePicture(GetImageRef(pszImage, 0));
        if (!m_pPlaceMark)
            return;
        m_pPlaceMark->BringToTop();
        m_pPlaceMark->SetDepth(DEPTH_PLACE_MARK);
    } else {
        SetPictureImage(m_pPlaceMark, pszImage, 0);
    }
    PlacePlace();
    m_pPlaceMark->Show();
    m_pPlaceMark->Refresh();
}

void CVkBrPlayerBoard::HidePlace()
{
    if (!m_pPlaceMark)
        return;
    m_pPlaceMark->Hide();
    m_pPlaceMark->Refresh();
}

void CVkBrPlayerBoard::PlacePlace()
{
    if (!m_pPlaceMark)
        return;
    const MainGameTable t = MainGameTable::Read();
    switch (m_nSeat) {
    case 0:
        m_pPlaceMark->MoveTo(t.L + t.W / 2 - 20, t.T + t.H - 100);
        break;
    case 1:
        m_pPlaceMark->MoveTo(t.L + 75, t.T + t.H / 2);
        break;
    case 2:
    case 3:
        m_pPlaceMark->MoveTo(t.L + t.W / 2 + (m_nSeat == 2 ? -t.W / 6 : t.W / 6) - 20, t.T + 100);
        break;
    case 4:
        m_pPlaceMark->MoveTo(t.L + t.W - 75, t.T + t.H / 2);
        break;
    default:
        break;
    }
    m_pPlaceMark->Refresh();
}

void CVkBrPlayerBoard::ShowAlert(int x, int y)
{
    if (!m_pAlert)
        return;
    // The sound goes with each appearance, not with each move.
    if (!m_pAlert->IsShown()) {
        PlaySoundAction("Snd_Alert", 1, nullptr);
        m_pAlert->Show();
        m_pAlert->Refresh();
        m_pAlert->SetAngle(0);
    }
    // Runs on every call, so an alert already on screen follows its new position silently.
    m_pAlert->MoveTo(x, y);
    m_pAlert->Refresh();
}

void CVkBrPlayerBoard::HideAlert()
{
    if (!m_pAlert)
        return;
    // Once hidden, the next ShowAlert counts as a new appearance and plays the sound again.
    m_pAlert->Hide();
    m_pAlert->Refresh();
}
