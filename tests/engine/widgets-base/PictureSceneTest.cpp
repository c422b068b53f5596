/*
 * Checks picture and canvas objects from their own state through to the pixels that reach the back
 * buffer. Each test builds objects under the fixture's root, shows and refreshes them, calls Step
 * to have them painted, and reads screen pixels back with Out. MoveTo takes the centre of an
 * object, so the expected coordinates are the centre minus half the size. The calls inside a test
 * build on one another, so their order matters.
 */
#include "engine/objects/CanvasObject.h"
#include "engine/objects/PictureObject.h"
#include "tests/engine/widgets-base/BaseWidgetScene.h"

#include <string>

namespace {

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

// Turns a rectangle list into one string such as "(20,20,24,24)(60,30,64,34)", so a single
// comparison checks the count, the order and all four edges. An empty list gives an empty string.
std::string Show(const std::vector<RECT>& rects)
{
    std::string s;
    for (const RECT& r : rects) {
        s += '(';
        s += std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
             std::to_string(r.bottom) + ")";
    }
    return s;
}

} // namespace

TEST_F(BaseWidgetScene, PictureShowsFramesAndSumsTheirDurations)
{
    // Three frames of 2 x 2: red, green, blue.
    ImageRef ref =
        AddImage(2, 2, {kRed, kRed, kRed, kRed, kGreen, kGreen, kGreen, kGreen, kBlue, kBlue, kBlue, kBlue}, 3);
    // With 10, 20 and 40 each combination of frames has its own sum, so a range that takes in a
    // wrong frame shows up in the total.
    SetDurations(ref.record, {10, 20, 40});
    PictureObject* picture = root->CreatePicture(ref);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetType(), 2u);
    EXPECT_EQ(picture->GetWidth(), 2.0) << "made sized to its image";
    EXPECT_EQ(picture->GetFrameCount(), 3);
    EXPECT_EQ(picture->GetTotalDuration(), 70u);

    struct Sum {
        DWORD from, to, ms;
    };
    // The end is exclusive, and a start after the end wraps around: 1 to 2 is frame 1 alone (20),
    // 2 to 1 is frame 2 and then frame 0 (40 + 10 = 50). Equal ends give 0, not a full round.
    for (const Sum& s : {Sum{0, 3, 70}, Sum{1, 2, 20}, Sum{1, 1, 0}, Sum{2, 1, 50}, Sum{0, 0, 0}})
        EXPECT_EQ(picture->SumFrameDurations(s.from, s.to), s.ms) << s.from << " to " << s.to;

    // SetFrame returns the duration of the frame it selects: 65538 becomes 2, the blue frame of 40
    // ms.
    EXPECT_EQ(picture->SetFrame(65536 + 2), 40u) << "cut to the low 16 bits";
    EXPECT_EQ(picture->GetFrame(), 2);
    EXPECT_EQ(picture->GetFrameDuration(65536 + 1), 20u);
    // Steps from the last frame, 2, round to frame 0 and returns that frame's duration.
    EXPECT_EQ(picture->NextFrame(), 10u);
    EXPECT_EQ(picture->GetFrame(), 0);
    // Frame 0 lasts until 10 ms and frame 1 until 30 ms, so 35 ms falls in frame 2.
    picture->SetFrameByTime(35, 0);
    EXPECT_EQ(picture->GetFrame(), 2);

    // The painter shows the current frame.
    picture->MoveTo(11, 11);
    picture->Show();
    picture->Refresh();
    Step();
    // A 2 x 2 picture centred on (11, 11) covers pixels 10 and 11 on both axes, so these two are
    // opposite corners.
    EXPECT_EQ(Out(10, 10), kBlue);
    EXPECT_EQ(Out(11, 11), kBlue);
    picture->SetFrame(1);
    picture->Refresh();
    Step();
    EXPECT_EQ(Out(10, 10), kGreen);

    // A new image keeps the size unless asked; a sub-rectangle resizes to its own size.
    ImageRef other = AddImage(4, 3, std::vector<uint32_t>(12, kWhite));
    picture->SetImage(&other, FALSE);
    EXPECT_EQ(picture->GetWidth(), 2.0);
    EXPECT_EQ(picture->GetHeight(), 2.0);
    other.width = 3;
    other.height = 2;
    picture->SetImage(&other, TRUE);
    EXPECT_EQ(picture->GetWidth(), 3.0);
    EXPECT_EQ(picture->GetHeight(), 2.0);
    picture->SetTint(0x12345678);
    EXPECT_EQ(picture->GetSprite()->GetTint(), 0x12345678u);
}

