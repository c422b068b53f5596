#include "tests/cardtable/game/TableFlowKit.h"

#include "platform/win/Windows.h"

namespace flowtest {

void Advance(DWORD ms)
{
    for (DWORD i = 0; i < ms; ++i) {
        EngineUiClock().Advance(1);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void FlowFixture::WithFlow(const std::function<void(FlowApp&, CVkBrGameView&)>& body)
{
    EXPECT_EQ(0, RunEngineUi([&] {
                  qrwtest::ScopedProgramFolder program(QRW_BIN_DIR);
                  FlowApp app;
                  app.SetReplayMode(TRUE);
                  ASSERT_TRUE(app.CreateMainFrame());
                  app.SetReplayMode(FALSE);
                  auto* view = dynamic_cast<CVkBrGameView*>(app.GetGameView());
                  ASSERT_NE(view, nullptr);
                  app.SetTableChairs(5);
                  view->SetRect(tabletest::ModeRect(3));
                  body(app, *view);
                  DestroyWindow(app.Hwnd());
              }));
}

} // namespace flowtest
