#pragma once
// The game's table in the main window of a game application on the headless display, with
// the default skin of the build's program folder: the application's own chair and watching
// flag are the test's, and the "MainGame" rectangle is set by the test.

#include <algorithm>
#include <functional>
#include <initializer_list>

#include "cardtable/game/VkBrApp.h"
#include "cardtable/game/VkBrGameView.h"
#include "framework/scene/GameFrameWnd.h"
#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/framework/app/AppFixture.h"
#include "tests/support/ProgramFolder.h"

namespace tabletest {

class TableApp : public CVkBrApp {
public:
    BOOL IsLookOn() const override { return bLookOn; }
    int GetChairNO() const override { return nChair; }
    HWND Hwnd() { return GetMainFrame() ? GetMainFrame()->GetSafeHwnd() : nullptr; }

    BOOL bLookOn = FALSE;
    int nChair = 0;
};

// The rectangles of the three size modes used by the tables of cases: 800 x 600 (mode 2),
// 1024 x 700 (mode 3) and 1500 x 800 (mode 4, and the wide table margin), none at (0, 0).
inline RECT ModeRect(int nMode)
{
    switch (nMode) {
    case 4:
        return RECT{3, 25, 1503, 825};
    case 3:
        return RECT{5, 25, 1029, 725};
    default:
        return RECT{10, 20, 810, 620};
    }
}

// A throw notification: the chair, the chair that plays next, the cards as one single-kind set.
inline CardsThrow ThrowOf(int nChair, int nNext, std::initializer_list<int32_t> ids)
{
    CardsThrow record{};
    record.nChairNO = nChair;
    record.nNextChair = nNext;
    record.nNextSeconds = 17;
    record.Unite.dwType = UT_SINGLE;
    record.Unite.nCardCount = static_cast<int32_t>(ids.size());
    std::fill(std::begin(record.Unite.nCardIDs), std::end(record.Unite.nCardIDs), -1);
    std::copy(ids.begin(), ids.end(), record.Unite.nCardIDs);
    return record;
}

class TableFixture : public AppFixture {
protected:
    // Runs body on the UI thread with the application's main window made.
    void WithTable(const std::function<void(TableApp&, CVkBrGameView&)>& body)
    {
        EXPECT_EQ(0, RunEngineUi([&] {
                      qrwtest::ScopedProgramFolder program(QRW_BIN_DIR);
                      TableApp app;
                      app.SetReplayMode(TRUE);
                      ASSERT_TRUE(app.CreateMainFrame());
                      auto* view = dynamic_cast<CVkBrGameView*>(app.GetGameView());
                      ASSERT_NE(view, nullptr);
                      body(app, *view);
                      DestroyWindow(app.Hwnd());
                  }));
    }
};

} // namespace tabletest
