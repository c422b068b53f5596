/*
 * Shows three request boxes in an engine window and checks their size, drawing and answers. Each
 * case builds a fresh harness, adds an Answers object under the root and gives Show two events
 * addressed to that object's id. An answering box sends one of the two, and Answers records its id
 * and any reason text for comparison with the expected lists. The tests add a box to the scene
 * before calling Show, and call Show before reading its sizes, canvases and fields. Advance moves
 * the time, so the timeout cases can be checked on either side of the deciding tick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/objects/CanvasObject.h"
#include "engine/objects/ObjectModule.h"
#include "engine/richtext/RichEditBox.h"
#include "framework/panels/RequestBoxes.h"
#include "tests/engine/window/EngineWindowHarness.h"

namespace {

constexpr DWORD FIRST_ANSWER = 90000001;
constexpr DWORD SECOND_ANSWER = 90000002;

// The answers and, for the first, the reason text it takes over.
struct Answers : public UIObject {
    // Returns 1 for the two answers it records and 0 for every other event, so unrelated traffic
    // sent to this object never gets into the lists.
    DWORD OnEvent(const ObjectEvent& event) override
    {
        if (event.dwEventId != FIRST_ANSWER && event.dwEventId != SECOND_ANSWER)
            return 0;
        ids.push_back(event.dwEventId);
        // A non-zero param1 is a char array made with new[], and the receiver owns it: the text is
        // copied into reasons before the array is deleted. An answer without a text leaves reasons
        // untouched, so ids and reasons can differ in length.
        if (event.param1) {
            char* text = ParamPtr<char>(event.param1);
            reasons.emplace_back(text);
            delete[] text;
        }
        return 1;
    }
    std::vector<DWORD> ids;
    std::vector<std::string> reasons;
};

// The tests never delete what they add here; the pointer is for use only while the harness lives.
template <typename Box> Box* AddBox(EngineWindowHarness& harness)
{
    auto* box = new Box;
    harness.Objects()->AddObject(box, harness.Root());
    return box;
}

Answers* AddAnswers(EngineWindowHarness& harness)
{
    auto* answers = new Answers;
    harness.Objects()->AddObject(answers, harness.Root());
    return answers;
}

} // namespace

TEST(RequestBoxesTest, AskerNameSetsTheTextWidth)
{
    // Widths count in font sizes. The expected values fit one unit for two narrow characters or
    // one wide one, plus five for the fixed words, with 12 as the minimum: 20 letters give 10 + 5
    // = 15, a 21st letter rounds up to 16, while four letters or an empty name stay at 12.
    const struct {
        const char* name;
        int fonts;
    } cases[] = {{"abcd", 12},
                 {"abcdefghijklmnopqrst", 15},
                 {"abcdefghijklmnopqrstu", 16},
                 {"", 12},
                 {"国国国国国国国国国国国国国国国W", 21}};
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      EngineWindowHarness harness;
                      Answers* answers = AddAnswers(harness);
                      const ObjectEvent accept{answers->GetId(), FIRST_ANSWER, 0, 0};
                      const ObjectEvent refuse{answers->GetId(), SECOND_ANSWER, 0, 0};
                      auto* box = AddBox<CWatchRequestBox>(harness);
                      box->Show(c.name, nullptr, &accept, &refuse);
                      EXPECT_EQ(c.fonts * box->GetFontSize(), box->GetTextWidth()) << c.name;
                      // The request line stays on its one line, above the rule.
                      CanvasObject* line = harness.Root()->CreateCanvas(box->GetTextWidth(), 100, 0xFF00FF);
                      line->SetFont(box->GetFontSize(), 700, "宋体");
                      const std::string text = std::string("<c=255>") + c.name + "<c=0> 请求看牌!";
                      // Equal heights mean that the full request, measured at the box's own text
                      // width, wraps no more than a single letter does.
                      EXPECT_EQ(line->MeasureTextHeight(text.c_str(), box->GetTextWidth()),
                                line->MeasureTextHeight("x", box->GetTextWidth()))
                          << c.name;
                      EXPECT_EQ(2 * box->GetFontSize(), box->GetTextHeight()) << c.name;
                      EXPECT_NE(nullptr, box->GetCancelButton()) << c.name;
                  }));
    }
}

TEST(RequestBoxesTest, LeaveRequestRefusesAfterItsLastTick)
{
    // With 0 seconds the box has no timeout, so no answer is expected however the clock moves in
    // this test.
    const struct {
        int seconds;
        std::vector<DWORD> after; // after seconds + 1 ticks
    } cases[] = {{30, {SECOND_ANSWER}}, {2, {SECOND_ANSWER}}, {0, {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      EngineWindowHarness harness;
                      Answers* answers = AddAnswers(harness);
                      const ObjectEvent agree{answers->GetId(), FIRST_ANSWER, 0, 0};
                      const ObjectEvent refuse{answers->GetId(), SECOND_ANSWER, 0, 0};
                      auto* box = AddBox<CLeaveRequestBox>(harness);
                      box->Show("name", "<c=255>reason", nullptr, &agree, &refuse, c.seconds);
                      EXPECT_EQ(nullptr, box->GetCountCanvas()) << c.seconds;
                      // The extra 500 ms puts both checks midway between ticks. For 2 seconds,
                      // nothing may have arrived at 2500 ms, and exactly one refusal must be there
                      // at 3500 ms: the tick that brings the count to its end does not answer yet,
                      // the following one does.
                      harness.Advance(static_cast<DWORD>(c.seconds) * 1000 + 500);
                      EXPECT_TRUE(answers->ids.empty()) << c.seconds;
                      harness.Advance(1000);
                      EXPECT_EQ(c.after, answers->ids) << c.seconds;
                  }));
    }
}

TEST(RequestBoxesTest, ForceQuitBoxHandsOverTheReasonOnlyWithTheFirstAnswer)
{
    // The field is left empty, yet OK expects one empty string in reasons: the first answer
    // carries a text even when nothing was typed. Cancel expects no text at all.
    const struct {
        const char* what;
        DWORD event;
        bool receiver;
        std::vector<DWORD> ids;
        std::vector<std::string> reasons;
    } cases[] = {
        {"OK", EVENT_INFO_BOX_OK, true, {FIRST_ANSWER}, {""}},
        {"Cancel", EVENT_INFO_BOX_CANCEL, true, {SECOND_ANSWER}, {}},
        // ASan's leak check sees the reason freed when nobody takes it.
        {"OK without a receiver", EVENT_INFO_BOX_OK, false, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(0, RunEngineUi([&] {
                      EngineWindowHarness harness;
                      Answers* answers = AddAnswers(harness);
                      // Without a receiver both answers go to an id that is not the Answers
                      // object's, so its lists must stay empty.
                      const DWORD target = c.receiver ? answers->GetId() : 0x7FFFFFF0;
                      const ObjectEvent first{target, FIRST_ANSWER, 0, 0};
                      const ObjectEvent second{target, SECOND_ANSWER, 0, 0};
                      auto* box = AddBox<CForceQuitBox>(harness);
                      box->Show("text", &first, &second, 3);
                      box->SetReasonLimit(60);
                      const int font = box->GetFontSize();
                      EXPECT_EQ(17 * font, box->GetTextWidth()) << c.what;
                      // The 3 given to Show reappears here as three more font heights on top of
                      // the fixed four, plus 6 pixels.
                      EXPECT_EQ((4 + 3) * font + 6, box->GetTextHeight()) << c.what;
                      ASSERT_NE(nullptr, box->GetReasonBox()) << c.what;
                      EXPECT_EQ(60, box->GetReasonBox()->GetMaxLength()) << c.what;
                      // Sends the box the event of its button directly, so the case depends on no
                      // pointer position.
                      answers->SendEvent(ObjectEvent{box->GetId(), c.event, 0, 0});
                      harness.Advance(100);
                      EXPECT_EQ(c.ids, answers->ids) << c.what;
                      EXPECT_EQ(c.reasons, answers->reasons) << c.what;
                  }));
    }
}

namespace {

// The leave box with its text canvas in reach.
class ProbeLeaveBox : public CLeaveRequestBox {
public:
    // Reads a member the base class opens to derived classes only; nothing in the box's behaviour
    // is overridden.
    CanvasObject* TextCanvas() const { return m_pTextCanvas; }
};

// Pixels of rows [top, bottom) of the canvas drawn in a strong red.
int RedPixels(CanvasObject* canvas, int top, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < canvas->GetCanvasWidth(); ++x) {
            const COLORREF color = canvas->GetPixelColor(x, y);
            // Transparent pixels are skipped because their stored colour is not visible. The
            // limits let slightly blended red count, but leave out black and grey text, where the
            // three channels are about equal.
            count += canvas->GetPixelAlpha(x, y) != 0 && GetRValue(color) >= 200 && GetGValue(color) < 80 &&
                     GetBValue(color) < 80;
        }
    return count;
}

} // namespace

// A reason that the asker typed with a colour tag in it is drawn as typed: black, the tag's
// '<' shown as a character; the asker's name is red by the box's own tag.
TEST(RequestBoxesTest, TypedTagsInTheReasonDrawNoColour)
{
    EXPECT_EQ(0, RunEngineUi([&] {
                  EngineWindowHarness harness;
                  Answers* answers = AddAnswers(harness);
                  const ObjectEvent agree{answers->GetId(), FIRST_ANSWER, 0, 0};
                  const ObjectEvent refuse{answers->GetId(), SECOND_ANSWER, 0, 0};
                  auto* box = AddBox<ProbeLeaveBox>(harness);
                  // The typed tag names the same colour as the box's own tag, 255, which is pure
                  // red in a COLORREF; were it obeyed, the reason would show up in the count. Zero
                  // seconds keep the timeout out of this test.
                  box->Show("name", "<c=255>reason reason", nullptr, &agree, &refuse, 0);
                  CanvasObject* canvas = box->TextCanvas();
                  ASSERT_NE(nullptr, canvas);
                  const int font = box->GetFontSize();
                  // The name's row must contain red first, which proves that the counter finds red
                  // on this canvas; otherwise the zero expected below would say little.
                  EXPECT_GT(RedPixels(canvas, 0, font), 0);
                  EXPECT_EQ(0, RedPixels(canvas, 2 * font, canvas->GetCanvasHeight()));
              }));
}
