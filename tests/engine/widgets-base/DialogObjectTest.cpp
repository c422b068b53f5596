/*
 * Checks how a dialog builds its frame from a template picture: the clear middle of the template
 * sets the border widths, the client size plus those borders gives the frame canvas, and the title
 * and client canvases hang on that frame. The frame is the dialog's target, so Create must run
 * before a test uses Frame or Title. Later tests change the size, template or client object of a
 * live dialog and follow which canvas is resized, owned or deleted. Rectangles exclude their right
 * and bottom edges.
 */
#include "engine/objects/DialogObject.h"
#include "engine/objects/CanvasObject.h"
#include "tests/engine/widgets-base/BaseWidgetScene.h"

#include <string>

namespace {

constexpr uint32_t kBlue = 0xFF0000FF;

// Turns a rectangle into text so that one comparison covers all four edges and a failure prints
// them together.
std::string Show(const RECT& r)
{
    std::string s = "(";
    s += std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
    return s;
}

// Every pixel of a canvas with A = 0.
bool AllTransparent(CanvasObject* canvas)
{
    for (int32_t y = 0; y < canvas->GetCanvasHeight(); ++y)
        for (int32_t x = 0; x < canvas->GetCanvasWidth(); ++x)
            if (canvas->GetPixelAlpha(x, y) != 0)
                return false;
    return true;
}

} // namespace

// SetUp only adds the dialog to the scene; each test that uses it calls Create with its own fill
// and client size.
class DialogScene : public BaseWidgetScene {
protected:
    void SetUp() override
    {
        BaseWidgetScene::SetUp();
        frameTemplate = BorderTemplate(60, 10);
        dialog = new DialogObject();
        objects->AddObject(dialog, root);
    }

    // A size x size picture with an opaque blue border `border` wide and a transparent middle.
    ImageRef BorderTemplate(int size, int border)
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // With size 60 and border 10 the edge is 0 to 9 and 50 to 59, which leaves 10 to
                // 49 clear: the middle rectangle (10,10,50,50).
                const bool edge = x < border || y < border || x >= size - border || y >= size - border;
                pixels.push_back(edge ? kBlue : 0x00000000);
            }
        return AddImage(static_cast<uint16_t>(size), static_cast<uint16_t>(size), pixels);
    }

    // The cast holds only after Create. A control without a target returns itself from GetTarget,
    // and the dialog is no canvas.
    CanvasObject* Frame() { return static_cast<CanvasObject*>(dialog->GetTarget()); }
    // The title is the frame's first link because Create attaches it, before a client canvas is
    // asked for.
    CanvasObject* Title() { return static_cast<CanvasObject*>(Frame()->GetChildLinks().at(0).pChild); }

    ImageRef frameTemplate{};
    DialogObject* dialog = nullptr;
};

TEST_F(DialogScene, TemplatePiecesAndFrameLayout)
{
    dialog->Create(&frameTemplate, NO_COLOR_KEY, 200, 100);
    EXPECT_EQ(Show(dialog->GetTemplateRect(DIALOG_TOP_LEFT)), "(0,0,10,10)");
    EXPECT_EQ(Show(dialog->GetTemplateRect(DIALOG_CLIENT)), "(10,10,50,50)");
    EXPECT_EQ(Show(dialog->GetTemplateRect(DIALOG_BOTTOM_RIGHT)), "(50,50,60,60)");
    // The client size is given and the frame grows around it: 200 + 2 * 10 = 220 wide and 100 + 2
    // * 10 = 120 high.
    EXPECT_EQ(Show(dialog->GetFrameRect(DIALOG_WHOLE)), "(0,0,220,120)");
    RECT client;
    EXPECT_EQ(Show(*dialog->GetClientRect(&client)), "(10,10,210,110)");
    EXPECT_EQ(Show(dialog->GetFrameRect(DIALOG_TOP)), "(10,0,210,10)");

    CanvasObject* frame = Frame();
    // Guards the cast in Frame: had Create set no target, this pointer would be the dialog itself.
    ASSERT_NE(static_cast<GameObject*>(frame), static_cast<GameObject*>(dialog));
    ASSERT_EQ(frame->GetType(), 3u);
    EXPECT_EQ(frame->GetCanvasWidth(), 220);
    EXPECT_EQ(frame->GetCanvasHeight(), 120);
    EXPECT_EQ(frame->GetWidth(), 220.0);
    EXPECT_EQ(dialog->GameObject::GetChildLinkFlags(frame->GetId()), LINK_PART | LINK_BINDINGS);
    // The points take in corners and sides, up to the last column at 219. A COLORREF keeps blue in
    // its high colour byte, so 0xFF0000FF in ARGB reads here as 0xFF0000 with the alpha put on
    // top.
    for (POINT p : {POINT{0, 0}, POINT{5, 5}, POINT{100, 5}, POINT{5, 60}, POINT{215, 115}, POINT{219, 60}})
        EXPECT_EQ(frame->GetPixelColor(p.x, p.y) | (DWORD(frame->GetPixelAlpha(p.x, p.y)) << 24), 0xFFFF0000u)
            << "frame at " << p.x << "," << p.y << " (blue as a COLORREF, opaque)";
    // The first and last client pixels and one between: the client rectangle ends at 210 and 110,
    // so (209, 109) is its last pixel.
    for (POINT p : {POINT{10, 10}, POINT{100, 60}, POINT{209, 109}})
        EXPECT_EQ(frame->GetPixelAlpha(p.x, p.y), 0) << "fill 0xFF00FF: transparent client at " << p.x << "," << p.y;

    CanvasObject* title = Title();
    EXPECT_EQ(frame->GetChildLinks().at(0).dwFlags, LINK_PART);
    // The title canvas has the size of the top strip, (10,0,210,10), without the corners.
    EXPECT_EQ(title->GetCanvasWidth(), 200);
    EXPECT_EQ(title->GetCanvasHeight(), 10);
    EXPECT_DOUBLE_EQ(title->GetDepth(), frame->GetDepth() + 0.01);
    EXPECT_EQ(frame->GetLayer(), LAYER_TOP);

    // The dialog moves with its frame and title.
    dialog->MoveTo(110, 60);
    dialog->Show();
    EXPECT_EQ(frame->GetLeft(), 0.0);
    EXPECT_EQ(title->GetLeft(), 10.0);
    EXPECT_EQ(title->GetTop(), 0.0);
    EXPECT_EQ(title->IsShown(), 1u);
    dialog->Refresh();
    Step();
    EXPECT_EQ(Out(5, 5), kBlue);
    EXPECT_EQ(Out(100, 60), 0u) << "the background shows through the client area";
}

