// The board's chat bubble: a seat's chat line or voice phrase for five seconds beside the
// seat, its emoticon codes drawn as small animations.

#include <algorithm>
#include <cstring>
#include <iterator>

#include "cardtable/game/ChatTables.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/PictureObject.h"
#include "engine/text/FontRenderer.h"
#include "framework/app/MarkupText.h"
#include "framework/app/PeerText.h"
#include "framework/scene/GameFrame.h"

namespace {

constexpr DWORD EV_HIDE_BUBBLE = 80000050;
constexpr DWORD BUBBLE_MS = 5000;
constexpr int MIN_VIEW_HEIGHT = 600;
constexpr int BUBBLE_WIDTH = 187;
constexpr int BUBBLE_HEIGHT = 140;
constexpr COLORREF BUBBLE_TEXT_COLOUR = 0x01CFFB;
constexpr int BUBBLE_FONT = 15;
constexpr int BUBBLE_WEIGHT = 400;
constexpr int TOP_SEAT_TEXT_Y = 25;
// The frame of "chat" by seat.
constexpr int32_t BUBBLE_FRAMES[] = {0, 3, 4, 1, 0};
constexpr size_t FACE_TEXT_MAX = 127;
constexpr int LINE_WIDTH = 160;
constexpr int FACE_SIZE = 48;
constexpr int FACE_HALF = 24;
constexpr int FIRST_LINE_Y = 34;
constexpr int TEXT_LINE_STEP = 14;
constexpr double FACE_RAISE = 14.0 - 24.0;
// The faces follow the text canvas's moves, showing and hiding.
constexpr DWORD LINK_FACE = 0x1900a2;

bool IsFaceCode(const char* pszCode)
{
    for (const char* pszKnown : kEmoticonCodes)
        if (std::memcmp(pszCode, pszKnown, FACE_CODE_BYTES) == 0)
            return true;
    return false;
}

// The centre where the bubble lies wholly inside the table; on a table narrower than the
// bubble its left or top edge stays in.
double KeptInside(int nCentre, double dLowest, double dHighest)
{
    return std::max(dLowest, std::min(static_cast<double>(nCentre), dHighest));
}

RECT MainGameRect()
{
    RECT rc{};
    GetMainGameRect(&rc);
    return rc;
}

} // namespace

DWORD CVkBrPlayerBoard::OnEvent(const ObjectEvent& event)
{
    if (event.dwEventId != EV_HIDE_BUBBLE)
        return CCardPlayerBoard::OnEvent(event);
    if (m_pBubble) {
        m_pBubble->Hide();
        m_pBubble->Refresh();
    }
    ClearChatFaces();
    m_strChatText.clear();
    return 1;
}

void CVkBrPlayerBoard::ShowChat(std::string text)
{
    const RECT rc = MainGameRect();
    if (!m_pBubble || !m_pBubbleText || rc.bottom - rc.top < MIN_VIEW_HEIGHT)
        return;
    m_pBubble->Hide();
    m_pBubble->Refresh();
    ClearChatFaces();
    StopAction(m_bubbleTimer);

    m_pBubble->Clear();
    const int nFrame =
        m_nSeat >= 0 && m_nSeat < static_cast<int>(std::size(BUBBLE_FRAMES)) ? BUBBLE_FRAMES[m_nSeat] : 0;
    const ImageRef frame = GetImageRef("chat", nFrame);
    m_pBubble->DrawImage(&frame, static_cast<int>((BUBBLE_WIDTH - frame.width) * 0.5),
                         static_cast<int>((BUBBLE_HEIGHT - frame.height) * 0.5), -1, -1, 0.0, 1.0);

    m_pBubbleText->Clear();
    m_pBubbleText->SetColor(BUBBLE_TEXT_COLOUR, 1.0);
    m_pBubbleText->SetFont(BUBBLE_FONT, BUBBLE_WEIGHT, "宋体");
    // Other players' text: its '<' never opens a tag; its '#' codes stay faces.
    text = CanvasText(text);
    m_strChatText = text;
    if (HasFaceCode(text.c_str()))
        DrawChatWithFaces(text);
    else
        m_pBubbleText->DrawText(0, m_nSeat == 2 || m_nSeat == 3 ? TOP_SEAT_TEXT_Y : 0, text.c_str());

    PlaceChatBubble();
    m_pBubble->Show();
    m_pBubble->Refresh();
    const ObjectEvent hide{GetId(), EV_HIDE_BUBBLE, 0, 0};
    m_bubbleTimer = Wait(BUBBLE_MS, &hide);
}

