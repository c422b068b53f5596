/*
 * Checks how a control stands in for a target object linked to it as a child: geometry, flags,
 * input and child calls go to the target while there is one, and fall back to the control once it
 * is gone. The scene starts with a shown control and no target, and the tests attach pictures
 * through SetTarget. Calls written as GameObject:: skip the control's overrides, which is how its
 * own state is told apart from the target's. The last test covers the window object instead.
 */
#include "engine/objects/Control.h"
#include "engine/objects/EngineEvents.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/WindowObject.h"
#include "tests/engine/widgets-base/BaseWidgetScene.h"

namespace {

// Keeps the id of each event before passing it on to Control, so a test can compare the whole
// sequence and notice an extra event as well as a missing one.
class RecordingControl : public Control {
public:
    DWORD OnEvent(const ObjectEvent& event) override
    {
        events.push_back(event.dwEventId);
        return Control::OnEvent(event);
    }
    std::vector<DWORD> events;
};

// Notes the rectangle in force at each Layout call. Reading it through GetRect shows that SetRect
// has stored the new area before it lays out.
class CountingWindow : public WindowObject {
public:
    void Layout() override
    {
        RECT r;
        GetRect(&r);
        layouts.push_back(r);
    }
    std::vector<RECT> layouts;
};

} // namespace

// Positions are centres: the 10 x 10 control at (30, 30) covers 25 to 35 on both axes, and a 20 x
// 20 picture at (70, 70) covers 60 to 80, so a hit tells which of the two answered.
class ControlScene : public BaseWidgetScene {
protected:
    void SetUp() override
    {
        BaseWidgetScene::SetUp();
        control = new RecordingControl();
        objects->AddObject(control, root);
        control->SetSize(10, 10);
        control->MoveTo(30, 30);
        control->Show();
        control->Refresh();
    }

    // A shown 20 x 20 picture at (x, y).
    PictureObject* MakePicture(double x, double y)
    {
        PictureObject* picture = root->CreatePicture(AddImage(20, 20, std::vector<uint32_t>(400, 0xFFFF0000)));
        picture->MoveTo(x, y);
        picture->Show();
        picture->Refresh();
        return picture;
    }

    RecordingControl* control = nullptr;
};

TEST_F(ControlScene, WithoutATargetTheControlAnswersForItself)
{
    EXPECT_EQ(control->GetType(), 4u);
    EXPECT_EQ(control->GetTarget(), control);
    control->EnableInput(TRUE);
    EXPECT_TRUE(control->IsInputEnabled());
    EXPECT_EQ(objects->HitTest(30, 30), control);
    EXPECT_EQ(control->GetX(), 30.0);
    EXPECT_EQ(control->GetWidth(), 10.0);
    EXPECT_EQ(control->GetFlags(), OBJECT_FLAG_INPUT);

    control->Enable(FALSE);
    control->Enable(TRUE);
    // Comparing the full list also shows that EnableInput and the calls in SetUp raised no event.
    EXPECT_EQ(control->events, (std::vector<DWORD>{EVENT_CONTROL_DISABLED, EVENT_CONTROL_ENABLED}));
    EXPECT_TRUE(control->IsInputEnabled());
}

TEST_F(ControlScene, TheTargetTakesHitsAndAnswersQueries)
{
    PictureObject* picture = MakePicture(70, 70);
    control->SetTarget(picture, LINK_PART);
    EXPECT_EQ(control->GetTarget(), picture);
    EXPECT_EQ(picture->GetOwner(), control);
    EXPECT_EQ(control->GameObject::GetFlags() & OBJECT_FLAG_HIT_TRANSPARENT, OBJECT_FLAG_HIT_TRANSPARENT);

    control->Enable(TRUE); // through the override: the target's input flag
    EXPECT_TRUE(picture->IsInputEnabled());
    EXPECT_FALSE(control->GameObject::IsInputEnabled());
    EXPECT_TRUE(control->HitTest(70, 70)) << "the link has size and position: the target's answer";
    // The control itself still stands here, but the point is judged against the picture's square.
    EXPECT_FALSE(control->HitTest(30, 30));
    EXPECT_EQ(objects->HitTest(70, 70), picture) << "the module passes over the control to its target";

    EXPECT_EQ(control->GetX(), 70.0);
    EXPECT_EQ(control->GetWidth(), 20.0);
    EXPECT_EQ(control->GetLeft(), 60.0);
    EXPECT_EQ(control->GetBottom(), 80.0);
    EXPECT_EQ(control->GetDepth(), picture->GetDepth());
    EXPECT_EQ(control->GetFlags(), picture->GetFlags());

    // The link passes on the displacement, not the position: the picture goes from 70 to 75
    // although the control's own centre started at 30.
    control->MoveBy(5, 0); // the control moves; the target follows its link
    EXPECT_EQ(picture->GetX(), 75.0);
    control->AddFlags(OBJECT_FLAG_PIXEL_HIT);
    EXPECT_TRUE(picture->GetFlags() & OBJECT_FLAG_PIXEL_HIT);
    control->Hide();
    EXPECT_EQ(picture->IsShown(), 0u);
    EXPECT_EQ(control->IsShown(), 0u);

    // Without the size bit the control measures itself.
    control->GameObject::SetChildLinkFlags(picture->GetId(), LINK_POSITION);
    // The width falls back to the 10 given in SetUp, while x still comes from the picture because
    // the position bit is kept.
    EXPECT_EQ(control->GetWidth(), 10.0);
    EXPECT_EQ(control->GetX(), 75.0);
}

