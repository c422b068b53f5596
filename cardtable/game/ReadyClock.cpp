#include "cardtable/game/ReadyClock.h"

#include <cstdio>

#include "cardtable/game/VkBrViewEvents.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/KeyColor.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/UIObject.h"

namespace {

constexpr int READY_CANVAS_WIDTH = 340;
constexpr int READY_CANVAS_HEIGHT = 30;
constexpr int READY_FRAMES = 4;
constexpr int READY_SECONDS = 30;

} // namespace

void CReadyClock::Start(DWORD dwDelay)
{
    m_nSeconds = READY_SECONDS;
    const ObjectEvent tick{m_pView->GetId(), VKBR_EVENT_READY_TICK, 0, 0};
    m_pView->Wait(dwDelay, &tick);
}

void CReadyClock::Tick(const RECT& view)
{
    if (m_nSeconds > 0) {
        Draw(view);
        const ObjectEvent tick{m_pView->GetId(), VKBR_EVENT_READY_TICK, 0, 0};
        m_pView->Wait(CLOCK_TICK_MS, &tick);
        --m_nSeconds;
        return;
    }
    Hide();
    const ObjectEvent timeout{m_pView->GetId(), VKBR_EVENT_READY_TIMEOUT, 0, 0};
    m_pView->Wait(0, &timeout);
}

void CReadyClock::Hide()
{
    if (!m_pCanvas)
        return;
    m_pCanvas->Hide();
    m_pCanvas->Refresh();
}

void CReadyClock::Draw(const RECT& view)
{
    if (!m_pCanvas) {
        m_pCanvas = m_pView->CreateCanvas(READY_CANVAS_WIDTH, READY_CANVAS_HEIGHT, KEY_COLOR_MAGENTA);
        if (!m_pCanvas)
            return;
        m_pCanvas->BringToTop();
        m_pCanvas->Refresh();
        m_pDigits = new NumberText;
        m_pView->AddToScene(m_pDigits);
        m_pDigits->CreateDigits("digiti_Clock", 18);
    }
    m_pCanvas->Clear();
    const ImageRef image = m_pView->GetImageRef("等待玩家准备", m_nSeconds % READY_FRAMES);
    m_pCanvas->DrawImage(&image, 0, 0, image.width, image.height, 0, 1.0);
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_nSeconds);
    m_pDigits->DrawString(m_pCanvas, 300.0, 7.0, text, 1);
    m_pCanvas->MoveTo(view.left + (view.right - view.left) / 2, view.top + (view.bottom - view.top) / 2 + 60);
    m_pCanvas->Show();
    m_pCanvas->Refresh();
}
