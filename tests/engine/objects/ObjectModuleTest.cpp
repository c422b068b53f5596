/*
 * Checks how the object module turns changes to objects into dirty rectangles, draw order, hit
 * tests and frames. Most scene tests replace the paint module with one that only records: an
 * object is changed and refreshed, Step lets the module build a frame, and the recorder copies the
 * frame's rectangles and draws before releasing it. Changes are therefore judged at two points, in
 * the module's dirty list before a step and in the recorded frame after it. The last test keeps
 * the real painter and compares its output with a picture computed pixel by pixel.
 */
#include "engine/core/Geometry.h"
#include "engine/modules/paint/RenderFrame.h"
#include "engine/modules/paint/RenderFrameRelease.h"
#include "engine/modules/paint/Sprite.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/DirtyRectList.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/RectOps.h"
#include "tests/engine/objects/ObjectTestScene.h"
#include "tests/engine/paint/PaintTestImages.h"

// Found by argument lookup (RECT lives in the global namespace); local to this file.
[[maybe_unused]] static bool operator==(const RECT& a, const RECT& b) { return RectsEqual(a, b); }

// Lets gtest print the four edges when a comparison of rectangles fails, rather than the raw bytes
// of the struct.
[[maybe_unused]] static std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

TEST(DirtyRectList, MergesOnInsertion)
{
    const RECT view{0, 0, 200, 200};
    struct Case {
        const char* what;
        std::vector<RECT> added;
        std::vector<RECT> expected;
    };
    // The rectangles of a case go in one by one, and their order matters. Only the first is cut to
    // the view: -10..10 becomes 0..10, while a later 190..220 keeps its 220. A merge takes in the
    // gap between the two, so rows 0..10 and 100..110 become 0..110. In the last case the third
    // rectangle covers both entries but replaces only the first, which leaves an entry lying
    // inside another.
    const Case cases[] = {
        {"outside the view", {{300, 300, 310, 310}}, {}},
        {"first one cut to the view", {{-10, -10, 10, 10}}, {{0, 0, 10, 10}}},
        {"later one partly outside stays whole",
         {{0, 0, 10, 10}, {190, 50, 220, 60}},
         {{0, 0, 10, 10}, {190, 50, 220, 60}}},
        {"same left and right", {{0, 0, 10, 10}, {0, 100, 10, 110}}, {{0, 0, 10, 110}}},
        {"same top and bottom", {{0, 0, 10, 10}, {50, 0, 60, 10}}, {{0, 0, 60, 10}}},
        {"inside an existing one", {{0, 0, 10, 10}, {2, 2, 5, 5}}, {{0, 0, 10, 10}}},
        {"covering an existing one", {{0, 0, 10, 10}, {0, 0, 20, 20}}, {{0, 0, 20, 20}}},
        {"no match appends", {{0, 0, 10, 10}, {50, 50, 60, 70}}, {{0, 0, 10, 10}, {50, 50, 60, 70}}},
        {"only the first match changes",
         {{0, 0, 10, 10}, {50, 50, 60, 60}, {0, 0, 60, 60}},
         {{0, 0, 60, 60}, {50, 50, 60, 60}}},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, since the first insertion is treated differently from later
        // ones.
        DirtyRectList list;
        for (const RECT& r : c.added)
            list.Add(r, view);
        EXPECT_EQ(list.Rects(), c.expected) << c.what;
    }
}

