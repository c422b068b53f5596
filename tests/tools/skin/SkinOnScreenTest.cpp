// A few cards of every size, a button in two states and a board of the default skin drawn
// through the engine onto a real X screen, read back from a screenshot.

#include "tests/engine/window/EngineWindowHarness.h"
#include "tests/support/XTestScreen.h"
#include "tests/support/engine/DefaultSkin.h"

#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/PictureObject.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Rgb = std::array<int, 3>;

constexpr RECT kClient{20, 20, 700, 340};

// A picture of the skin: image, frame and the client point of its top-left corner.
struct Placed {
    const char* image;
    int frame;
    int left;
    int top;
};

// The ace of hearts (value 38) and the ace of spades (51) at each size, a back, the throw
// button normal and hovered, the settings board and the called card.
const Placed kScene[] = {
    {"牌正面50x68", 38, 10, 10},   {"牌正面50x68", 51, 70, 10},   {"牌正面71x96", 38, 130, 10},
    {"牌正面71x96", 51, 210, 10},  {"牌正面82x110", 38, 290, 10}, {"牌正面82x110", 51, 380, 10},
    {"牌正面98x132", 38, 470, 10}, {"牌正面98x132", 51, 575, 10}, {"牌背面71x96", 0, 10, 160},
    {"btnThrow", 0, 100, 160},     {"btnThrow", 1, 100, 210},     {"bit_gamesetboard", 0, 340, 160},
    {"珑岫110x82", 0, 240, 205},
};

struct Size {
    int width;
    int height;
};

class SkinOnScreen : public testing::Test {
protected:
    // Loads the packs, places every picture and lets the engine draw.
    void DrawScene(EngineWindowHarness& h)
    {
        auto* resources = dynamic_cast<ResourceModule*>(h.Window().GetGameCore()->FindModule(MODULE_ID_RESOURCE));
        ASSERT_NE(nullptr, resources);
        ASSERT_EQ(6, LoadDefaultSkin(*resources));
        h.Painter()->ClearBackground(RGB(0, 0, 0));
        for (const Placed& p : kScene) {
            ImageRef ref;
            h.Painter()->GetImageRef(&ref, p.image, p.frame);
            ASSERT_NE(nullptr, ref.record) << p.image;
            PictureObject* picture = h.Objects()->CreatePicture(ref, h.Root());
            picture->MoveTo(p.left + ref.width / 2.0, p.top + ref.height / 2.0);
            picture->Show();
            picture->Refresh();
            m_sizes.push_back({ref.width, ref.height});
        }
        h.Objects()->RedrawAll();
        h.Advance(30);
    }

    // The client point at a fraction of picture i.
    std::pair<int, int> At(size_t i, double fx, double fy) const
    {
        return {kScene[i].left + int(m_sizes[i].width * fx), kScene[i].top + int(m_sizes[i].height * fy)};
    }

    std::vector<Size> m_sizes;
};

bool IsRed(const Rgb& c) { return c[0] > 170 && c[1] < 90 && c[2] < 90; }

bool IsBlack(const Rgb& c) { return c[0] < 70 && c[1] < 70 && c[2] < 70; }

TEST_F(SkinOnScreen, CardsButtonsAndBoardsShowOnARealXScreen)
{
    XTestScreen screen;
    if (!screen.Missing().empty())
        GTEST_SKIP() << screen.Missing();
    ASSERT_TRUE(screen.Start(720, 360)) << "Xvfb did not start";

    X11LeaksIgnored leaksIgnored;
    EXPECT_EQ(0, RunEngineUi([&] {
                  EngineWindowHarness h(kClient);
                  DrawScene(h);
                  auto pixel = [&](const XScreenshot& shot, std::pair<int, int> at) {
                      return shot.Rgb(kClient.left + at.first, kClient.top + at.second);
                  };
                  // The heart in the middle of each red ace, the spade of each black one.
                  auto cardsShown = [&](const XScreenshot& shot) {
                      for (size_t i = 0; i < 8; i += 2)
                          if (!IsRed(pixel(shot, At(i, 0.56, 0.56))) || !IsBlack(pixel(shot, At(i + 1, 0.56, 0.56))))
                              return false;
                      return true;
                  };
                  const std::optional<XScreenshot> shot = screen.WaitForShot(cardsShown);
                  ASSERT_TRUE(shot) << "the aces' hearts and spades never showed on the screen";
                  for (size_t i = 0; i < 8; i += 2) {
                      EXPECT_TRUE(IsRed(pixel(*shot, At(i, 0.56, 0.56)))) << kScene[i].image;
                      EXPECT_TRUE(IsBlack(pixel(*shot, At(i + 1, 0.56, 0.56)))) << kScene[i + 1].image;
                      // The ivory face around the symbols, and the red or black rank in the corner.
                      const Rgb face = pixel(*shot, At(i, 0.5, 0.96));
                      EXPECT_GT(face[0] + face[1] + face[2], 3 * 200) << kScene[i].image;
                  }
                  // The back is blue, the button's hover frame is lighter than its normal frame, and
                  // the board's text area is light.
                  const Rgb back = pixel(*shot, At(8, 0.25, 0.3));
                  EXPECT_GT(back[2], back[0] + 60);
                  const Rgb normal = pixel(*shot, At(9, 0.1, 0.75)), hover = pixel(*shot, At(10, 0.1, 0.75));
                  EXPECT_NE(normal, hover);
                  EXPECT_GT(hover[0] + hover[1] + hover[2], normal[0] + normal[1] + normal[2]);
                  const Rgb area = pixel(*shot, At(11, 0.5, 0.6));
                  EXPECT_GT(area[0] + area[1] + area[2], 3 * 200);
                  const Rgb rim = pixel(*shot, At(11, 0.5, 0.02));
                  EXPECT_GT(rim[1], rim[0]) << "the board's rim is green";
                  // The called card tells itself in its top-left corner, the strip a hand leaves
                  // uncovered when the next card lies over it.
                  int marked = 0;
                  for (int y = 8; y < 34; ++y)
                      for (int x = 6; x < 18; ++x)
                          marked += IsRed(pixel(*shot, At(12, x / 100.0, y / 100.0)));
                  EXPECT_GT(marked, 10) << "the called card's corner is bare";
              }))
        << "no display on " << screen.Display();
}

} // namespace
