// The game's side column: its nine quick phrases in the input bar, in order and no others.

#include "cardtable/game/VkBrSystemLayer.h"

#include <deque>
#include <string>

#include "framework/panels/InputBar.h"
#include "tests/engine/widgets/WidgetScene.h"

namespace {

class SideLayer : public CVkBrSystemLayer {
public:
    using CVkBrSystemLayer::FindInputBar;
};

class SideScene : public WidgetScene {
public:
    SideScene()
    {
        h.Root()->LoadResourcePack(QRW_BIN_DIR "/skins/frame.pqr");
        h.Root()->LoadResourcePack(QRW_BIN_DIR "/skins/聊天框资源包.pqr");
    }
};

TEST(VkBrSystemLayerTest, TheInputBarGetsTheNineQuickPhrasesInOrder)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  SideScene s;
                  // Its creation makes the system bar with the input bar, which gets the phrases.
                  auto* layer = s.Add(new SideLayer);
                  CInputBar* input = layer->FindInputBar();
                  ASSERT_NE(input, nullptr);
                  const std::deque<std::string> expected = {
                      "快点吧，我等到花儿也谢了!",      "我是菜鸟，大侠手下留情!",    "晕，打错牌啦!",
                      "不要走，再战三百回合!",          "呜呜呜~~~你们都欺负我!",     "这牌打的也太给力了吧!",
                      "神马都是浮云，打好牌才是关键。", "真不好意思，我要离开一会。", "下次再玩，我要走了。",
                  };
                  EXPECT_EQ(input->GetPhrases(), expected);
              }));
}

} // namespace
