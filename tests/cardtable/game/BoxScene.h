/*
 * Lets a test compare what code draws through a view with a list of expected items. BoxScene
 * starts the engine and adds a BoxView, which hands out RecordingCanvas objects and notes the name
 * behind each image reference it resolves. DrawImage on such a canvas looks the name up again, so
 * an image is named only if its reference came from the same view beforehand. Images are also
 * passed on to the real canvas, while texts are just recorded.
 */
#pragma once
// The headless engine scene with the default skin, and a stand-in view that records what the
// game's boxes draw on their canvases (image names and places, texts, colours), the sounds
// they play and the events they raise on the view.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineIds.h"
#include "engine/modules/resource/ResourceModule.h"
#include "engine/objects/CanvasObject.h"
#include "engine/objects/NumberText.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/UIObject.h"
#include "tests/engine/util/TestFolder.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/engine/DefaultSkin.h"
#include "tests/support/engine/HeadlessScene.h"

struct DrawnItem {
    std::string what; // an image name, "text" or "digits"
    int frame;        // the image frame; 0 for texts
    int x, y;
    std::string text;
    bool operator==(const DrawnItem&) const = default;
};

// googletest prints items through this when a comparison fails; without it the message would show
// raw bytes.
inline std::ostream& operator<<(std::ostream& os, const DrawnItem& d)
{
    return os << "{" << d.what << " f" << d.frame << " (" << d.x << "," << d.y << ") '" << d.text << "'}";
}

class BoxView;

class RecordingCanvas : public CanvasObject {
public:
    explicit RecordingCanvas(BoxView* pView) : m_pView(pView) {}
    void DrawImage(const ImageRef* ref, int32_t x, int32_t y, int32_t w, int32_t h, double angle,
                   double opacity) override;
    void DrawText(int32_t x, int32_t y, const char* text) override
    {
        drawn.push_back({"text", 0, x, y, text});
        colors.push_back(m_crColor);
    }
    // Stores no colour, so colors runs parallel to the "text" items and not to drawn: an image, a
    // text and a centred text give three items but one colour.
    void DrawTextCentered(int32_t x, int32_t y, const char* text) override
    {
        drawn.push_back({"centred", 0, x, y, text});
    }
    void SetColor(COLORREF color, double opacity) override
    {
        m_crColor = color;
        CanvasObject::SetColor(color, opacity);
    }
    // Drops the record along with the pixels, so drawn holds what was painted since the last
    // clear. The current colour is kept.
    void Clear() override
    {
        drawn.clear();
        colors.clear();
        CanvasObject::Clear();
    }

    std::vector<DrawnItem> drawn;
    std::vector<COLORREF> colors; // of each text
    int width = 0, height = 0;

private:
    BoxView* m_pView;
    COLORREF m_crColor = 0;
};

// The "DigitPen" of the view: records its texts on canvases.
class RecordingPen : public NumberText {
public:
    void DrawString(CanvasObject* canvas, double x, double y, const char* text, DWORD) override
    {
        // Other kinds of canvas are ignored. The casts cut the fraction, so a text at x 12.9 is
        // recorded at 12.
        if (auto* pCanvas = dynamic_cast<RecordingCanvas*>(canvas))
            pCanvas->drawn.push_back({"digits", 0, static_cast<int>(x), static_cast<int>(y), text});
    }
};

class BoxView : public UIObject {
public:
    ImageRef GetImageRef(const char* name, int32_t frame) override
    {
        ImageRef ref = UIObject::GetImageRef(name, frame);
        // Keyed by the resolved record and frame, since a reference carries no name. If two names
        // resolve to the same pair, the later one replaces the earlier.
        names[{ref.record, ref.frame}] = name;
        return ref;
    }
    CanvasObject* CreateCanvas(int32_t width, int32_t height, DWORD keyColor) override
    {
        // The canvas keeps a pointer to this view for its name lookups, so the view must still
        // exist whenever an image is drawn.
        auto* pCanvas = new RecordingCanvas(this);
        pCanvas->Create(width, height, keyColor, nullptr);
        pCanvas->width = width;
        pCanvas->height = height;
        GetObjectModule()->AddObject(pCanvas, this);
        return pCanvas;
    }
    DWORD PlaySound(const char* name, int32_t, const ObjectEvent*) override
    {
        sounds.push_back(name);
        return 0;
    }
    DWORD OnEvent(const ObjectEvent& event) override
    {
        // Events end here: they are recorded and not passed on to UIObject.
        events.push_back(event.dwEventId);
        return 1;
    }

    std::map<std::pair<const void*, int>, std::string> names;
    std::vector<std::string> sounds;
    std::vector<DWORD> events;
};

inline void RecordingCanvas::DrawImage(const ImageRef* ref, int32_t x, int32_t y, int32_t w, int32_t h, double angle,
                                       double opacity)
{
    const auto it = m_pView->names.find({ref->record, ref->frame});
    // A reference this view never resolved is recorded as "?" and does not fail by itself.
    drawn.push_back({it == m_pView->names.end() ? "?" : it->second, ref->frame, x, y, ""});
    CanvasObject::DrawImage(ref, x, y, w, h, angle, opacity);
}

class BoxScene : public testing::Test {
protected:
    void SetUp() override
    {
        // Set before the scene starts, so that the engine runs with the temporary folder as its
        // program folder.
        program.emplace(folder.Path());
        ASSERT_TRUE(scene.Start(1000, 700));
        auto* pResources = static_cast<ResourceModule*>(scene.core.FindModule(MODULE_ID_RESOURCE));
        // A failed assertion leaves view null, but googletest then skips the test body; TearDown
        // still runs and stops the scene.
        ASSERT_EQ(6, LoadDefaultSkin(*pResources)) << "the packs in " << DefaultSkinFolder();
        view = new BoxView;
        scene.objects->AddObject(view, nullptr);
    }
    void TearDown() override { scene.Stop(); }

    // Runs engine frames until `ms` have passed.
    void Run(int64_t ms)
    {
        // Time moves in whole steps of 11 ms and rounds up: Run(30) makes three steps, 33 ms, and
        // Run(0) makes none.
        for (int64_t t = 0; t < ms; t += 11)
            scene.Step(11);
    }

    // The drawn items of one image, texts or digits.
    static std::vector<DrawnItem> Only(const std::vector<DrawnItem>& drawn, const std::string& what)
    {
        std::vector<DrawnItem> out;
        for (const DrawnItem& d : drawn)
            if (d.what == what)
                out.push_back(d);
        return out;
    }

    // Members are destroyed in reverse order, so the scene goes first, then the program folder
    // setting, and last the folder both depend on.
    TestFolder folder;
    std::optional<qrwtest::ScopedProgramFolder> program;
    HeadlessScene scene;
    BoxView* view = nullptr;
};
