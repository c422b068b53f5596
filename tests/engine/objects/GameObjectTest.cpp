/*
 * Pins down the state an engine object keeps and how a change to an owner spreads to its children.
 * The link flags given to AddChild choose what follows, such as position, scale, alpha, visibility
 * or deletion, while the top layer spreads even to children linked with 0. Most tests build a
 * small tree, change the owner and read the children back without running a frame. Positions are
 * the centres of objects, and y grows downwards.
 */
#include "engine/modules/paint/Sprite.h"
#include "tests/engine/objects/ObjectTestScene.h"
#include "tests/engine/paint/PaintTestImages.h"

#include <cmath>

namespace {

class GameObjectTest : public ObjectTestScene {};

// A plain object whose sprite shows a hand-built image.
class SpriteObject : public GameObject {
public:
    // The sprite refers to the caller's image, so the image has to outlive this object. The
    // const_cast is there only because the reference takes a pointer to a non-const record.
    explicit SpriteObject(const ImageRecord* image) { m_sprite.SetRef(WholeImageRef(const_cast<ImageRecord*>(image))); }
    Sprite* GetSprite() override { return &m_sprite; }

private:
    Sprite m_sprite;
};

TEST_F(GameObjectTest, NewObjectIsRegisteredButUnplacedAndHidden)
{
    auto* plain = new GameObject();
    EXPECT_FALSE(plain->IsRegistered());
    // Before AddObject there is no module to deliver through, so the send gives 0.
    EXPECT_EQ(plain->SendEvent(ObjectEvent{1, 5, 0, 0}), 0u);
    objects->AddObject(plain, root);
    EXPECT_TRUE(plain->IsRegistered());
    EXPECT_EQ(plain->GetId(), 2u);
    // The starting depth is the id less 10000, here 2 - 10000 = -9998.
    EXPECT_EQ(plain->GetDepth(), 2.0 - 10000.0);
    EXPECT_EQ(plain->GetX(), -100000.0);
    EXPECT_EQ(plain->GetY(), -100000.0);
    EXPECT_EQ(plain->IsShown(), 0u);
    EXPECT_EQ(plain->GetAlpha(), 1.0);
    // A refresh of a hidden object neither lists it for drawing nor marks any area as dirty.
    plain->Refresh();
    EXPECT_EQ(objects->GetDrawListSize(), 0u);
    EXPECT_TRUE(objects->GetDirtyRects().empty());
}

TEST_F(GameObjectTest, DepthIsCutButChildrenGetTheWholeDelta)
{
    GameObject* owner = MakeObject(10, 10, 4, 4);
    GameObject* child = MakeObject(10, 10, 4, 4);
    owner->SetDepth(0.0);
    child->SetDepth(999980.0);
    owner->AddChild(child, LINK_DEPTH);
    // Goes past the ceiling, so the owner is cut to 999989. The child's 999980 plus the delta is
    // far above it as well and is cut to the same depth.
    owner->SetDepth(1000005.0);
    EXPECT_EQ(owner->GetDepth(), 999989.0);
    EXPECT_EQ(child->GetDepth(), 999989.0);
    owner->SetDepth(999979.0); // delta -10 from the cut depth
    EXPECT_EQ(child->GetDepth(), 999979.0);
    // The step is far smaller than 1, so something placed just above an object stays below the
    // next whole depth.
    EXPECT_DOUBLE_EQ(owner->GetDepthAbove(), 999979.0 + 1e-7);
}

TEST_F(GameObjectTest, LinkedChildrenFollowTheirOwner)
{
    GameObject* owner = MakeObject(0, 0, 100, 50);
    struct Case {
        DWORD link;
        double x, y, width, height, alpha;
    };
    // Each link is tried alone against the same three changes. With the position link the owner's
    // move from 0 to 10 takes the child from 5 to 15; with the alpha link the child ends at 0.25
    // like its owner.
    const Case cases[] = {
        {LINK_POSITION, 15, 15, 10, 10, 1.0},
        {LINK_SCALE, 5, 5, 20, 10, 1.0}, // Resize(200, 50) of a 100 x 50 owner: ScaleSizeBy(2, 1)
        {LINK_SIZE, 5, 5, 10, 10, 1.0},  // Resize is not followed
        {LINK_ALPHA, 5, 5, 10, 10, 0.25},
        {0, 5, 5, 10, 10, 1.0},
    };
    for (const Case& c : cases) {
        // The owner is shared by all cases, so it is put back before the new child is linked;
        // afterwards the reset would move the child too.
        owner->MoveTo(0, 0);
        owner->SetSize(100, 50);
        owner->SetAlpha(1.0);
        GameObject* child = MakeObject(5, 5, 10, 10);
        owner->AddChild(child, c.link);
        owner->MoveTo(10, 10);
        owner->Resize(200, 50);
        owner->SetAlpha(0.25);
        EXPECT_EQ(child->GetX(), c.x) << c.link;
        EXPECT_EQ(child->GetY(), c.y) << c.link;
        EXPECT_EQ(child->GetWidth(), c.width) << c.link;
        EXPECT_EQ(child->GetHeight(), c.height) << c.link;
        EXPECT_EQ(child->GetAlpha(), c.alpha) << c.link;
        // Without this the child of one case would go on following the owner through the next
        // ones.
        owner->RemoveChild(child->GetId());
        EXPECT_EQ(child->GetOwner(), nullptr);
    }
}

TEST_F(GameObjectTest, ResizeOfAnOwnerWithoutSizeResizesScaledChildren)
{
    GameObject* owner = MakeObject(0, 0, 0, 0);
    GameObject* child = MakeObject(0, 0, 10, 10);
    owner->AddChild(child, LINK_SCALE);
    // No ratio can be formed from a size of 0, so the scaled child takes the new size itself: 200
    // wide, and 0 high because the negative height is cut to 0.
    owner->Resize(200, -5);
    EXPECT_EQ(child->GetWidth(), 200.0);
    EXPECT_EQ(child->GetHeight(), 0.0);
    EXPECT_EQ(owner->GetHeight(), 0.0);
    owner->SetSize(30, 40);
    EXPECT_EQ(child->GetWidth(), 200.0); // SetSize reaches LINK_SIZE children only
}

TEST_F(GameObjectTest, HideAndShowRememberWhichChildrenWereShown)
{
    GameObject* owner = MakeObject(50, 50, 10, 10);
    GameObject* shown = MakeObject(50, 50, 5, 5);
    GameObject* hidden = MakeObject(50, 50, 5, 5);
    GameObject* follower = MakeObject(50, 50, 5, 5);
    GameObject* independent = MakeObject(50, 50, 5, 5);
    // Hidden on its own account before it is linked, so the owner's Hide finds nothing to remember
    // and its Show must not bring it back.
    hidden->Hide();
    owner->AddChild(shown, LINK_REMEMBER_SHOWN);
    owner->AddChild(hidden, LINK_REMEMBER_SHOWN);
    owner->AddChild(follower, LINK_SHOW | LINK_HIDE);
    owner->AddChild(independent, LINK_POSITION);
    owner->Hide();
    EXPECT_EQ(shown->IsShown(), 0u);
    // The owner marks in the link that it was the one to hide this child. Show looks for that mark
    // and clears it again, so the next Hide starts afresh.
    EXPECT_EQ(owner->GetChildLinkFlags(shown->GetId()), LINK_REMEMBER_SHOWN | LINK_HIDDEN_BY_OWNER);
    EXPECT_EQ(owner->GetChildLinkFlags(hidden->GetId()), LINK_REMEMBER_SHOWN);
    EXPECT_EQ(follower->IsShown(), 0u);
    EXPECT_EQ(independent->IsShown(), 1u);
    follower->Show();
    owner->Show();
    EXPECT_EQ(shown->IsShown(), 1u);
    EXPECT_EQ(hidden->IsShown(), 0u);
    EXPECT_EQ(follower->IsShown(), 1u);
    EXPECT_EQ(owner->GetChildLinkFlags(shown->GetId()), LINK_REMEMBER_SHOWN);
}

TEST_F(GameObjectTest, AddChildRefusesAndRelinks)
{
    GameObject* owner = MakeObject(0, 0, 1, 1);
    GameObject* child = MakeObject(0, 0, 1, 1);
    GameObject* other = MakeObject(0, 0, 1, 1);
    EXPECT_EQ(owner->AddChild(nullptr, LINK_PART), 0u);
    EXPECT_EQ(owner->AddChild(owner, LINK_PART), 0u);
    EXPECT_EQ(owner->AddChild(child, LINK_POSITION), 1u);
    // Linking a child again replaces its flags instead of adding to them, and gives 0 because no
    // new link was made. A result of 0 alone therefore does not mean that nothing changed.
    EXPECT_EQ(owner->AddChild(child, LINK_ALPHA), 0u);
    EXPECT_EQ(owner->GetChildLinkFlags(child->GetId()), LINK_ALPHA);
    // A stranger gives 0, just as a child linked with 0 would, so HasChild is the call that tells
    // them apart.
    EXPECT_EQ(owner->GetChildLinkFlags(other->GetId()), 0u);
    // A child moved to another owner leaves the first one's list.
    EXPECT_EQ(other->AddChild(child, LINK_ALPHA), 1u);
    EXPECT_FALSE(owner->HasChild(child->GetId()));
    EXPECT_EQ(child->GetOwner(), other);
}

TEST_F(GameObjectTest, ChildrenOfATopObjectGoToTheTopLayer)
{
    GameObject* owner = MakeObject(0, 0, 1, 1);
    GameObject* early = MakeObject(0, 0, 1, 1);
    owner->AddChild(early, 0);
    // Far above the range, so the layer is cut to LAYER_MAX.
    owner->SetLayer(5000000);
    EXPECT_EQ(owner->GetLayer(), LAYER_MAX);
    owner->BringToTop();
    EXPECT_EQ(early->GetLayer(), LAYER_TOP);
    // Linked only after its owner went to the top, so here AddChild itself has to pass the layer
    // on; early got it from BringToTop.
    GameObject* late = MakeObject(0, 0, 1, 1);
    owner->AddChild(late, 0);
    EXPECT_EQ(late->GetLayer(), LAYER_TOP);
    EXPECT_TRUE(late->GetFlags() & OBJECT_FLAG_TOP);
}

TEST_F(GameObjectTest, RotatedChildOrbitsItsOwner)
{
    GameObject* owner = MakeObject(50, 50, 10, 10);
    GameObject* child = MakeObject(60, 50, 4, 4);
    owner->AddChild(child, LINK_ROTATE);
    // The child sits 10 to the right of its owner's centre, and a quarter turn takes it from 60,
    // 50 to 50, 40. Setting the angle back to 0 is a turn by -90 and undoes this. The tolerance
    // allows for rounding in the rotation.
    owner->AddAngle(90.0);
    EXPECT_NEAR(child->GetX(), 50.0, 1e-3);
    EXPECT_NEAR(child->GetY(), 40.0, 1e-3); // counter-clockwise on the screen
    EXPECT_EQ(child->GetAngle(), 90.0);
    owner->SetAngle(0.0);
    EXPECT_NEAR(child->GetX(), 60.0, 1e-3);
    EXPECT_NEAR(child->GetY(), 50.0, 1e-3);
}

TEST_F(GameObjectTest, HitTests)
{
    // Covers x 80 to 120 and y 90 to 110 when upright. Turned by 90 degrees it covers x 90 to 110
    // and y 80 to 120, so 100, 115 is inside and 115, 100 is not.
    GameObject* turned = MakeObject(100, 100, 40, 20);
    turned->SetAngle(90.0);
    EXPECT_TRUE(turned->HitTest(100, 115));
    EXPECT_FALSE(turned->HitTest(115, 100));
    turned->SetAngle(0.0);
    EXPECT_TRUE(turned->HitTest(115, 100));
    EXPECT_FALSE(turned->HitTest(100, 115));

    // Inside the object is not enough any more: 115, 100 still lies on it but right of the clip
    // edge at 110.
    turned->SetClipRect(RECT{90, 90, 110, 110});
    EXPECT_TRUE(turned->HitTest(105, 100));
    EXPECT_FALSE(turned->HitTest(115, 100));

    // Pixel-exact: a 2 x 2 image with one transparent pixel, drawn at 20 x 20.
    ImageRecord image = TrueColorImage(2, 2, {0xFF0000FF, 0x00000000, 0xFF00FF00, 0xFFFF0000}, 1, IMAGE_ALPHA);
    image.serial = 1;
    auto* picture = new SpriteObject(&image);
    objects->AddObject(picture, root);
    // At 50, 50 this covers 40 to 60 both ways, so each image pixel spans 10 units: 44, 44 falls
    // on pixel 0, 0 and 55, 44 on pixel 1, 0, whose alpha is 0.
    picture->SetSize(20, 20);
    picture->MoveTo(50, 50);
    picture->AddFlags(OBJECT_FLAG_PIXEL_HIT);
    EXPECT_TRUE(picture->HitTest(44, 44));  // top-left pixel
    EXPECT_FALSE(picture->HitTest(55, 44)); // top-right, transparent
    EXPECT_TRUE(picture->HitTest(55, 55));
    EXPECT_FALSE(picture->HitTest(70, 50)); // outside
    picture->SetClipRect(RECT{40, 50, 60, 60});
    EXPECT_FALSE(picture->HitTest(44, 44)); // opaque but clipped away
    // Switches clipping off again, so the next check depends on the size alone.
    picture->RemoveFlags(OBJECT_FLAG_CLIP);
    picture->SetSize(0, 20);
    EXPECT_FALSE(picture->HitTest(50, 55)); // zero size
    GameObject* noSprite = MakeObject(10, 10, 10, 10);
    // A pixel-exact test without a sprite has no pixel to look at and fails even at the object's
    // centre.
    noSprite->AddFlags(OBJECT_FLAG_PIXEL_HIT);
    EXPECT_FALSE(noSprite->HitTest(10, 10));
    // The sprite still refers to the image, so the object has to go before the record is freed.
    root->DeleteObject(picture, FALSE);
    FreeImageRecord(&image);
}

TEST_F(GameObjectTest, TreeQueries)
{
    GameObject* owner = MakeObject(0, 0, 1, 1);
    GameObject* child = MakeObject(0, 0, 1, 1);
    GameObject* grandchild = MakeObject(0, 0, 1, 1);
    owner->AddChild(child, 0);
    child->AddChild(grandchild, 0);
    EXPECT_TRUE(owner->ContainsObject(owner->GetId()));
    EXPECT_TRUE(owner->ContainsObject(grandchild->GetId()));
    EXPECT_FALSE(child->ContainsObject(owner->GetId()));
    EXPECT_FALSE(owner->HasFocusWithin());
    // Set directly on the lowest object to show that HasFocusWithin searches the whole subtree and
    // not only the direct children.
    grandchild->AddFlags(OBJECT_FLAG_FOCUSED);
    EXPECT_TRUE(owner->HasFocusWithin());
    child->SetFocusable(TRUE);
    // The search climbs from the given object to the nearest focusable one. It does not look
    // downwards, so the owner, with only a focusable child, gives 0.
    EXPECT_EQ(objects->FindFocusTarget(grandchild->GetId()), child->GetId());
    EXPECT_EQ(objects->FindFocusTarget(owner->GetId()), 0u);

    owner->SetName("board");
    // An empty or null name is ignored and leaves the earlier one in place.
    owner->SetName("");
    owner->SetName(nullptr);
    EXPECT_STREQ(owner->GetName(), "board");
    EXPECT_EQ(root->FindObjectByName("board"), owner);
    EXPECT_EQ(root->FindObjectByName("boar"), nullptr);
}

TEST_F(GameObjectTest, DeletingAnOwnerDeletesOnlyItsOwnedChildren)
{
    GameObject* owner = MakeObject(0, 0, 1, 1);
    GameObject* owned = MakeObject(0, 0, 1, 1);
    GameObject* grandchild = MakeObject(0, 0, 1, 1);
    GameObject* kept = MakeObject(0, 0, 1, 1);
    // Taken before the deletion, since the pointers to the deleted children cannot be used after
    // it.
    const DWORD ownedId = owned->GetId();
    const DWORD grandchildId = grandchild->GetId();
    owner->AddChild(owned, LINK_PART);
    // Deletion runs down the tree: the grandchild hangs on the owned child, not on the owner, and
    // goes with it. The child linked by position only survives and loses its owner.
    owned->AddChild(grandchild, LINK_DELETE);
    owner->AddChild(kept, LINK_POSITION);
    owner->SetName("owner");
    root->DeleteObject(owner, FALSE);
    EXPECT_EQ(root->FindObject(ownedId), nullptr);
    EXPECT_EQ(root->FindObject(grandchildId), nullptr);
    EXPECT_EQ(root->FindObjectByName("owner"), nullptr);
    EXPECT_EQ(root->FindObject(kept->GetId()), kept);
    EXPECT_EQ(kept->GetOwner(), nullptr);
}

} // namespace
