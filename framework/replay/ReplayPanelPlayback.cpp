// Playback: play and stop, the pending step, the step buttons, rewinding and loading.

#include <algorithm>

#include "engine/objects/Button.h"
#include "engine/objects/ProgressBar.h"
#include "engine/util/EngineFiles.h"
#include "framework/app/GameApp.h"
#include "framework/app/NotifySink.h"
#include "framework/protocol/ReplayRecords.h"
#include "framework/replay/ReplayPanel.h"

void CReplayPanel::StopPendingStep()
{
    if (m_pendingStep) {
        StopAction(m_pendingStep);
        m_pendingStep = 0;
    }
}

void CReplayPanel::ShowButtonImage(LPCSTR lpszImage)
{
    if (!m_pBtnPlay)
        return;
    const ImageRef image = GetImageRef(lpszImage, 0);
    m_pBtnPlay->SetImage(&image, TRUE);
    m_pBtnPlay->Refresh();
}

void CReplayPanel::TogglePlay()
{
    m_bPlaying = !m_bPlaying;
    if (!m_bPlaying) {
        StopPendingStep();
        ShowButtonImage("Rep_btnPlay");
        return;
    }
    m_nReferenceTime = GetPlayedTime();
    ShowButtonImage("Rep_btnStop");
    Step();
}

void CReplayPanel::Step()
{
    // Events of one time go out together, a bounded run of them per step; the first later one,
    // or the rest of a long run, is waited for.
    for (int nDelivered = 1;; ++nDelivered) {
        const int nNext = PlayNextEvent();
        if (nNext < 0)
            return;
        const bool bSameTime = nNext <= m_nReferenceTime;
        if (bSameTime && nDelivered < REPLAY_EVENTS_PER_STEP) {
            m_nReferenceTime = nNext;
            continue;
        }
        StopPendingStep();
        const int64_t nWait = bSameTime ? 0 : std::min<int64_t>(int64_t{nNext} - m_nReferenceTime, m_dwStepCap);
        const ObjectEvent step{GetId(), EVENT_REPLAY_STEP, 0, 0};
        m_pendingStep = Wait(static_cast<DWORD>(nWait), &step);
        m_nReferenceTime = nNext;
        return;
    }
}

void CReplayPanel::Reset()
{
    StopPendingStep();
    m_bPlaying = FALSE;
    ShowButtonImage("Rep_btnPlay");
    BeginPlayback();
    m_nReferenceTime = PlayNextEvent();
    UpdateButtons();
}

void CReplayPanel::OnStepBackButton()
{
    if (m_bPlaying)
        TogglePlay();
    StepBack();
    UpdateButtons();
}

void CReplayPanel::OnStepForwardButton()
{
    if (m_bPlaying)
        TogglePlay();
    PlayNextEvent();
    UpdateButtons();
}

void CReplayPanel::StepBack()
{
    if (m_nIndex <= 0)
        return;
    SetSoundOff(TRUE);
    SeekTo(m_nIndex - 1);
    SetSoundOff(FALSE);
}

void CReplayPanel::SeekTo(int nIndex)
{
    if (m_nIndex > nIndex) {
        m_Image.Seek(GetEventsOffset());
        m_nIndex = 0;
        m_nPlayedTime = 0;
    }
    while (m_nIndex < nIndex)
        if (PlayNextEvent() < 0)
            break;
}

void CReplayPanel::DeliverEvent(DWORD dwNotifyId, const BYTE* pData, int nLen)
{
    CGameApp* pApp = CGameApp::Current();
    if (CNotifySink* pNotify = pApp ? pApp->GetNotify() : nullptr)
        pNotify->DispatchNotify(dwNotifyId, pData, nLen);
}

void CReplayPanel::LoadFile(LPCSTR lpszPath)
{
    DWORD nSize = 0;
    // A file too large to be a replay is refused by its length, unread.
    const std::unique_ptr<BYTE[]> pData = ReadWholeFile(lpszPath, &nSize, REPLAY_FILE_MAX);
    if (!pData)
        return;
    if (!LoadReplay(pData.get(), static_cast<int>(nSize)))
        return;
    if (CGameApp* pApp = CGameApp::Current())
        pApp->SetReplayMode(TRUE);
    Reset();
    if (m_pProgress)
        m_pProgress->EnableSeek(TRUE);
}