// Takes the object module's frames instead of a painter.
class CapturingPainter : public EngineModule {
public:
    // Holds copies, because the frame's own rectangles and records are given back before the test
    // looks at them.
    struct Frame {
        std::vector<RECT> rects;
        std::vector<GeometryBlock> draws;
    };
    int Load() override { return 1; }
    void Unload() override {}
    void Update() override {}
    DWORD GetId() override { return MODULE_ID_PAINT; }
    const char* GetName() override { return "CapturingPainter"; }
    int OnMessage(DWORD message, EngineParam p1, EngineParam) override
    {
        // Other messages are answered with 0 and leave no trace in the list of frames.
        if (message != PAINT_MSG_RENDER_FRAME)
            return 0;
        auto* frame = ParamPtr<RenderFrame>(p1);
        Frame taken;
        // The rectangles come as a plain array with a count, the draws as a linked list that ends
        // at null. An empty frame gives two empty vectors.
        taken.rects.assign(frame->pDirtyRects, frame->pDirtyRects + frame->dirtyCount);
        for (DrawRecord* r = frame->pFirst; r; r = r->pNext)
            taken.draws.push_back(r->geometry);
        frames.push_back(taken);
        // Whoever receives the message has to release the frame. This comes after the copying,
        // since the loop above still walks the frame's records.
        ReleaseRenderFrame(frame);
        return 0;
    }
    std::vector<Frame> frames;
};

// A plain object drawn with a hand-built sprite.
class SpriteObject : public GameObject {
public:
    explicit SpriteObject(ImageRecord* image) { m_sprite.SetRef(WholeImageRef(image)); }
    Sprite* GetSprite() override { return &m_sprite; }

private:
    Sprite m_sprite;
};

// The scene with the recording painter in place of the real one, and one small image shared by all
// sprite objects of a test.
class ObjectModuleTest : public ObjectTestScene {
protected:
    void SetUp() override
    {
        ObjectTestScene::SetUp();
        // The recorder answers to the same module id as the real painter, so that one has to go
        // first. Otherwise the lookup by id below could not be relied on to find the recorder, and
        // the cast would be wrong.
        core.UnloadModule(MODULE_ID_PAINT);
        ASSERT_EQ(core.LoadModule(std::make_unique<CapturingPainter>(), TRUE, FALSE), LUMIVANE_RETURN_OK);
        // The core owns the module after the move. This pointer is only borrowed, for reading the
        // frames.
        painter = static_cast<CapturingPainter*>(core.FindModule(MODULE_ID_PAINT));
        image = TrueColorImage(4, 4, std::vector<uint32_t>(16, 0xFFFF0000), 1, 0);
        image.serial = 1;
    }
    void TearDown() override
    {
        // The scene stops first, because its sprite objects refer to the image that is freed next.
        ObjectTestScene::TearDown();
        FreeImageRecord(&image);
    }

    // Refresh comes last, so that the object is listed with its final size, place and visibility.
    // The object is handed to the module, and tests remove it through DeleteObject, not with
    // delete.
    SpriteObject* MakeSpriteObject(double x, double y, double w, double h)
    {
        auto* object = new SpriteObject(&image);
        objects->AddObject(object, root);
        object->SetSize(w, h);
        object->MoveTo(x, y);
        object->Show();
        object->Refresh();
        return object;
    }

    // Takes the expected area from the engine's own bounding function. The tests thus check which
    // areas become dirty, not how their edges are rounded.
    static RECT Bound(double x, double y, double w, double h)
    {
        GeometryBlock g{x, y, 0, 0, 1, w, h, 0, 0, 1, RECT{}};
        return GetGeometryBoundRect(g);
    }

    CapturingPainter* painter = nullptr;
    ImageRecord image{};
};

TEST_F(ObjectModuleTest, IdsCountUpAndSetTheFirstDepth)
{
    EXPECT_EQ(root->GetId(), 1u);
    // The first depth is the id less 10000: id 1 gives -9999, and id 10001 below gives 1.
    EXPECT_EQ(root->GetDepth(), -9999.0);
    GameObject* last = nullptr;
    // The root already has id 1, so 10000 more objects reach id 10001.
    for (int i = 0; i < 10000; ++i)
        last = root->CreateObject();
    EXPECT_EQ(last->GetId(), 10001u);
    EXPECT_EQ(last->GetDepth(), 1.0);
    root->DeleteObject(last, FALSE);
    GameObject* next = root->CreateObject();
    // The id of the deleted object is not handed out again, so an old id cannot come to mean a new
    // object.
    EXPECT_EQ(next->GetId(), 10002u);
    EXPECT_EQ(objects->GetObjectCount(), 10001u);
    // A deleted id, 0 and ids never given find nothing; the scene is walked in id order.
    for (DWORD id : {0u, 10001u, 10003u, 0xFFFFFFFFu})
        EXPECT_EQ(objects->FindObject(id), nullptr) << id;
    EXPECT_EQ(objects->FindObject(10002), next);
    const std::vector<GameObject*> all = objects->GetObjects();
    ASSERT_EQ(all.size(), 10001u);
    EXPECT_EQ(all.front(), root);
    // Up to the gap, index i holds id i + 1. The deleted 10001 is skipped, so the last index,
    // 10000, holds id 10002.
    EXPECT_EQ(all[9999]->GetId(), 10000u);
    EXPECT_EQ(all.back(), next);
}

