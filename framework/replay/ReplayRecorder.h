#pragma once
// CReplayRecorder: the replay panel of ordinary tables, recording and playing the ordinary
// layout: the table from the application's room and table fields, one chair per
// PlayerRecord. It honours the step-back lock.

#include "framework/replay/LayoutRecorder.h"

class CReplayRecorder : public CLayoutRecorder {
public:
    const ReplayLayout& GetLayout() const override { return ORDINARY_REPLAY_LAYOUT; }

    void Start() override;
    void WriteTable() override;
    void WriteChair(int nChair) override;
    std::string SaveReplay(BOOL bWrite) override;
    void BeginPlayback() override;
    void UpdateButtons() override;
};
