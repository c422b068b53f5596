#include <gtest/gtest.h>

#include <vector>

#include "engine/modules/object/ObjectModule.h"
#include "framework/panels/SystemInfoBox.h"
#include "tests/engine/window/EngineWindowHarness.h"

namespace {

constexpr DWORD FIRST_ANSWER = 90000001;
constexpr DWORD SECOND_ANSWER = 90000002;

// What the box answered, in order.
struct Answers : public UIObject {
    DWORD OnEvent(const ObjectEvent& event) override
    {
        if (event.dwEventId == FIRST_ANSWER || event.dwEventId == SECOND_ANSWER)
            ids.push_back(event.dwEventId);
        return 1;
    }
    std::vector<DWORD> ids;
};

struct BoxScene {
    Answers* answers = nullptr;
    CSystemInfoBox* box = nullptr;
};

BoxScene MakeBox(EngineWindowHarness& harness, int nSeconds, DWORD dwStyle)
{
    BoxScene scene;
    scene.answers = new Answers;
    harness.Objects()->AddObject(scene.answers, harness.Root());
    scene.box = new CSystemInfoBox;
    harness.Objects()->AddObject(scene.box, harness.Root());
    const ObjectEvent first{scene.answers->GetId(), FIRST_ANSWER, 0, 0};
    const ObjectEvent second{scene.answers->GetId(), SECOND_ANSWER, 0, 0};
    scene.box->Create("text", &first, &second, nSeconds, dwStyle, "face", nullptr, nullptr);
    return scene;
}

} // namespace

TEST(SystemInfoBoxTest, CountdownAnswersOneTickAfterZero)
{
    const struct {
        const char* what;
        int seconds;
        DWORD style;
        std::vector<DWORD> answer; // after the tick that follows 0
        bool cancelButton;
    } cases[] = {
        {"one answer, count-down answers OK", 10, 0x30, {FIRST_ANSWER}, false},
        {"two answers, count-down answers Cancel", 10, 0x35, {SECOND_ANSWER}, true},
        {"two answers without a count-down", 0, 0x1, {}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      EngineWindowHarness harness;
                      const BoxScene scene = MakeBox(harness, c.seconds, c.style);
                      EXPECT_EQ(c.cancelButton, scene.box->GetCancelButton() != nullptr) << c.what;
                      EXPECT_EQ(c.seconds > 0, scene.box->GetCountCanvas() != nullptr) << c.what;
                      harness.Advance(static_cast<DWORD>(c.seconds) * 1000 + 500);
                      EXPECT_TRUE(scene.answers->ids.empty()) << c.what << ": answered while showing 0";
                      harness.Advance(1000);
                      EXPECT_EQ(c.answer, scene.answers->ids) << c.what;
                      // The box is gone after its answer: no second answer follows.
                      harness.Advance(5000);
                      EXPECT_EQ(c.answer, scene.answers->ids) << c.what;
                  }));
    }
}

TEST(SystemInfoBoxTest, ButtonsAnswerOnceAndStopTheCountdown)
{
    const struct {
        const char* what;
        DWORD event;
        DWORD answer;
    } cases[] = {
        {"OK", EVENT_INFO_BOX_OK, FIRST_ANSWER},
        {"Cancel", EVENT_INFO_BOX_CANCEL, SECOND_ANSWER},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      EngineWindowHarness harness;
                      const BoxScene scene = MakeBox(harness, 3, 0x35);
                      harness.Advance(1500);
                      const DWORD boxId = scene.box->GetId();
                      scene.answers->SendEvent(ObjectEvent{boxId, c.event, 0, 0});
                      // A second press in the same frame, before the box is gone, sends nothing more.
                      scene.answers->SendEvent(ObjectEvent{boxId, c.event, 0, 0});
                      harness.Advance(10000);
                      EXPECT_EQ(std::vector<DWORD>{c.answer}, scene.answers->ids) << c.what;
                      EXPECT_EQ(nullptr, harness.Objects()->FindObject(boxId)) << c.what;
                  }));
    }
}