TEST_F(ObjectModuleTest, OffscreenObjectsAreListedOnlyOnceTheyComeIntoView)
{
    // MakeObject already refreshes, but (500, 500) is far outside the 160 x 120 view, so the
    // object is neither listed nor dirty.
    GameObject* far = MakeObject(500, 500, 10, 10);
    EXPECT_EQ(objects->GetDrawListSize(), 0u);
    EXPECT_TRUE(objects->GetDirtyRects().empty());
    far->MoveTo(40, 40);
    far->Refresh();
    EXPECT_EQ(objects->GetDrawListSize(), 1u);
    // Only the new area is dirty. The object was not listed at its old place, so nothing has to be
    // repainted there.
    EXPECT_EQ(objects->GetDirtyRects(), (std::vector<RECT>{Bound(40, 40, 10, 10)}));
}

TEST_F(ObjectModuleTest, AMovedObjectDirtiesOnlyItsOldAndNewAreas)
{
    SpriteObject* moved = MakeSpriteObject(20, 20, 10, 10);
    MakeSpriteObject(120, 90, 10, 10);
    Step();
    ASSERT_EQ(painter->frames.size(), 1u);
    EXPECT_TRUE(objects->GetDirtyRects().empty());
    // MoveTo alone marks nothing. The module still has the object listed at its old place, and the
    // later Refresh dirties that area together with the new one.
    moved->MoveTo(60, 70);
    Step();
    EXPECT_EQ(painter->frames.size(), 1u); // no refresh, nothing dirty, no frame
    moved->Refresh();
    // The two areas share neither their left and right nor their top and bottom edges, so the list
    // does not merge them.
    EXPECT_EQ(objects->GetDirtyRects(), (std::vector<RECT>{Bound(20, 20, 10, 10), Bound(60, 70, 10, 10)}));
    Step();
    ASSERT_EQ(painter->frames.size(), 2u);
    const CapturingPainter::Frame& frame = painter->frames[1];
    EXPECT_EQ(frame.rects, (std::vector<RECT>{Bound(20, 20, 10, 10), Bound(60, 70, 10, 10)}));
    ASSERT_EQ(frame.draws.size(), 1u); // the far object meets no dirty rectangle
    EXPECT_EQ(frame.draws[0].x, 60.0);
}

TEST_F(ObjectModuleTest, FramesAreInViewCoordinatesAndFullFramesDrawEverything)
{
    // The centre (90, 65) less half the view, (80, 60), puts the view's corner at (10, 5).
    objects->SetViewCentre(kWidth / 2 + 10, kHeight / 2 + 5); // view (10, 5)-(170, 125)
    SpriteObject* a = MakeSpriteObject(30, 30, 10, 10);
    MakeSpriteObject(150, 100, 10, 10);
    MakeObject(60, 60, 10, 10); // no sprite: never drawn
    Step();
    // Drops the frame that first showed the objects, so that index 0 below is the one caused by
    // the alpha change.
    painter->frames.clear();
    a->SetAlpha(0.5);
    a->Refresh();
    Step();
    ASSERT_EQ(painter->frames.size(), 1u);
    const RECT r = Bound(30, 30, 10, 10);
    // Objects live in scene coordinates and frames in view coordinates, so the corner (10, 5) is
    // taken off: the object at (30, 30) is drawn at (20, 25).
    EXPECT_EQ(painter->frames[0].rects, (std::vector<RECT>{{r.left - 10, r.top - 5, r.right - 10, r.bottom - 5}}));
    ASSERT_EQ(painter->frames[0].draws.size(), 1u);
    EXPECT_EQ(painter->frames[0].draws[0].x, 20.0);
    EXPECT_EQ(painter->frames[0].draws[0].y, 25.0);
    EXPECT_EQ(painter->frames[0].draws[0].alpha, 0.5);

    // Now a single refreshed object gives a frame with the whole view as its rectangle, and both
    // sprites are drawn although only one changed.
    objects->SetFullFrameMode(1);
    a->Refresh();
    Step();
    ASSERT_EQ(painter->frames.size(), 2u);
    EXPECT_EQ(painter->frames[1].rects, (std::vector<RECT>{{0, 0, kWidth, kHeight}}));
    EXPECT_EQ(painter->frames[1].draws.size(), 2u);
}