void CVkBrPlayerBoard::PlaceChatBubble()
{
    if (!m_pBubble)
        return;
    const RECT rc = MainGameRect();
    const int L = rc.left, T = rc.top, W = rc.right - rc.left, H = rc.bottom - rc.top;
    if (H < MIN_VIEW_HEIGHT) {
        m_pBubble->Hide();
        m_pBubble->Refresh();
        m_strChatText.clear();
        return;
    }
    const int bh = GetImageRef("PlayerBoardSmall", 0).height;
    const double hw = m_pBubble->GetWidth() / 2;
    const double hh = m_pBubble->GetHeight() / 2;
    int x = 0, y = 0;
    switch (m_nSeat) {
    case 0:
        x = L + W / 2 - 250;
        y = static_cast<int>(T + H - bh - hh - 150.0);
        break;
    case 1:
        x = static_cast<int>(L + bh + hw + 130.0);
        y = T + H / 2 - 95;
        break;
    case 2:
        x = L + W / 2 - W / 6 - 200;
        y = static_cast<int>(T + bh + hh + 28.0);
        break;
    case 3:
        x = L + W / 2 + W / 6 + 200;
        y = static_cast<int>(T + bh + hh + 28.0);
        break;
    case 4:
        x = static_cast<int>(L + W - bh - hw - 130.0);
        y = T + H / 2 - 90;
        break;
    default:
        break;
    }
    // On a narrow table the offsets carry a top seat's bubble off the screen or over the side
    // column: it comes in only as far as it must, its tail still towards its seat.
    m_pBubble->MoveTo(KeptInside(x, L + hw, L + W - hw), KeptInside(y, T + hh, T + H - hh));
    m_pBubble->Refresh();
}

int CVkBrPlayerBoard::HasFaceCode(const char* pszText)
{
    if (!pszText || !std::strchr(pszText, '#'))
        return 0;
    const size_t nLen = std::strlen(pszText);
    for (size_t i = 0; i + FACE_CODE_BYTES <= nLen; ++i)
        if (pszText[i] == '#' && IsFaceCode(pszText + i))
            return 1;
    return 0;
}

void CVkBrPlayerBoard::ClearChatFaces()
{
    for (PictureObject* pFace : m_bubbleFaces) {
        if (m_pBubbleText)
            m_pBubbleText->RemoveChild(pFace->GetId());
        DeleteObject(pFace, FALSE);
    }
    m_bubbleFaces.clear();
}

void CVkBrPlayerBoard::DrawChatWithFaces(const std::string& text)
{
    m_pBubbleText->SetSpacing(0, 0);
    std::string rest = text.substr(0, FACE_TEXT_MAX);
    TextStyle style{};
    m_pBubbleText->GetStyle(&style);
    FontRenderer renderer;
    renderer.Init();
    renderer.SetStyle(&style);
    int nWide = 0, nNarrow = 0, h = 0;
    renderer.MeasureText(0, 0, "我", &nWide, &h);
    renderer.MeasureText(0, 0, "w", &nNarrow, &h);
    int x = 0, y = FIRST_LINE_Y;
    std::string token;
    while (!rest.empty()) {
        if (NextChatToken(rest, token))
            AddChatFace("pqf" + token.substr(1), &x, &y);
        else
            DrawChatText(token, &x, &y, nWide, nNarrow, 1);
    }
    renderer.Release();
}

int CVkBrPlayerBoard::NextChatToken(std::string& text, std::string& token)
{
    if (text.empty())
        return 0;
    if (text[0] == '#' && text.size() >= FACE_CODE_BYTES && IsFaceCode(text.c_str())) {
        token = text.substr(0, FACE_CODE_BYTES);
        text.erase(0, FACE_CODE_BYTES);
        return 1;
    }
    const size_t nEnd = text.find('#', 1);
    token = text.substr(0, nEnd);
    text.erase(0, token.size());
    return 0;
}

int CVkBrPlayerBoard::DrawChatText(const std::string& token, int* pX, int* pY, int nWide, int nNarrow, int nLineFlag)
{
    for (size_t i = 0; i < token.size();) {
        const bool bDouble = static_cast<unsigned char>(token[i]) >= 0x80;
        const size_t nBytes = bDouble ? 2 : 1;
        if (i + nBytes > token.size())
            break; // half a character where the text was cut
        const int nWidth = bDouble ? nWide : nNarrow;
        if (*pX + nWidth > LINE_WIDTH) {
            *pX = 0;
            *pY += nLineFlag ? FACE_SIZE : TEXT_LINE_STEP;
        }
        m_pBubbleText->DrawText(*pX, *pY, token.substr(i, nBytes).c_str());
        *pX += nWidth;
        i += nBytes;
    }
    return 1;
}

int CVkBrPlayerBoard::AddChatFace(const std::string& image, int* pX, int* pY)
{
    const ImageRef face = GetImageRef(image.c_str(), 0);
    if (!face.record)
        return 0;
    if (*pX + FACE_SIZE > LINE_WIDTH) {
        *pX = 0;
        *pY += FACE_SIZE;
    }
    const int cx = static_cast<int>(m_pBubbleText->GetLeft() + *pX + static_cast<double>(FACE_HALF));
    const int cy = static_cast<int>(m_pBubbleText->GetTop() + *pY + FACE_RAISE);
    if (!(m_pBubbleText->GetBottom() > cy + FACE_HALF))
        return 0;
    PictureObject* pFace = CreatePicture(face);
    m_pBubbleText->AddChild(pFace, LINK_FACE);
    pFace->SetDepth(m_pBubbleText->GetDepthAbove());
    pFace->MoveTo(cx, cy);
    pFace->Refresh();
    AnimateFrames(pFace, 0, -1, 0, 0, nullptr);
    m_bubbleFaces.push_back(pFace);
    *pX += FACE_SIZE;
    return 1;
}
