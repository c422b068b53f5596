#pragma once
// CMatchReplayRecorder: the replay panel of match rooms, recording and playing the match
// layout: the table from the application's table header, one chair per SeatRecord. A saved
// file goes up to the replay upload server when the table asks for it.

#include "framework/replay/LayoutRecorder.h"

class CMatchReplayRecorder : public CLayoutRecorder {
public:
    const ReplayLayout& GetLayout() const override { return MATCH_REPLAY_LAYOUT; }

    void Start() override;
    void WriteTable() override;
    void WriteChair(int nChair) override;
    std::string SaveReplay(BOOL bWrite) override;
    void BeginPlayback() override;
};

// The replay upload server of the program's settings file ([REPLAY] Ftp), empty for none.
std::string GetReplayUploadServer();