TEST_F(DialogScene, FillColourOrBackgroundFillsTheClientArea)
{
    dialog->Create(&frameTemplate, RGB(1, 2, 3), 20, 10);
    CanvasObject* frame = Frame();
    // The frame is 40 x 30 and its client area runs from (10, 10) up to but not including (30,
    // 20); these are its first, middle and last pixels.
    for (POINT p : {POINT{10, 10}, POINT{20, 15}, POINT{29, 19}}) {
        EXPECT_EQ(frame->GetPixelColor(p.x, p.y), RGB(1, 2, 3));
        EXPECT_EQ(frame->GetPixelAlpha(p.x, p.y), 255);
    }
    EXPECT_EQ(frame->GetColor(), 0u) << "the drawing colour is put back";

    auto* pictured = new DialogObject();
    objects->AddObject(pictured, root);
    // Each colour has three equal channels, so it reads the same as ARGB and as COLORREF, and the
    // four values tell which source pixel was stretched to a place.
    const ImageRef background = AddImage(2, 2, {0xFF010101, 0xFF020202, 0xFF030303, 0xFF040404});
    pictured->CreateWithBackground(&frameTemplate, &background, 20, 10);
    auto* canvas = static_cast<CanvasObject*>(pictured->GetTarget());
    EXPECT_EQ(canvas->GetPixelColor(10, 10), 0x010101u) << "stretched over the client area";
    EXPECT_EQ(canvas->GetPixelColor(29, 19), 0x040404u);
    EXPECT_EQ(canvas->GetPixelColor(5, 5), 0xFF0000u) << "the frame";
}

TEST_F(DialogScene, ClientCanvasFollowsTheClientArea)
{
    dialog->Create(&frameTemplate, NO_COLOR_KEY, 200, 100);
    dialog->MoveTo(110, 60);
    CanvasObject* client = dialog->GetClientCanvas();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(dialog->GetClientCanvas(), client) << "made once";
    EXPECT_EQ(client->GetCanvasWidth(), 200);
    EXPECT_EQ(client->GetCanvasHeight(), 100);
    EXPECT_EQ(client->GetLeft(), 10.0);
    EXPECT_EQ(client->GetTop(), 10.0);
    EXPECT_DOUBLE_EQ(client->GetDepth(), Frame()->GetDepth() + 0.01);
    EXPECT_EQ(client->GetOwner(), Frame());

    dialog->SetClientSize(100, 50);
    EXPECT_EQ(client->GetCanvasWidth(), 100);
    EXPECT_EQ(client->GetCanvasHeight(), 50);
    EXPECT_EQ(client->GetWidth(), 100.0);
    // 100 + 2 * 10: the resize goes from the client outwards to the frame.
    EXPECT_EQ(Frame()->GetCanvasWidth(), 120);
    EXPECT_EQ(client->GetLeft(), Frame()->GetLeft() + 10);

    // A new template on the live dialog keeps the frame's size; the client area takes the rest.
    const ImageRef thin = BorderTemplate(40, 5);
    // Here the sizes run the other way: the frame stays 120 x 70, and borders of 5 leave the
    // client 110 x 60.
    dialog->SetTemplate(&thin);
    EXPECT_EQ(Frame()->GetCanvasWidth(), 120);
    EXPECT_EQ(Frame()->GetCanvasHeight(), 70);
    EXPECT_EQ(client->GetCanvasWidth(), 110);
    EXPECT_EQ(client->GetCanvasHeight(), 60);
    EXPECT_EQ(client->GetLeft(), Frame()->GetLeft() + 5);

    // Deleting the dialog deletes its frame and everything on it.
    const DWORD ids[] = {Frame()->GetId(), Title()->GetId(), client->GetId()};
    root->DeleteObject(dialog, FALSE);
    for (DWORD id : ids)
        EXPECT_EQ(objects->FindObject(id), nullptr) << id;
    Step();
}