TEST_F(BaseWidgetScene, PictureAndCanvasReachTheBackBufferPixelForPixel)
{
    // Sixteen different opaque greys, from 0xFF000000 in steps of 15 per channel up to 0xFFE1E1E1,
    // so a shifted or flipped picture fails the comparison.
    std::vector<uint32_t> pattern;
    for (uint32_t i = 0; i < 16; ++i)
        pattern.push_back(0xFF000000 | (i * 0x0F0F0F));
    PictureObject* picture = root->CreatePicture(AddImage(4, 4, pattern));
    picture->MoveTo(22, 22); // covers 20..23
    picture->Show();
    picture->Refresh();

    // An opaque white canvas with a line, a rectangle, an image and text in the real font.
    CanvasObject* canvas = root->CreateCanvas(40, 20, 0xFFFFFF);
    canvas->SetColor(RGB(255, 0, 0), 1.0);
    canvas->DrawLine(0, 0, 39, 0);
    canvas->SetColor(RGB(0, 0, 255), 1.0);
    canvas->DrawRect(30, 10, 38, 18, TRUE, 1);
    const ImageRef small = AddImage(2, 2, {kGreen, kGreen, kGreen, kGreen});
    canvas->DrawImage(&small, 26, 4, 2, 2, 0.0, 1.0);
    canvas->SetColor(RGB(0, 0, 0), 1.0);
    canvas->SetFont(16, 400, "宋体");
    canvas->DrawText(2, 2, "\xd6\xd0"); // "中"
    canvas->MoveTo(100, 60);            // covers 80..119, 50..69
    canvas->Show();
    canvas->Refresh();
    Step();

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Out(20 + x, 20 + y), pattern[y * 4 + x]) << x << "," << y;
    EXPECT_EQ(Out(19, 20), 0u) << "background beside the picture";

    int inked = 0;
    // The canvas's own pixels, 40 to a row, serve as the expected values. The loop thus checks the
    // way to the screen and does not depend on how the drawing calls rasterise.
    const DWORD* pixels = reinterpret_cast<const DWORD*>(canvas->GetPixels());
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const uint32_t expected = pixels[y * 40 + x];
            ASSERT_EQ(expected >> 24, 0xFFu) << "opaque canvas";
            EXPECT_EQ(Out(80 + x, 50 + y), expected) << x << "," << y;
            // Counts the marks left of x = 20 and below row 0. That leaves out the line along the
            // top, the image at x = 26 and the rectangle from x = 30, so what remains is the text.
            if (x < 20 && y > 0 && expected != kWhite)
                ++inked;
        }
    }
    EXPECT_GT(inked, 20) << "the glyph was drawn";
    EXPECT_EQ(Out(80, 50), kRed);
    EXPECT_EQ(Out(80 + 34, 50 + 14), kBlue);
    EXPECT_GE((Out(80 + 26, 50 + 4) >> 8) & 0xFF, 0xFEu) << "the image, through the rasteriser's alpha rounding";
    EXPECT_EQ(Out(80 + 26, 50 + 4) & 0x00FF00FF, 0u);
}

TEST_F(BaseWidgetScene, MovedPictureDirtiesOnlyItsOldAndNewAreas)
{
    PictureObject* still = root->CreatePicture(AddImage(4, 4, std::vector<uint32_t>(16, kGreen)));
    still->MoveTo(100, 100);
    still->Show();
    still->Refresh();
    PictureObject* picture = root->CreatePicture(AddImage(4, 4, std::vector<uint32_t>(16, kRed)));
    picture->MoveTo(22, 22);
    picture->Show();
    picture->Refresh();
    Step();
    // Empties the list collected so far, so that the second call below returns just what the move
    // added.
    paint->TakeInvalidRects();
    ASSERT_TRUE(objects->GetDirtyRects().empty());

    picture->MoveTo(62, 32);
    picture->Refresh();
    // Half a size of 2 around the centres (22, 22) and (62, 32) gives these two areas, with right
    // and bottom exclusive. The still picture at (100, 100) must not add a third.
    EXPECT_EQ(Show(objects->GetDirtyRects()), "(20,20,24,24)(60,30,64,34)");
    Step();
    EXPECT_EQ(Show(paint->TakeInvalidRects()), "(20,20,24,24)(60,30,64,34)");
    EXPECT_EQ(Out(21, 21), 0u) << "the old place shows the background again";
    EXPECT_EQ(Out(61, 31), kRed);
    EXPECT_EQ(Out(100, 100), kGreen);
}

TEST_F(BaseWidgetScene, DestroyedCanvasHandsItsImageToThePainter)
{
    CanvasObject* canvas = root->CreateCanvas(8, 8, 0xFFFFFF);
    canvas->MoveTo(10, 10);
    canvas->Show();
    canvas->Refresh();
    Step();
    // The canvas goes after it was painted and before the next Step, so the painter has to clear
    // an area whose object can no longer be looked up.
    root->DeleteObject(canvas, FALSE);
    EXPECT_EQ(objects->FindObject(2), nullptr);
    Step(); // its area is drawn again without it; the sanitizer sees no leak and no stale read
    EXPECT_EQ(Out(10, 10), 0u);
}
