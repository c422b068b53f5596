#include "framework/replay/LayoutRecorder.h"

#include <cstdio>
#include <cstring>

#include "engine/objects/Button.h"
#include "engine/objects/ProgressBar.h"
#include "engine/util/EngineFiles.h"
#include "engine/util/ZlibBuffer.h"
#include "framework/app/GameApp.h"
#include "framework/replay/ReplayImage.h"
#include "net/Log.h"
#include "platform/win/Clock.h"

namespace {

void ShowBox(LPCSTR lpszText)
{
    if (CGameApp* pApp = CGameApp::Current())
        pApp->ShowMessageBox(lpszText, nullptr, nullptr, 10, 0, nullptr);
}

void EnableButton(Button* pButton, BOOL bEnable)
{
    if (pButton)
        pButton->Enable(bEnable);
}

} // namespace

void GetReplayDateTime(int32_t* pnDate, int32_t* pnTime)
{
    SYSTEMTIME now{};
    GetLocalTime(&now);
    *pnDate = now.wYear * 10000 + now.wMonth * 100 + now.wDay;
    *pnTime = now.wHour * 10000 + now.wMinute * 100 + now.wSecond;
}

int CLayoutRecorder::GetEventCount() const { return ReadImageWord(m_Image, GetLayout().nEventCountAt); }

int CLayoutRecorder::GetRecordedTime() { return ReadImageWord(m_Image, GetLayout().nLastTimeAt); }

int CLayoutRecorder::GetChairCount() const
{
    const int n = ReplayChairCount(m_Image, GetLayout());
    return n < 0 ? 0 : (n > REPLAY_CHAIR_MAX ? REPLAY_CHAIR_MAX : n);
}

void CLayoutRecorder::BeginImage(const void* pHeader)
{
    m_bRecording = TRUE;
    m_dwStartTick = GetTickCount();
    m_Image.Clear();
    m_Image.Write(pHeader, GetLayout().nHeaderSize);
}

bool CLayoutRecorder::CanAppend(int64_t nLen, bool bCounted) const
{
    const int64_t nBody = int64_t{m_Image.GetLength()} - GetLayout().nHeaderSize + nLen;
    if (nLen >= 0 && m_Image.GetLength() >= GetLayout().nHeaderSize && nBody <= REPLAY_BODY_MAX &&
        (!bCounted || GetEventCount() < REPLAY_EVENT_MAX))
        return true;
    LogPrintf("replay: a record of %lld bytes not recorded", static_cast<long long>(nLen));
    return false;
}

void CLayoutRecorder::Append(const void* pData, int nLen)
{
    m_Image.Seek(m_Image.GetLength());
    m_Image.Write(pData, nLen);
}

void CLayoutRecorder::RecordEvent(DWORD dwNotifyId, const void* pData, int nLen)
{
    const ReplayLayout& layout = GetLayout();
    if ((nLen > 0 && !pData) || !CanAppend(int64_t{sizeof(ReplayEventHead)} + nLen, true))
        return;
    const DWORD dwTime = GetTickCount() - m_dwStartTick;
    const ReplayEventHead head{dwTime, dwNotifyId, nLen};
    Append(&head, sizeof head);
    Append(pData, nLen);
    WriteImageWord(m_Image, layout.nEventCountAt, ReadImageWord(m_Image, layout.nEventCountAt) + 1);
    WriteImageWord(m_Image, layout.nLastTimeAt, static_cast<int32_t>(dwTime));
}

void CLayoutRecorder::MarkRecord(const void* pRecord, int nLen)
{
    if ((nLen > 0 && !pRecord) || !CanAppend(nLen))
        return;
    WriteImageWord(m_Image, GetLayout().nMarkAt, m_Image.GetLength());
    Append(pRecord, nLen);
}

