// The voice phrase picker with the default skin: its framed height for the items, the items'
// places, the item states and clicks, and an empty box hidden.

#include "cardtable/game/VoiceBox.h"

#include "cardtable/game/ChatTables.h"
#include "cardtable/game/VoiceTextItem.h"
#include "engine/objects/CanvasObject.h"
#include "tests/engine/widgets/WidgetScene.h"

namespace {

constexpr DWORD FIRST_PHRASE = 90000200;

class VoiceScene : public WidgetScene {
public:
    VoiceScene() { h.Root()->LoadResourcePack(QRW_BIN_DIR "/skins/common.pqr"); }
};

TEST(VoiceBoxTest, TwelvePhrasesStackInTheFrame)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  VoiceScene s;
                  ProbeObject* owner = s.Owner();
                  auto* box = s.Add(new CVoiceBox);
                  box->Create(173, 20, 12, 0xFF00FF);
                  box->MoveTo(100, 151); // the canvas then lies at (0, 0)
                  for (size_t i = 0; i < VOICE_PHRASE_COUNT; ++i) {
                      const ObjectEvent click{owner->GetId(), FIRST_PHRASE + static_cast<DWORD>(i), 0, 0};
                      ASSERT_NE(box->AddItem(kVoicePhrases[i], &click, 0, 0), nullptr);
                  }
                  EXPECT_EQ(box->GetItemCount(), 12);
                  EXPECT_DOUBLE_EQ(box->GetWidth(), 200);
                  EXPECT_DOUBLE_EQ(box->GetHeight(), 12 * 20 + 62);
                  const double left = box->GetTarget()->GetLeft();
                  const double top = box->GetTarget()->GetTop();
                  // Centres at left + 87 + 14 and top + 10 + 53 - 6, one item height apart.
                  for (int i = 0; i < 12; ++i) {
                      MenuItem* item = box->GetItem(i);
                      ASSERT_NE(item, nullptr) << i;
                      EXPECT_EQ(item->Caption(), kVoicePhrases[i]);
                      EXPECT_DOUBLE_EQ(item->GetX(), static_cast<int>(left + 87 + 14)) << i;
                      EXPECT_DOUBLE_EQ(item->GetY(), static_cast<int>(top + 10 + 53 - 6) + 20 * i) << i;
                  }
                  EXPECT_EQ(box->GetItem(12), nullptr);
                  // The frame's top part is drawn: the canvas is not empty at its top.
                  auto* canvas = dynamic_cast<CanvasObject*>(box->GetTarget());
                  ASSERT_NE(canvas, nullptr);
                  EXPECT_NE(canvas->GetPixelColor(100, 2), 0xFF00FFu);

                  // A click on the third phrase sends its event.
                  box->Show();
                  box->Refresh();
                  s.Frames(20);
                  CanvasObject* third = box->GetItem(2)->GetCanvas();
                  const LONG x = static_cast<LONG>(third->GetX());
                  const LONG y = static_cast<LONG>(third->GetY());
                  s.Click(x, y);
                  EXPECT_EQ(VoiceScene::Count(owner, FIRST_PHRASE + 2), 1u);

                  auto* empty = s.Add(new CVoiceBox);
                  empty->Create(173, 20, 12, 0xFF00FF);
                  empty->Show();
                  empty->Layout();
                  EXPECT_FALSE(empty->IsShown()) << "a box without items hides";
              }));
}

} // namespace