TEST_F(ObjectModuleTest, DrawOrderAndHitTests)
{
    GameObject* low = MakeObject(50, 50, 20, 20);
    GameObject* high = MakeObject(50, 50, 20, 20);
    GameObject* layered = MakeObject(50, 50, 20, 20);
    for (GameObject* o : {low, high, layered})
        o->EnableInput(TRUE);
    low->SetDepth(3.0);
    high->SetDepth(3.0);
    layered->SetDepth(-50.0);
    for (GameObject* o : {low, high, layered})
        o->Refresh();
    EXPECT_EQ(objects->IsDrawListSorted(), 1);
    // The result is the list position less one: 0, 1 and 2 give -1, 0 and 1. An unknown id counts
    // as position 3 and gives 2, so neither -1 nor 2 may be read as an error code.
    EXPECT_EQ(objects->GetDrawIndex(layered->GetId()), -1); // first listed: lowest depth
    EXPECT_EQ(objects->GetDrawIndex(low->GetId()), 0);
    EXPECT_EQ(objects->GetDrawIndex(high->GetId()), 1); // same depth: higher id in front
    EXPECT_EQ(objects->GetDrawIndex(9999), 2);          // not listed: count - 1
    // Ties of layer and depth go to the lower id; a higher layer wins over any depth.
    EXPECT_EQ(objects->HitTest(50, 50), low);
    // The layer is raised while the depth stays at -50, which shows that the layer is compared
    // before the depth.
    layered->SetLayer(2);
    layered->Refresh();
    EXPECT_EQ(objects->HitTest(50, 50), layered);
    // The flag, and the input switch below, take effect on the next hit test with no Refresh in
    // between.
    layered->AddFlags(OBJECT_FLAG_HIT_TRANSPARENT);
    EXPECT_EQ(objects->HitTest(50, 50), low);
    low->EnableInput(FALSE);
    EXPECT_EQ(objects->HitTest(50, 50), high);
    // The remaining candidate has a depth of exactly 3.0 and is no longer hit, so a depth must lie
    // above the floor, not on it.
    objects->SetHitDepthFloor(3.0);
    EXPECT_EQ(objects->HitTest(50, 50), nullptr);
    // Puts the floor far below the depths in use, so that the miss at (5, 5) comes from the place
    // alone: the objects cover 40..60.
    objects->SetHitDepthFloor(-9999999.99999);
    EXPECT_EQ(objects->HitTest(5, 5), nullptr);
}