BOOL CLayoutRecorder::SaveImage(BOOL bWrite, std::string& strPath)
{
    const ReplayLayout& layout = GetLayout();
    m_bRecording = FALSE;
    strPath = MakeReplayPath();
    int32_t nDate = 0, nTime = 0;
    GetReplayDateTime(&nDate, &nTime);
    WriteImageWord(m_Image, layout.nEndDateAt, nDate);
    WriteImageWord(m_Image, layout.nEndTimeAt, nTime);
    const int32_t nBody = m_Image.GetLength() - layout.nHeaderSize;
    WriteImageWord(m_Image, layout.nBodyLengthAt, nBody);
    BOOL bWritten = FALSE;
    if (bWrite) {
        DWORD nPacked = 0;
        const std::unique_ptr<BYTE[]> pPacked =
            nBody >= 0 ? CompressBuffer(&nPacked, m_Image.GetData() + layout.nHeaderSize, static_cast<DWORD>(nBody))
                       : nullptr;
        if (!pPacked) {
            LogPrintf("replay: %s not saved: nothing recorded or the body did not compress", strPath.c_str());
        } else {
            std::string file(reinterpret_cast<const char*>(m_Image.GetData()), static_cast<size_t>(layout.nHeaderSize));
            file.append(reinterpret_cast<const char*>(pPacked.get()), nPacked);
            bWritten = WriteWholeFile(strPath.c_str(), file.data(), static_cast<DWORD>(file.size())) != 0;
            if (!bWritten)
                LogPrintf("replay: %s could not be written", strPath.c_str());
        }
    }
    m_Image.Clear();
    return bWritten;
}

BOOL CLayoutRecorder::LoadReplay(const BYTE* pData, int nLen)
{
    const ReplayLayout& layout = GetLayout();
    CGameApp* pApp = CGameApp::Current();
    m_Image.Clear();
    if (pData && nLen >= layout.nHeaderSize) {
        m_Image.Write(pData, layout.nHeaderSize);
        if (!pApp || !HasReplayCodeName(m_Image, layout, pApp->GetGameCodeName())) {
            ShowBox("游戏类型不符，请选择本游戏的Replay");
            m_Image.Clear();
            return FALSE;
        }
    }
    if (const char* pszFault = ReadReplayFile(m_Image, layout, pData, nLen)) {
        LogPrintf("replay: file refused: %s", pszFault);
        ShowBox("录像文件已损坏，无法观看!");
        return FALSE;
    }
    const int nMajor = ReadImageWord(m_Image, layout.nMajorAt);
    const int nMinor = ReadImageWord(m_Image, layout.nMinorAt);
    if (pApp && (nMajor != pApp->GetMajorVersion() || nMinor != pApp->GetMinorVersion())) {
        char szText[160];
        std::snprintf(szText, sizeof szText, "当前游戏版本:%d,%d，录像版本:%d,%d,可能出现无法预料的观看错误!",
                      pApp->GetMajorVersion(), pApp->GetMinorVersion(), nMajor, nMinor);
        ShowBox(szText);
    }
    if (pApp)
        pApp->SetReplayUser(ReadImageWord(m_Image, layout.nUserIDAt), ReadImageWord(m_Image, layout.nChairNOAt));
    BeginPlayback();
    return TRUE;
}

BYTE* CLayoutRecorder::GetTableRecord()
{
    const ReplayLayout& layout = GetLayout();
    return m_Image.GetLength() >= layout.nHeaderSize + layout.nTableSize ? m_Image.GetData() + layout.nHeaderSize
                                                                         : nullptr;
}

BYTE* CLayoutRecorder::GetChairRecord(int nChair)
{
    const ReplayLayout& layout = GetLayout();
    if (nChair < 0 || nChair >= GetChairCount())
        return nullptr;
    const int32_t at = layout.nHeaderSize + layout.nTableSize + layout.nChairSize * nChair;
    return at + layout.nChairSize <= m_Image.GetLength() ? m_Image.GetData() + at : nullptr;
}

