#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/objects/ObjectModule.h"
#include "framework/scene/GameView.h"
#include "tests/engine/window/EngineWindowHarness.h"

namespace {

// A game view that records which notice operation ran.
class NoticeView : public CGameView {
public:
    void OnViewNotice(const void*) override { calls.push_back(80000063); }
    void OnCharacterChanged(const void*) override { calls.push_back(80000064); }
    void OnLotteryState(const void*) override { calls.push_back(80000066); }
    void OnLotteryCount(const void*) override { calls.push_back(80000067); }
    void OnLotteryResult(const void*) override { calls.push_back(80000068); }
    void OnLotteryBroadcast(const void*) override { calls.push_back(80000069); }
    void OnServerNotice(const void*) override { calls.push_back(80000070); }
    void OnTaskAwardFailed(const void*) override { calls.push_back(80000071); }
    std::vector<DWORD> calls;
};

} // namespace

TEST(GameViewTest, NoticesReachTheirOperationsAndEveryEventIsTaken)
{
    BYTE withText[64] = {};
    std::memcpy(withText + 32, "notice", 6);
    BYTE withoutText[64] = {};
    const struct {
        const char* what;
        DWORD event;
        const BYTE* data;
        size_t length;
        std::vector<DWORD> calls;
    } cases[] = {
        {"notice with a text", 80000063, withText, sizeof withText, {80000063}},
        {"notice with an empty text", 80000063, withoutText, sizeof withoutText, {}},
        {"notice too short for its text", 80000063, withText, 32, {}},
        {"character", 80000064, withText, sizeof withText, {80000064}},
        {"not a view event", 80000065, withText, sizeof withText, {}},
        {"lottery state", 80000066, withText, sizeof withText, {80000066}},
        {"lottery broadcast", 80000069, withText, sizeof withText, {80000069}},
        {"task award failed", 80000071, withText, sizeof withText, {80000071}},
        {"some other id", 12345, nullptr, 0, {}},
    };
    for (const auto& c : cases) {
        NoticeView view;
        EXPECT_EQ(1u, view.OnEvent(ObjectEvent{0, c.event, ParamOf(c.data), c.length})) << c.what;
        EXPECT_EQ(c.calls, view.calls) << c.what;
    }
}

TEST(GameViewTest, IdleKickTimerArmsNothingWithoutSeconds)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  EngineWindowHarness harness;
                  auto* view = new NoticeView;
                  harness.Objects()->AddObject(view, harness.Root());
                  EXPECT_EQ(-1, view->GetIdleKickSeconds());
                  view->LoadIdleKickSeconds();
                  view->StartIdleKickTimer();
                  EXPECT_EQ(0u, view->GetIdleKickAction());
                  // Without an application nothing is recorded or played.
                  view->CreateRecorder();
                  EXPECT_EQ(view->GetRecorder(), nullptr);
              }));
}