TEST_F(ControlScene, ChildrenGoToTheTarget)
{
    PictureObject* picture = MakePicture(70, 70);
    control->SetTarget(picture, LINK_PART);
    GameObject* part = root->CreateObject();
    EXPECT_EQ(control->AddChild(part, LINK_INPUT), 1u);
    EXPECT_EQ(part->GetOwner(), picture);
    EXPECT_EQ(control->GetChildLinkFlags(part->GetId()), LINK_INPUT) << "a child the target has";
    // SetTarget was given LINK_PART alone; it adds LINK_BINDINGS itself.
    EXPECT_EQ(control->GetChildLinkFlags(picture->GetId()), LINK_PART | LINK_BINDINGS) << "the control's own";
    control->SetChildLinkFlags(part->GetId(), LINK_SIZE);
    EXPECT_EQ(picture->GetChildLinkFlags(part->GetId()), LINK_SIZE);
    control->RemoveChild(part->GetId());
    EXPECT_EQ(part->GetOwner(), nullptr);
    EXPECT_EQ(control->GetTarget(), picture);
}

TEST_F(ControlScene, ReplacingOrLosingTheTarget)
{
    PictureObject* first = MakePicture(70, 70);
    PictureObject* second = MakePicture(100, 70);
    control->SetTarget(first, LINK_PART);
    control->SetTarget(second, LINK_PART);
    EXPECT_EQ(control->GetTarget(), second);
    EXPECT_EQ(objects->FindObject(first->GetId()), first) << "the old target is not deleted";
    EXPECT_EQ(first->GetOwner(), nullptr);
    EXPECT_FALSE(control->GameObject::HasChild(first->GetId()));

    // A target deleted on its own leaves the control without one.
    root->DeleteObject(second, FALSE);
    EXPECT_EQ(control->GetTarget(), control);
    // Back to its own 30: taking a target at x 100 had not moved the control.
    EXPECT_EQ(control->GetX(), 30.0);
    EXPECT_TRUE(control->GetChildLinks().empty());

    // A null target still makes the control hit-transparent.
    control->EnableInput(TRUE);
    control->SetTarget(nullptr, LINK_PART);
    EXPECT_EQ(control->GetTarget(), control);
    // Input is enabled and the point lies inside the control, so the miss comes from its hit
    // transparency.
    EXPECT_EQ(objects->HitTest(30, 30), nullptr);
    EXPECT_EQ(control->GetWidth(), 10.0);

    // Deleting the control deletes its target with it.
    PictureObject* third = MakePicture(70, 70);
    // The id is read beforehand because the pointer may not be used once the control has been
    // deleted.
    const DWORD thirdId = third->GetId();
    control->SetTarget(third, LINK_PART);
    root->DeleteObject(control, FALSE);
    EXPECT_EQ(objects->FindObject(thirdId), nullptr);
    Step();
}

TEST_F(BaseWidgetScene, WindowObjectLaysOutOnEverySetRect)
{
    auto* window = new CountingWindow();
    objects->AddObject(window, root);
    EXPECT_EQ(window->GetType(), 1u);
    RECT r;
    window->GetRect(&r);
    // The OR is zero only when all four edges are zero.
    EXPECT_EQ(r.left | r.top | r.right | r.bottom, 0);
    const RECT area{0, 0, 160, 120};
    window->SetRect(area);
    window->SetRect(area);
    ASSERT_EQ(window->layouts.size(), 2u) << "the same rectangle lays out again";
    EXPECT_EQ(window->layouts[1].right, 160);
    window->LockCore();
    window->LockCore(); // the core's lock is recursive
    window->UnlockCore();
    window->UnlockCore();
    // Nothing is expected of these last calls except that they return on a plain window.
    window->Startup();
    COPYDATASTRUCT data{};
    window->OnCopyData(&data);
}
