// Voice phrases picked in the voice box and shown with their bubbles, the chat bubbles of
// seated players' lines, and the answer to a watcher's request to see the cards as every
// client writes it.

#include <cstring>

#include "cardtable/game/ChatTables.h"
#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrCard.h"
#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrPlayerBoard.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "cardtable/game/VoiceBox.h"
#include "engine/objects/Button.h"
#include "engine/objects/KeyColor.h"
#include "engine/util/FormatText.h"
#include "framework/app/MarkupText.h"

namespace {

constexpr DWORD VOICE_LOCK_MS = 1500;
constexpr int VOICE_BOX_GAP = 8;
constexpr int VOICE_ITEM_WIDTH = 173;
constexpr int VOICE_ITEM_HEIGHT = 20;
constexpr int VOICE_FONT_SIZE = 12;
constexpr COLORREF VOICE_TEXT_COLOUR = 12002857;
constexpr DWORD VOICE_BOX_FLAG = 0x100;
constexpr double VOICE_BOX_DEPTH = 10000.0;
// The close button follows the box's moves, showing and hiding.
constexpr DWORD LINK_FOLLOW_BOX = 0x1bc0eb;
constexpr DWORD EV_VOICE_BOX_DRAG = 19840331;
constexpr int CLOSE_FROM_RIGHT = 26;
// On the title's line, clear of the phrases: "语音框_1" centres its title 21 pixels down.
constexpr int CLOSE_FROM_TOP = 21;
// The text of a chat line in a 211200 record: what follows its first '>' (the sender's
// badge), less the line end.
std::string BubbleText(const PlayerStatusNotice& notice)
{
    std::string text(notice.szText, strnlen(notice.szText, sizeof notice.szText));
    const size_t nMark = text.find('>');
    if (nMark != std::string::npos)
        text.erase(0, nMark + 1);
    text.resize(text.size() >= 2 ? text.size() - 2 : 0);
    return text;
}

} // namespace

void CVkBrGameView::CreateVoiceBox()
{
    auto* pBox = new CVoiceBox;
    AddToScene(pBox);
    pBox->Create(VOICE_ITEM_WIDTH, VOICE_ITEM_HEIGHT, VOICE_FONT_SIZE, KEY_COLOR_MAGENTA);
    pBox->BringToTop();
    pBox->AddFlags(VOICE_BOX_FLAG);
    pBox->SetDepth(VOICE_BOX_DEPTH);
    pBox->AddEventBinding(EV_VOICE_BOX_DRAG, ObjectEvent{GetId(), VKBR_EVENT_VOICE_DRAG, 0, 0});
    for (size_t i = 0; i < VOICE_PHRASE_COUNT; ++i) {
        const ObjectEvent click{GetId(), VKBR_EVENT_VOICE_PICK, static_cast<EngineParam>(i), 0};
        pBox->AddItem(FormatText(" %s", kVoicePhrases[i]).c_str(), &click, VOICE_TEXT_COLOUR, 0);
    }
    auto* pClose = new Button;
    AddToScene(pClose);
    const ImageRef image = GetImageRef("X", 0);
    const ObjectEvent close{GetId(), VKBR_EVENT_VOICE_CLOSE, 0, 0};
    pClose->Create(&image, &close, 0, 0);
    pClose->MoveTo(pBox->GetRight() - CLOSE_FROM_RIGHT, pBox->GetTop() + CLOSE_FROM_TOP);
    pClose->SetDepth(pBox->GetDepthAbove());
    pClose->SetSound(1, "SndTouchButton");
    pClose->SetSound(2, "SndHitButton");
    pBox->AddChild(pClose, LINK_FOLLOW_BOX);
    m_pVoiceBox = pBox;
}

void CVkBrGameView::OnVoicePhrase(const VoiceRecord& record)
{
    CGameApp* pApp = GetApp();
    if (!pApp || record.nChair < 0 || record.nChair >= VKBR_CHAIRS || record.nPhrase < 0 ||
        record.nPhrase >= static_cast<int>(VOICE_PHRASE_COUNT))
        return;
    PlaySound(GetVoiceSound(pApp->GetPlayer(record.nChair), record.nPhrase).c_str(), 1, nullptr);
    if (auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(GetBoardOfChair(record.nChair)))
        pBoard->ShowChat(kVoicePhrases[record.nPhrase]);
}

