// The ready clock after a game: the countdown until every player is ready again.

#include <cstdio>

#include "cardtable/game/VkBrGameView.h"
#include "cardtable/game/VkBrViewEvents.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/NumberText.h"

namespace {

constexpr int READY_CANVAS_WIDTH = 340;
constexpr int READY_CANVAS_HEIGHT = 30;
constexpr DWORD READY_CANVAS_KEY = 0xFF00FF;
constexpr int READY_FRAMES = 4;
constexpr int READY_SECONDS = 30;

} // namespace

void CVkBrGameView::StartReadyClock(DWORD dwDelay)
{
    m_bGameStarted = FALSE;
    m_nReadySeconds = READY_SECONDS;
    const ObjectEvent tick{GetId(), VKBR_EVENT_READY_TICK, 0, 0};
    Wait(dwDelay, &tick);
}

void CVkBrGameView::OnReadyTick()
{
    if (m_bGameStarted) {
        HideReadyClock();
        return;
    }
    if (m_nReadySeconds > 0) {
        DrawReadyClock();
        const ObjectEvent tick{GetId(), VKBR_EVENT_READY_TICK, 0, 0};
        Wait(CLOCK_TICK_MS, &tick);
        --m_nReadySeconds;
        return;
    }
    HideReadyClock();
    const ObjectEvent timeout{GetId(), VKBR_EVENT_READY_TIMEOUT, 0, 0};
    Wait(0, &timeout);
}

void CVkBrGameView::HideReadyClock()
{
    if (!m_pReadyClock)
        return;
    m_pReadyClock->Hide();
    m_pReadyClock->Refresh();
}

void CVkBrGameView::DrawReadyClock()
{
    if (!m_pReadyClock) {
        m_pReadyClock = CreateCanvas(READY_CANVAS_WIDTH, READY_CANVAS_HEIGHT, READY_CANVAS_KEY);
        if (!m_pReadyClock)
            return;
        m_pReadyClock->BringToTop();
        m_pReadyClock->Refresh();
        m_pReadyDigits = new NumberText;
        AddToScene(m_pReadyDigits);
        m_pReadyDigits->CreateDigits("digiti_Clock", 18);
    }
    m_pReadyClock->Clear();
    const ImageRef image = GetImageRef("等待玩家准备", m_nReadySeconds % READY_FRAMES);
    m_pReadyClock->DrawImage(&image, 0, 0, image.width, image.height, 0, 1.0);
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_nReadySeconds);
    m_pReadyDigits->DrawString(m_pReadyClock, 300.0, 7.0, text, 1);
    RECT rect{};
    GetRect(&rect);
    m_pReadyClock->MoveTo(rect.left + (rect.right - rect.left) / 2, rect.top + (rect.bottom - rect.top) / 2 + 60);
    m_pReadyClock->Show();
    m_pReadyClock->Refresh();
}
