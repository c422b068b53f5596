#pragma once
// CReplayPanel: the replay board (play or stop, reset, previous and next step, open file, a
// progress bar and the played and total time) and the playback of a replay image: the
// recorded notifications go one after the other, at the pace they came, to the
// application's sink. Everything that depends on the file layout is the recorders'. UI
// thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/objects/Control.h"
#include "engine/util/ByteBuffer.h"

class Button;
class CReplayChooserWnd;
class CanvasObject;
class ProgressBar;

// Events of the board.
constexpr DWORD EVENT_REPLAY_PLAY = 80000001;
constexpr DWORD EVENT_REPLAY_STEP = 80000002;
constexpr DWORD EVENT_REPLAY_RESET = 80000003;
constexpr DWORD EVENT_REPLAY_STEP_BACK = 80000004;
constexpr DWORD EVENT_REPLAY_STEP_FORWARD = 80000005;
constexpr DWORD EVENT_REPLAY_OPEN = 80000006;
constexpr DWORD EVENT_REPLAY_HOVER = 80000007;
constexpr DWORD EVENT_REPLAY_HOVER_END = 80000008;

constexpr DWORD REPLAY_STEP_CAP = 10000;
// Events of one time delivered by one step at most; the rest follow on the next frames, so a
// file of millions of them at one time never holds the UI thread.
constexpr int REPLAY_EVENTS_PER_STEP = 1024;

class CReplayPanel : public Control {
public:
    CReplayPanel();
    // Frees the image; neither saves nor stops a pending step.
    ~CReplayPanel() override;

    // The board, its buttons and its progress bar.
    void Create() override;
    DWORD OnEvent(const ObjectEvent& event) override;

    //---- Own operations, in slot order ----

    virtual void TogglePlay();
    virtual void OnStepBackButton();
    virtual void OnStepForwardButton();
    // A file that cannot be read changes nothing; one the recorder takes is reset and played.
    virtual void LoadFile(LPCSTR lpszPath);
    // Starts the desktop's file chooser; the chosen file is loaded when it comes back.
    virtual void OpenFile();
    virtual void Reset();
    // Plays one event, or all of one time (REPLAY_EVENTS_PER_STEP at most), and schedules the next.
    virtual void Step();
    virtual void SetStepCap(DWORD dwMs);
    virtual void Start() = 0;
    virtual void WriteTable() = 0;
    virtual void WriteChair(int nChair) = 0;
    virtual void RecordEvent(DWORD dwNotifyId, const void* pData, int nLen) = 0;
    virtual void MarkRecord(const void* pRecord, int nLen) = 0;
    // The path of the file (written only with bWrite).
    virtual std::string SaveReplay(BOOL bWrite) = 0;
    virtual BOOL LoadReplay(const BYTE* pData, int nLen) = 0;
    virtual void BeginPlayback() = 0;
    virtual BYTE* GetHeader();
    virtual BYTE* GetTableRecord() = 0;
    virtual BYTE* GetChairRecord(int nChair) = 0;
    // Makes the replay folder and its side files; the path of a new replay file.
    virtual std::string MakeReplayPath();
    virtual BYTE* GetMarkedRecord() = 0;
    virtual int GetEventsOffset() = 0;
    virtual void SeekTo(int nIndex);
    virtual void SeekToTime(int nMs);
    virtual int PlayNextEvent();
    virtual void StepBack();
    virtual int GetPlayedTime();
    virtual void UpdateButtons();
    virtual void Draw();
    virtual void ShowTip(DWORD dwButtonId);
    virtual void DeliverEvent(DWORD dwNotifyId, const BYTE* pData, int nLen);
    virtual BOOL IsRecording();
    virtual void SetStepBackEnabled(BOOL bEnabled);

    //---- Plain members ----

    DWORD GetStepCap() const { return m_dwStepCap; }
    BOOL IsPlaying() const { return m_bPlaying; }
    int GetIndex() const { return m_nIndex; }
    uint64_t GetPendingStep() const { return m_pendingStep; }
    const ByteBuffer& GetImage() const { return m_Image; }
    Button* GetPlayButton() const { return m_pBtnPlay; }
    Button* GetResetButton() const { return m_pBtnReset; }
    Button* GetPreStepButton() const { return m_pBtnPreStep; }
    Button* GetNextStepButton() const { return m_pBtnNextStep; }
    Button* GetOpenButton() const { return m_pBtnOpen; }
    ProgressBar* GetProgressBar() const { return m_pProgress; }
    CanvasObject* GetTipCanvas() const { return m_pTip; }
    CanvasObject* GetBoard();
    // The time text that Draw writes ("" while the image is empty).
    const std::string& GetTimeText() const { return m_strTimeText; }
    // The file chooser's answer, back on the UI thread.
    void OnFileChosen(const std::string& strPath);

protected:
    // The total time of the recorded events, for the time text; 0 here.
    virtual int GetRecordedTime();
    // Stops the pending step, when there is one.
    void StopPendingStep();
    // Progress bar position = time / total (nothing for a total of 0).
    void ShowProgress(int nTime, int nTotal);

    Button* m_pBtnPlay = nullptr;
    Button* m_pBtnPreStep = nullptr;
    Button* m_pBtnNextStep = nullptr;
    Button* m_pBtnReset = nullptr;
    Button* m_pBtnOpen = nullptr;
    ProgressBar* m_pProgress = nullptr;
    CanvasObject* m_pTip = nullptr;
    ByteBuffer m_Image;
    int m_nIndex = 0;
    DWORD m_dwStartTick = 0;
    int m_nPlayedTime = 0;
    BOOL m_bPlaying = FALSE;
    BOOL m_bRecording = FALSE;
    BOOL m_bStepBackLock = FALSE;

private:
    // A button of the board from frame 0 of the image, sending eventId when clicked.
    Button* MakeButton(LPCSTR lpszImage, DWORD dwEventId, double dCentreX);
    void ShowButtonImage(LPCSTR lpszImage);

    DWORD m_dwStepCap = REPLAY_STEP_CAP;
    uint64_t m_pendingStep = 0;
    int m_nReferenceTime = 0;
    std::string m_strTimeText;
    std::unique_ptr<CReplayChooserWnd> m_pChooser;
};
