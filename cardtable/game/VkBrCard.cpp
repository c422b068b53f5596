// The card's drawing from its fields, its badge, its input bindings and the ends of its
// flights.

#include "cardtable/game/VkBrCard.h"

#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrCardImages.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/protocol/GameRecords.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/ObjectFlags.h"
#include "engine/objects/PictureObject.h"

namespace {

constexpr DWORD NO_MATTE = 0xFF00FF;
constexpr DWORD MATTE_MARKED = 0x50FF0000;   // red, pixels under alpha 0x50 left out
constexpr DWORD MATTE_GREY = 0x00FF0000;     // red
constexpr DWORD MATTE_TOP_CARD = 0x000000FF; // blue

// The badge shows at most this count.
constexpr int32_t BADGE_MAX = 36;

struct InputBinding {
    DWORD dwInput;
    DWORD dwEvent;
    bool bDrag;
};
const InputBinding kInputBindings[] = {
    {EVENT_LBUTTON_DOWN, CARD_EVENT_LDOWN, false}, {EVENT_LBUTTON_UP, CARD_EVENT_LUP, false},
    {EVENT_RBUTTON_DOWN, CARD_EVENT_RDOWN, false}, {EVENT_LDRAG, CARD_EVENT_DRAG, true},
    {EVENT_MOUSE_ENTER, CARD_EVENT_ENTER, false},  {EVENT_MOUSE_LEAVE, CARD_EVENT_LEAVE, false},
};

// The table's called card, -1 while there is none.
int32_t CalledCard()
{
    CVkBrApp* pApp = CVkBrApp::Current();
    auto* pView = pApp ? dynamic_cast<CVkBrGameView*>(pApp->GetGameView()) : nullptr;
    const TableInfo* pTable = pView ? pView->GetTableInfo() : nullptr;
    return pTable ? pTable->Start.nSpecialCard : -1;
}

} // namespace

void CVkBrCard::Create()
{
    // Until the first size-mode update: the middle back in the hand, the small one aside.
    const ImageRef hand = GetImageRef(CardImageName(CARD_BACK, SideCardSize(3)).c_str(), 0);
    const ImageRef side = GetImageRef(CardImageName(CARD_BACK, SideCardSize(2)).c_str(), 0);
    m_nHandWidth = hand.width;
    m_nHandHeight = hand.height;
    m_nSideWidth = side.width;
    m_nSideHeight = side.height;
    m_pPicture = CreatePicture(hand);
    if (!m_pPicture)
        return;
    SetTarget(m_pPicture, LINK_PART);
    m_pBadge = new NumberText;
    AddToScene(m_pBadge);
    m_pBadge->CreateDigits("digit_red", BITMAP_TEXT_METRICS);
    m_pPicture->AddChild(m_pBadge, LINK_PART);
    m_pBadge->Hide();
    m_pBadge->Refresh();
    BindInput(TRUE, TRUE);
}

void CVkBrCard::Reset()
{
    m_nChair = -1;
    m_nSeat = -1;
    m_nPosition = -1;
    m_nCardID = -1;
    m_nState = CARD_STATE_PILE;
    m_nGroupCount = 0;
    m_bFlying = FALSE;
    m_bSelected = FALSE;
    m_bDragMark = FALSE;
    m_bFaceUp = FALSE;
    m_bHoverMark = FALSE;
    m_dwSelectTime = 0;
    m_bTopCard = FALSE;
    m_bCalledCard = FALSE;
    m_bGreyMark = FALSE;
    m_bOpenHand = FALSE;
    m_nBadgeCount = 0;
    EnableInput(FALSE);
}

void CVkBrCard::ClearMarks()
{
    m_bTopCard = FALSE;
    m_bCalledCard = FALSE;
    m_nBadgeCount = 0;
    EnableInput(FALSE);
}

ImageRef CVkBrCard::FaceImage()
{
    const CardSize size = HandCardSize(m_nSizeMode);
    if (m_bTopCard || m_bCalledCard)
        return GetImageRef(CardImageName(CARD_MARKED, size).c_str(), m_bTopCard ? 1 : 0);
    return GetImageRef(CardImageName(CARD_FACE, size).c_str(), GetCardValue(m_nCardID));
}

void CVkBrCard::ShowImage(const ImageRef& ref) { m_pPicture->SetImage(&ref, TRUE); }