std::string CVkBrGameView::GetVoiceSound(const PlayerRecord* pSpeaker, int nPhrase)
{
    if (nPhrase < 0 || nPhrase >= static_cast<int>(VOICE_PHRASE_COUNT))
        return {};
    const bool bFemale = pSpeaker && pSpeaker->nInfoWord68 != 0; // the sex word
    return FormatText(bFemale ? "women_zc_%s.ogg" : "man_zc_%s.ogg", kVoicePhrases[nPhrase]);
}

void CVkBrGameView::ShowChatBubble(const PlayerStatusNotice& notice)
{
    CGameApp* pApp = GetApp();
    if (!pApp || notice.nKind != PLAYER_STATUS_CHAT)
        return;
    const PlayerRecord* pSender = pApp->FindUser(notice.nUserID);
    if (!pSender || pSender->nLookOn != 0)
        return;
    const int nChair = pApp->GetUserChair(notice.nUserID);
    if (GetSeatOfChair(nChair) < 0)
        return;
    if (auto* pBoard = dynamic_cast<CVkBrPlayerBoard*>(GetBoardOfChair(nChair)))
        pBoard->ShowChat(BubbleText(notice));
}

void CVkBrGameView::OnSeeCardsReply(const SeeCardsAnswer& answer)
{
    CGameApp* pApp = GetApp();
    if (!pApp || answer.nChairNO < 0 || answer.nChairNO >= VKBR_CHAIRS)
        return;
    const std::string player = EscapeMarkup(pApp->GetUserName(answer.nUserID));
    const std::string watcher = EscapeMarkup(pApp->GetUserName(answer.nWatcherID));
    AddChat(FormatText(" <c=%d>%s%s%s看牌 \r\n", COLOUR_SEE_CARDS, player.c_str(), answer.bAllow ? "允许" : "禁止",
                       watcher.c_str()));
    if (!pApp->IsLookOn() || pApp->GetChairNO() != answer.nChairNO || pApp->GetUserID() != answer.nWatcherID ||
        answer.bAllow || !HasVisibleWatchedCards())
        return;
    for (CCardSprite* pCard : m_pCards) {
        if (!pCard || pCard->m_nChair != answer.nChairNO || pCard->m_nState != CARD_STATE_HAND || !pCard->m_bFaceUp ||
            pCard->m_nCardID == -1)
            continue;
        pCard->m_bFaceUp = FALSE;
        pCard->m_nCardID = -1;
        if (auto* pVkBrCard = dynamic_cast<CVkBrCard*>(pCard))
            pVkBrCard->m_bOpenHand = FALSE;
        pCard->Redraw();
    }
}

void CVkBrGameView::SendVoicePhrase(int nPhrase)
{
    if (m_bVoiceLock)
        return;
    if (!IsWatching()) {
        VoiceRecord record{};
        record.nChair = GetApp()->GetChairNO();
        record.nPhrase = nPhrase;
        PostGameRequest(GR_VOICE_PHRASE, sizeof record, &record);
    }
    const ObjectEvent unlock{GetId(), VKBR_EVENT_VOICE_UNLOCK, 0, 0};
    Wait(VOICE_LOCK_MS, &unlock);
    m_bVoiceLock = TRUE;
}

void CVkBrGameView::ToggleVoiceBox()
{
    if (!m_pVoiceBox) {
        CreateVoiceBox();
        if (!m_pVoiceBox || !m_pVoiceButton)
            return;
        const double x = m_pVoiceButton->GetRight() - m_pVoiceBox->GetWidth() / 2;
        const double y = m_pVoiceButton->GetTop() - m_pVoiceBox->GetHeight() / 2 - VOICE_BOX_GAP;
        m_pVoiceBox->MoveTo(x, y);
    }
    if (m_pVoiceBox->IsShown()) {
        m_pVoiceBox->Hide();
    } else {
        SetFocusObject(m_pVoiceBox->GetId());
        m_pVoiceBox->Show();
    }
    m_pVoiceBox->Refresh();
}
