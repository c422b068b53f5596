/*
 * Drives a CSystemInfoBox on an engine window and checks which answer event reaches a recording
 * object. A case runs inside RunEngineUi, gets box and recorder from MakeBox, moves time with
 * harness.Advance and compares the recorded ids in order. Countdown, buttons and close button are
 * tested through those ids, while the text area is measured directly on a box created without
 * answers. The box goes away once it has answered, so whatever is needed from it has to be read
 * before time moves past the answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/objects/Button.h"
#include "engine/objects/ObjectModule.h"
#include "framework/panels/SystemInfoBox.h"
#include "tests/engine/window/EngineWindowHarness.h"

namespace {

constexpr DWORD FIRST_ANSWER = 90000001;
constexpr DWORD SECOND_ANSWER = 90000002;

// What the box answered, in order.
struct Answers : public UIObject {
    DWORD OnEvent(const ObjectEvent& event) override
    {
        // Other events that reach this object are dropped, so the tests can compare the whole list
        // exactly.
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
    // The recorder is added before the events are built, because both carry its id as their
    // target.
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
    // Style 0x30 gives a lone OK button, while 0x35 and 0x1 add Cancel; with Cancel present, the
    // countdown answers with the second event.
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
                      // Ten seconds become 10500 ms: the display has reached 0, but the next tick
                      // is still half a second away, so nothing may have been answered.
                      harness.Advance(static_cast<DWORD>(c.seconds) * 1000 + 500);
                      EXPECT_TRUE(scene.answers->ids.empty()) << c.what << ": answered while showing 0";
                      // This reaches 11500 ms and so passes the tick at 11000 ms that gives the
                      // answer.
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
                      // The id is saved now because the box is looked up after its removal, when
                      // its pointer can no longer be used.
                      const DWORD boxId = scene.box->GetId();
                      scene.answers->SendEvent(ObjectEvent{boxId, c.event, 0, 0});
                      // A second press in the same frame, before the box is gone, sends nothing more.
                      scene.answers->SendEvent(ObjectEvent{boxId, c.event, 0, 0});
                      // A total of 11500 ms is far beyond the 3-second countdown, so a timer still
                      // running after the press would add a second answer.
                      harness.Advance(10000);
                      EXPECT_EQ(std::vector<DWORD>{c.answer}, scene.answers->ids) << c.what;
                      EXPECT_EQ(nullptr, harness.Objects()->FindObject(boxId)) << c.what;
                  }));
    }
}

TEST(SystemInfoBoxTest, CloseButtonAnswersOkAloneElseCancel)
{
    const struct {
        DWORD style;
        DWORD answer;
    } cases[] = {{0x30, FIRST_ANSWER}, {0x35, SECOND_ANSWER}, {0x1, SECOND_ANSWER}};
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      EngineWindowHarness harness;
                      // Zero seconds means no countdown, so the click on the close button is the
                      // only source of an answer.
                      const BoxScene scene = MakeBox(harness, 0, c.style);
                      // The dialog's parts hang on its frame.
                      Button* close = nullptr;
                      GameObject* frame = scene.box->GetTarget();
                      ASSERT_NE(nullptr, frame) << c.style;
                      // The close button has no getter in use here; it is found as the Button
                      // child that is neither OK nor Cancel. With style 0x30 the Cancel getter
                      // returns null, which a found button never equals.
                      for (const ChildLink& link : frame->GetChildLinks()) {
                          auto* button = dynamic_cast<Button*>(link.pChild);
                          if (button && button != scene.box->GetOkButton() && button != scene.box->GetCancelButton())
                              close = button;
                      }
                      ASSERT_NE(nullptr, close) << c.style;
                      close->SendClickEvent();
                      harness.Advance(100);
                      EXPECT_EQ(std::vector<DWORD>{c.answer}, scene.answers->ids) << c.style;
                  }));
    }
}

TEST(SystemInfoBoxTest, TextAreaKeepsFourLinesAndGrowsForMore)
{
    const struct {
        const char* what;
        std::string text;
        bool grows;
    } cases[] = {
        {"one line", "text", false},
        {"three lines", "1\r\n2\r\n3", false},
        {"eight lines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      EngineWindowHarness harness;
                      auto* box = new CSystemInfoBox;
                      harness.Objects()->AddObject(box, harness.Root());
                      box->Create(c.text.c_str(), nullptr, nullptr, 0, 0x30, nullptr, nullptr, nullptr);
                      const int font = box->GetFontSize();
                      // The width is fixed at 17 font sizes for short and long texts alike; only
                      // the height reacts to the number of lines, from a minimum of 4 font sizes.
                      EXPECT_EQ(17 * font, box->GetTextWidth()) << c.what;
                      if (c.grows)
                          EXPECT_GT(box->GetTextHeight(), 4 * font) << c.what;
                      else
                          EXPECT_EQ(4 * font, box->GetTextHeight()) << c.what;
                  }));
    }
}