// A card sort changes many depths and refreshes the objects one by one: an object listed
// meanwhile is ordered by the depths the others were listed with, so the list stays sorted.
TEST_F(ObjectModuleTest, DrawOrderStaysSortedWhileDepthsWaitForTheirRefresh)
{
    GameObject* a = MakeObject(50, 50, 20, 20);
    GameObject* b = MakeObject(50, 50, 20, 20);
    GameObject* c = MakeObject(50, 50, 20, 20);
    a->SetDepth(1.0);
    b->SetDepth(2.0);
    c->SetDepth(3.0);
    for (GameObject* o : {a, b, c})
        o->Refresh();
    // The object now says 10 but is still listed with 2. If a, at 5, were compared with that 10,
    // it would go in before b and so before c, whose depth is only 3. Compared with the listed
    // depths it goes last: 2, 3, 5.
    b->SetDepth(10.0); // not refreshed yet
    a->SetDepth(5.0);
    a->Refresh();
    EXPECT_EQ(objects->IsDrawListSorted(), 1);
    EXPECT_LT(objects->GetDrawIndex(c->GetId()), objects->GetDrawIndex(a->GetId())) << "a is drawn over c";
    b->Refresh();
    EXPECT_EQ(objects->IsDrawListSorted(), 1);
    EXPECT_EQ(objects->GetDrawIndex(c->GetId()), -1); // first listed
    EXPECT_EQ(objects->GetDrawIndex(a->GetId()), 0);
    EXPECT_EQ(objects->GetDrawIndex(b->GetId()), 1);
}

TEST_F(ObjectModuleTest, TopDepthOfALayer)
{
    // A layer without objects has the top depth 0.
    EXPECT_EQ(objects->GetTopDepth(7), 0.0);
    GameObject* a = MakeObject(0, 0, 1, 1);
    a->SetLayer(7);
    // The search starts from 0, so a layer whose depths are all negative looks like an empty one.
    EXPECT_EQ(objects->GetTopDepth(7), 0.0); // all depths negative
    a->SetDepth(12.5);
    EXPECT_EQ(objects->GetTopDepth(7), 12.5);
    GameObject* b = MakeObject(0, 0, 1, 1);
    b->SetLayer(7);
    b->BringToFront();
    // One above the layer's top: 12.5 + 1. The object's own first depth plays no part.
    EXPECT_EQ(b->GetDepth(), 13.5);
}

TEST_F(ObjectModuleTest, DeletionDirtiesTheAreaAndRedrawAllBuildsAtOnce)
{
    SpriteObject* a = MakeSpriteObject(30, 30, 10, 10);
    // Builds the first frame and empties the dirty list, so that what is found below comes from
    // the deletion.
    Step();
    root->DeleteObject(a, FALSE);
    EXPECT_EQ(objects->GetDirtyRects(), (std::vector<RECT>{Bound(30, 30, 10, 10)}));
    EXPECT_EQ(objects->GetDrawListSize(), 0u);
    const size_t frames = painter->frames.size();
    // No Step follows: the frame is built within this call and covers the whole view.
    root->RedrawAll();
    ASSERT_EQ(painter->frames.size(), frames + 1);
    EXPECT_EQ(painter->frames.back().rects, (std::vector<RECT>{{0, 0, kWidth, kHeight}}));
}

TEST_F(ObjectModuleTest, HeldRedrawsMarkTheViewAndBuildNothingUntilReleased)
{
    MakeSpriteObject(30, 30, 10, 10);
    Step();
    const size_t frames = painter->frames.size();
    objects->HoldRedraws(true);
    root->RedrawAll();
    // A second call while held adds nothing, as the same rectangle is already in the list.
    root->RedrawAll();
    EXPECT_EQ(painter->frames.size(), frames);
    EXPECT_EQ(objects->GetDirtyRects(), (std::vector<RECT>{{0, 0, kWidth, kHeight}}));
    // Releasing the hold and the next RedrawAll together give one frame, so the held calls are not
    // replayed one by one.
    objects->HoldRedraws(false);
    root->RedrawAll();
    ASSERT_EQ(painter->frames.size(), frames + 1);
    EXPECT_EQ(painter->frames.back().rects, (std::vector<RECT>{{0, 0, kWidth, kHeight}}));
}

TEST_F(ObjectModuleTest, PostedDeletionOfAGoneObjectIsIgnored)
{
    GameObject* a = MakeObject(30, 30, 10, 10);
    GameObject* b = MakeObject(30, 30, 10, 10);
    // Read before the deletion, after which the object may no longer be touched. The message
    // carries both the pointer and this id.
    const DWORD id = a->GetId();
    core.PostMessage(MODULE_ID_OBJECT, OBJECT_MSG_DELETE, ParamOf(a), id);
    root->DeleteObject(a, FALSE);
    Step(); // the posted message names an id that is gone: the pointer is not read
    EXPECT_EQ(root->FindObject(b->GetId()), b);
    EXPECT_EQ(objects->GetObjectCount(), 2u);
}