TEST_F(DialogScene, SettingTheClientObjectAgainKeepsIt)
{
    dialog->Create(&frameTemplate, NO_COLOR_KEY, 200, 100);
    dialog->Show();
    CanvasObject* content = root->CreateCanvas(5, 5, 0xFFFFFF);
    dialog->SetClientObject(content);
    // The second call must not treat the object as an old client to be replaced, which would hide
    // it and get it deleted.
    dialog->SetClientObject(content);
    EXPECT_EQ(content->IsShown(), 1u) << "shown with the shown dialog";
    // A replaced client is deleted with a delay, so its survival means something only after as
    // many steps as the replacement below is given.
    for (int i = 0; i < 4; ++i)
        Step();
    ASSERT_EQ(objects->FindObject(content->GetId()), content) << "not deleted";
    EXPECT_EQ(dialog->GetClientCanvas(), content);
    dialog->SetClientSize(30, 20); // the next frame drawing sizes it
    EXPECT_EQ(content->GetCanvasWidth(), 30);
    EXPECT_EQ(content->GetOwner(), Frame());

    // A different client replaces it; the old one is hidden now and deleted soon.
    CanvasObject* next = root->CreateCanvas(5, 5, 0xFFFFFF);
    // Saved now because the object will be gone by the time it is looked up.
    const DWORD oldId = content->GetId();
    dialog->SetClientObject(next);
    EXPECT_EQ(content->IsShown(), 0u);
    EXPECT_EQ(content->GetOwner(), nullptr) << "no longer moved or shown with the dialog";
    for (int i = 0; i < 4; ++i)
        Step();
    EXPECT_EQ(objects->FindObject(oldId), nullptr);
    EXPECT_EQ(dialog->GetClientCanvas(), next);
    dialog->SetClientSize(40, 20);
    EXPECT_EQ(next->GetCanvasWidth(), 40);

    // A client deleted elsewhere is never used again: a new canvas is made.
    root->DeleteObject(next, FALSE);
    // With the old client gone, asking for the canvas makes one at the current client size, 40
    // wide, not at the 5 x 5 of the deleted object.
    CanvasObject* made = dialog->GetClientCanvas();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetCanvasWidth(), 40);
    // A resize touches the client canvas, so a pointer still held to the deleted one would be used
    // here.
    dialog->SetClientSize(50, 20);
}

TEST_F(DialogScene, TitleIsClearedBeforeEachDrawing)
{
    dialog->Create(&frameTemplate, NO_COLOR_KEY, 200, 100);
    CanvasObject* title = Title();
    EXPECT_TRUE(AllTransparent(title));
    dialog->SetTitle("\xb0\xa1\xb0\xa1\xb0\xa1"); // three characters in the real font
    EXPECT_FALSE(AllTransparent(title));
    dialog->SetTitle("");
    EXPECT_TRUE(AllTransparent(title)) << "only the new (empty) title remains";
    // A null title is accepted and leaves the canvas as an empty one does.
    dialog->SetTitle(nullptr);
    EXPECT_TRUE(AllTransparent(title));
}

// Without both a clear middle and a solid border, the split falls to the extremes. An opaque
// template is divided at its centre, 60 / 2 = 30, and the middle is empty; a clear one is all
// middle and its corners have no size.
TEST_F(DialogScene, TemplatesWithoutAClearMiddle)
{
    struct Case {
        const char* what;
        uint32_t pixel;
        const char* middle;
        const char* topLeft;
    };
    const Case cases[] = {
        {"wholly opaque: an empty middle at the vertical centre", kBlue, "(30,30,30,30)", "(0,0,30,30)"},
        {"wholly transparent: corners and edges of no size", 0, "(0,0,60,60)", "(0,0,0,0)"},
    };
    for (const Case& c : cases) {
        const ImageRef ref = AddImage(60, 60, std::vector<uint32_t>(3600, c.pixel));
        DialogObject loose; // never created: the rectangles are only computed
        loose.SetTemplate(&ref);
        // The template has to be set first, because the pieces read below are worked out from its
        // pixels.
        loose.ComputeLayout(10, 10);
        EXPECT_EQ(Show(loose.GetTemplateRect(DIALOG_CLIENT)), c.middle) << c.what;
        EXPECT_EQ(Show(loose.GetTemplateRect(DIALOG_TOP_LEFT)), c.topLeft) << c.what;
    }
}
