#pragma once
// What both replay recorders do alike, by their layout's sizes and places: recording into
// the image, saving it, loading and checking a file, walking the events, seeking by time,
// the button states and the total time. The recorders add what their layout alone has.

#include "framework/replay/ReplayLayout.h"
#include "framework/replay/ReplayPanel.h"

class CLayoutRecorder : public CReplayPanel {
public:
    void RecordEvent(DWORD dwNotifyId, const void* pData, int nLen) override;
    void MarkRecord(const void* pRecord, int nLen) override;
    BOOL LoadReplay(const BYTE* pData, int nLen) override;
    BYTE* GetTableRecord() override;
    BYTE* GetChairRecord(int nChair) override;
    BYTE* GetMarkedRecord() override;
    int GetEventsOffset() override;
    int PlayNextEvent() override;
    void SeekToTime(int nMs) override;
    void UpdateButtons() override;
    // The progress bar's chosen position seeks there; the rest is the panel's.
    DWORD OnEvent(const ObjectEvent& event) override;

    virtual const ReplayLayout& GetLayout() const = 0;

    // The header's count of recorded events.
    int GetEventCount() const;

protected:
    int GetRecordedTime() override;
    // Recording flag, start tick, an image of only the header.
    void BeginImage(const void* pHeader);
    // Whether nLen more bytes keep the body within its cap, and (bCounted) one more event the
    // count within its; so a recorded replay can always be read back. A refusal is logged.
    bool CanAppend(int64_t nLen, bool bCounted = false) const;
    // Appends to the image's end.
    void Append(const void* pData, int nLen);
    // The chairs that the table record counts, within the record tables' bounds.
    int GetChairCount() const;
    // The common steps of saving: the path, the end time and body length, the file (only
    // with bWrite); the image is cleared. TRUE when the file was written; a failure is logged.
    BOOL SaveImage(BOOL bWrite, std::string& strPath);
    // After the players were applied: rewinds to the first event.
    void RewindToEvents();
};

// The local date and time as the replay headers keep them (year * 10000 + month * 100 + day,
// hour * 10000 + minute * 100 + second).
void GetReplayDateTime(int32_t* pnDate, int32_t* pnTime);