void CVkBrCard::Redraw()
{
    if (!m_pPicture)
        return;
    SetAlpha(1.0);
    m_pPicture->SetAngle(0);
    m_pPicture->SetTint(NO_MATTE);
    m_bTopCard = m_nCardID == VKBR_TOP_CARD;
    // A card without id is never the called card, even while the table has none.
    m_bCalledCard = m_nCardID >= 0 && m_nCardID == CalledCard();
    const bool bShowsFace = m_bFaceUp && m_nCardID >= 0;
    auto matte = [this](double alpha, DWORD colour) {
        SetAlpha(alpha);
        m_pPicture->SetTint(colour);
    };
    POINT pt{m_nCenterX, m_nCenterY};
    switch (m_nState) {
    case CARD_STATE_PILE: {
        const CardSize size = SideCardSize(m_nSizeMode);
        ShowImage(bShowsFace ? GetImageRef(CardImageName(CARD_FACE, size).c_str(), GetCardValue(m_nCardID))
                             : GetImageRef(CardImageName(CARD_BACK, size).c_str(), 0));
        GetPilePosition(&pt);
        MoveTo(pt.x, pt.y);
        SetCardDepth(-m_nPosition);
        break;
    }
    case CARD_STATE_HAND:
        if (m_nSeat == 0) {
            if (bShowsFace) {
                ShowImage(FaceImage());
                if (m_bDragMark)
                    matte(0.7, MATTE_MARKED);
                else if (m_bHoverMark)
                    matte(0.9, MATTE_MARKED);
                if (m_bGreyMark)
                    matte(0.7, MATTE_GREY);
                if (m_bTopCard)
                    matte(0.7, MATTE_TOP_CARD);
            } else {
                ShowImage(GetImageRef(CardImageName(CARD_BACK, HandCardSize(m_nSizeMode)).c_str(), 0));
            }
            m_pPicture->Resize(m_nHandWidth, m_nHandHeight);
            GetHandPosition(&pt);
            MoveTo(pt.x, pt.y);
            SetCardDepth((m_nPosition + 100) * 10);
            break;
        }
        m_pPicture->SetAngle(m_nSeat == 1 ? 270 : m_nSeat == 4 ? 90 : 0);
        if (bShowsFace) {
            ShowImage(FaceImage());
            if (m_bTopCard)
                matte(0.7, MATTE_TOP_CARD);
        } else {
            ShowImage(GetImageRef(CardImageName(CARD_BACK, SideCardSize(m_nSizeMode)).c_str(), 0));
        }
        // The place is taken from the image just shown, then the picture gets its hand size.
        if (m_bOpenHand) {
            GetOpenHandPosition(&pt);
            m_pPicture->Resize(m_nHandWidth, m_nHandHeight);
        } else {
            GetHandPosition(&pt);
            m_pPicture->Resize(m_nSideWidth, m_nSideHeight);
        }
        MoveTo(pt.x, pt.y);
        SetCardDepth((100 - m_nPosition) * 10);
        break;
    case CARD_STATE_THROWN:
        ShowImage(FaceImage());
        if (m_bTopCard)
            matte(0.7, MATTE_TOP_CARD);
        SetCardDepth(m_nPosition - 324 * m_nSeat + 5240);
        GetThrowPosition(&pt);
        if (!m_bFlying)
            MoveTo(pt.x, pt.y);
        break;
    default:
        Hide();
        Refresh();
        return;
    }
    m_nCenterX = pt.x;
    m_nCenterY = pt.y;
    Show();
    Refresh();
    PlaceBadge();
}

// On the drawn picture: the engine gives every object a depth of its own at registration,
// so the control's depth is not the picture's.
void CVkBrCard::SetCardDepth(double depth) { m_pPicture->SetDepth(depth); }

void CVkBrCard::PlaceBadge()
{
    if (!m_pBadge)
        return;
    const bool bShown =
        m_nCardID != -1 && m_nBadgeCount <= BADGE_MAX &&
        ((m_nState == CARD_STATE_THROWN && m_nBadgeCount > 4) || (m_nState == CARD_STATE_HAND && m_nBadgeCount > 0));
    if (!bShown) {
        // A hidden badge's digits are never seen: they are drawn again only when its count
        // changes, not at every redraw of its card.
        if (m_pBadge->GetValue() != 0)
            m_pBadge->SetValue(0);
        m_pBadge->Hide();
        m_pBadge->Refresh();
        return;
    }
    m_pBadge->SetValue(m_nBadgeCount);
    m_pBadge->MoveTo(static_cast<int32_t>(m_pPicture->GetLeft() + m_pBadge->GetWidth() / 2 + 4),
                     static_cast<int32_t>(m_pPicture->GetBottom() - m_pBadge->GetHeight() / 2 - 3));
    m_pBadge->GetTarget()->SetDepth(m_pPicture->GetDepthAbove());
    m_pBadge->Show();
    m_pBadge->Refresh();
}

DWORD CVkBrCard::OnEvent(const ObjectEvent& event)
{
    switch (event.dwEventId) {
    case CARD_EVENT_DEALT: {
        CVkBrApp* pApp = CVkBrApp::Current();
        if (pApp && m_nChair == pApp->GetChairNO() && !pApp->IsLookOn()) {
            m_bFaceUp = TRUE;
        } else {
            m_nCardID = -1;
            m_bFaceUp = FALSE;
        }
        m_nState = CARD_STATE_HAND;
        m_bFlying = FALSE;
        Redraw();
        return 1;
    }
    case CARD_EVENT_LANDED:
        m_bFlying = FALSE;
        Redraw();
        return 1;
    default:
        return CCardSprite::OnEvent(event);
    }
}

void CVkBrCard::EnableInput(BOOL bOn) { BindInput(bOn, TRUE); }

void CVkBrCard::EnableInputNoDrag(BOOL bOn) { BindInput(bOn, FALSE); }

void CVkBrCard::BindInput(BOOL bOn, BOOL bDrag)
{
    if (!m_pPicture)
        return;
    // Only a binding needs the view: the table's reset turns every card's input off, and a
    // search of the scene by name for each of them cost more than the rest of the reset.
    GameObject* pView = bOn ? FindObjectByName("MainGame") : nullptr;
    for (const InputBinding& b : kInputBindings) {
        if (b.bDrag && !bDrag)
            continue;
        if (!bOn)
            m_pPicture->UnbindEvent(b.dwInput);
        else if (pView)
            m_pPicture->BindEvent(b.dwInput, pView->GetId(), b.dwEvent, ParamOf(this), 0);
    }
}