BYTE* CLayoutRecorder::GetMarkedRecord()
{
    const int32_t nMark = ReadImageWord(m_Image, GetLayout().nMarkAt);
    ReplayEventHead head{};
    const BYTE* pBody = nullptr;
    if (m_Image.GetLength() == 0 || nMark == REPLAY_NO_MARK || !ReadReplayEvent(m_Image, nMark, &head, &pBody))
        return nullptr;
    return m_Image.GetData() + nMark;
}

int CLayoutRecorder::GetEventsOffset() { return ReplayEventsOffset(m_Image, GetLayout()); }

void CLayoutRecorder::RewindToEvents()
{
    m_nIndex = 0;
    m_nPlayedTime = 0;
    m_Image.Seek(GetEventsOffset());
}

int CLayoutRecorder::PlayNextEvent()
{
    const ReplayLayout& layout = GetLayout();
    if (m_Image.GetLength() == 0 || m_nIndex >= GetEventCount())
        return -1;
    const auto at = static_cast<int32_t>(m_Image.GetCursor() - m_Image.GetData());
    ReplayEventHead head{};
    const BYTE* pBody = nullptr;
    if (!ReadReplayEvent(m_Image, at, &head, &pBody))
        return -1;
    DeliverEvent(head.dwNotifyId, pBody, head.nLength);
    m_nPlayedTime = static_cast<int>(head.dwTime);
    const int32_t nMark = ReadImageWord(m_Image, layout.nMarkAt);
    ReplayEventHead markHead{};
    const BYTE* pMarkBody = nullptr;
    if (head.dwNotifyId == NOTIFY_GAME_START && nMark != REPLAY_NO_MARK &&
        ReadReplayEvent(m_Image, nMark, &markHead, &pMarkBody))
        DeliverEvent(markHead.dwNotifyId, pMarkBody, markHead.nLength);
    m_Image.Seek(at + static_cast<int32_t>(sizeof head) + head.nLength);
    ShowProgress(static_cast<int>(head.dwTime), GetRecordedTime());
    ++m_nIndex;
    if (m_nIndex >= GetEventCount())
        return -1;
    const auto next = static_cast<int32_t>(m_Image.GetCursor() - m_Image.GetData());
    if (!ReadReplayEvent(m_Image, next, &head, &pBody))
        return -1;
    return static_cast<int>(head.dwTime);
}

void CLayoutRecorder::SeekToTime(int nMs)
{
    // The time of the record at the cursor, 0 once every counted event has been played.
    const auto nextTime = [this]() -> int64_t {
        ReplayEventHead head{};
        const BYTE* pBody = nullptr;
        const auto at = static_cast<int32_t>(m_Image.GetCursor() - m_Image.GetData());
        if (m_nIndex >= GetEventCount() || !ReadReplayEvent(m_Image, at, &head, &pBody))
            return 0;
        return head.dwTime;
    };
    if (nextTime() >= nMs)
        RewindToEvents();
    SetSoundOff(TRUE);
    while (nextTime() < nMs)
        if (PlayNextEvent() < 0)
            break;
    SetSoundOff(FALSE);
}

void CLayoutRecorder::UpdateButtons()
{
    const BOOL bLoaded = m_Image.GetLength() > 0;
    EnableButton(m_pBtnPlay, bLoaded);
    EnableButton(m_pBtnReset, bLoaded);
    EnableButton(m_pBtnPreStep, bLoaded && m_nIndex > 0);
    EnableButton(m_pBtnNextStep, bLoaded && m_nIndex < GetEventCount());
}

DWORD CLayoutRecorder::OnEvent(const ObjectEvent& event)
{
    if (event.dwEventId != EVENT_PROGRESS_SEEK || m_Image.GetLength() == 0)
        return CReplayPanel::OnEvent(event);
    if (const double* pPosition = ParamPtr<const double>(event.param1))
        SeekToTime(static_cast<int>(GetRecordedTime() * *pPosition));
    Draw();
    return 1;
}