// The whole scene drawn by the software painter into its back buffer.
class SceneRenderTest : public ObjectTestScene {};

TEST_F(SceneRenderTest, BackBufferShowsPicturesAndCanvasTextPixelForPixel)
{
    paint->ClearBackground(0x000000);
    // A position is the centre of an object, so a 20 x 20 picture at (30, 30) covers 20..40, with
    // the right and lower edges left out.
    ImageRecord red = TrueColorImage(20, 20, std::vector<uint32_t>(400, 0xFFFF0000));
    ImageRecord green = TrueColorImage(20, 20, std::vector<uint32_t>(400, 0xFF00FF00));
    red.serial = green.serial = 1;
    PictureObject* back = root->CreatePicture(WholeImageRef(&red));
    PictureObject* front = root->CreatePicture(WholeImageRef(&green));
    back->MoveTo(30, 30);  // covers 20..40
    front->MoveTo(40, 40); // covers 30..50, in front (created later)
    CanvasObject* label = root->CreateCanvas(60, 24, 0xFF00FF);
    label->SetColor(0xFFFFFF, 1.0);
    label->DrawRect(0, 0, 59, 23, TRUE, 0);
    label->SetColor(0x000000, 1.0);
    label->SetFont(16, 400, "宋体");
    label->DrawText(2, 2, "Ab中");
    label->MoveTo(110, 80); // covers 80..140, 68..92
    for (GameObject* o :
         {static_cast<GameObject*>(back), static_cast<GameObject*>(front), static_cast<GameObject*>(label)}) {
        o->Show();
        o->Refresh();
    }
    Step();

    // The canvas's own pixels serve as the reference for the label. Glyph shapes depend on the
    // installed fonts, so no fixed picture could be compared with them.
    const BYTE* pixels = label->GetPixels();
    ASSERT_NE(pixels, nullptr);
    int textPixels = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            uint32_t expected = 0x000000;
            // The front picture is tested first, so the overlap 30..40 must come out green.
            if (x >= 30 && x < 50 && y >= 30 && y < 50)
                expected = 0x00FF00;
            else if (x >= 20 && x < 40 && y >= 20 && y < 40)
                expected = 0xFF0000;
            if (x >= 80 && x < 140 && y >= 68 && y < 92) {
                uint32_t own;
                // Rows are 60 pixels of 4 bytes without padding: the pixel at (81, 69) is at (1 x
                // 60 + 1) x 4 = 244.
                std::memcpy(&own, pixels + ((y - 68) * 60 + (x - 80)) * 4, 4);
                ASSERT_EQ(own >> 24, 0xFFu) << "the label is opaque at " << x << ", " << y;
                textPixels += (own & 0xFFFFFF) != 0xFFFFFF;
                // An alpha image over the opaque background: mix(s, d, 255) = (s x 255 + d x 0) >> 8.
                expected = 0;
                // Each channel loses a little in the mix: 255 x 255 >> 8 is 254, so the white
                // label comes out as 0xFEFEFE, while 0 stays 0.
                for (int shift = 0; shift < 24; shift += 8)
                    expected |= ((((own >> shift) & 0xFF) * 255) >> 8) << shift;
            }
            ASSERT_EQ(Out(x, y) & 0xFFFFFF, expected) << "at " << x << ", " << y;
        }
    }
    // The label is compared with itself, so a label without any text would pass the loop above.
    // This count rules that out.
    EXPECT_GT(textPixels, 20); // the text is there
    // The pictures go before the image records they refer to.
    root->DeleteObject(back, FALSE);
    root->DeleteObject(front, FALSE);
    FreeImageRecord(&red);
    FreeImageRecord(&green);
}

} // namespace
