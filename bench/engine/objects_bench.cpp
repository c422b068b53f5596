// The object module's own work, without drawing: building render frames from the draw list
// and the dirty rectangles (a painter that only releases the frame takes them), and one
// update of a table's worth of timed actions.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/ClockSource.h"
#include "engine/core/GameCore.h"
#include "engine/modules/paint/ImageRecord.h"
#include "engine/modules/paint/RenderFrameRelease.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/PictureObject.h"
#include "engine/objects/UIObject.h"

namespace {

// Measures the object module with painting taken out. Scene loads an ObjectModule and a
// DiscardingPainter into a GameCore driven by a hand-moved clock, and hangs its cards under one
// root object. BM_BuildFrame refreshes some cards and calls BuildFrame directly, while
// BM_TimedActions starts slides, fades and animations, then advances the clock and runs whole core
// frames.
constexpr int32_t kViewW = 1280;
constexpr int32_t kViewH = 800;

// Takes each frame and releases it at once.
class DiscardingPainter : public EngineModule {
public:
    int Load() override { return 1; }
    void Unload() override {}
    void Update() override {}
    // Answers to the paint module's id, so it stands in the real painter's place.
    DWORD GetId() override { return MODULE_ID_PAINT; }
    const char* GetName() override { return "DiscardingPainter"; }
    int OnMessage(DWORD message, EngineParam p1, EngineParam) override
    {
        // Message 1033 brings a frame in p1, and the receiver has to release it. Other messages
        // are ignored.
        if (message == 1033)
            ReleaseRenderFrame(ParamPtr<RenderFrame>(p1));
        return 0;
    }
};

// Moves only when told to.
class BenchClock : public ClockSource {
public:
    // With a frequency of 1000, one count is one millisecond, so the counter and the tick count
    // share m_ms and agree.
    int64_t ReadCounter() override { return m_ms; }
    int64_t GetFrequency() override { return 1000; }
    DWORD ReadTickCount() override { return static_cast<DWORD>(m_ms); }
    void Advance(int64_t ms) { m_ms += ms; }

private:
    int64_t m_ms = 0;
};

// A card-sized image with three frames of 100 ms.
struct CardImage {
    CardImage()
    {
        record.width = 71;
        record.height = 96;
        record.frameCount = 3;
        record.serial = 1;
        record.flags = IMAGE_DURATIONS;
        record.framesPerRow = 1;
        record.colorKey = NO_COLOR_KEY;
        record.byteSize = 71 * 96 * 4 * 3;
        // Pixels and durations come from the C allocator and go back through FreeImageRecord in
        // the destructor. The three frames take 71 * 96 * 4 * 3 = 81792 bytes.
        record.pixels = static_cast<uint8_t*>(std::calloc(record.byteSize, 1));
        record.durations = static_cast<uint32_t*>(std::malloc(3 * sizeof(uint32_t)));
        for (int i = 0; i < 3; ++i)
            record.durations[i] = 100;
    }
    ~CardImage() { FreeImageRecord(&record); }
    // The reference points at this object's record, so the CardImage must outlive every picture
    // made from it.
    ImageRef Ref()
    {
        ImageRef ref{};
        ref.serial = 1;
        ref.record = &record;
        ref.width = 71;
        ref.height = 96;
        ref.tint = NO_COLOR_KEY;
        return ref;
    }
    ImageRecord record{};
};

// An engine with the object module, the discarding painter and a root object.
struct Scene {
    Scene()
    {
        core.LoadModule(std::make_unique<ObjectModule>(), TRUE, FALSE);
        core.LoadModule(std::make_unique<DiscardingPainter>(), TRUE, FALSE);
        objects = static_cast<ObjectModule*>(core.FindModule(MODULE_ID_OBJECT));
        objects->SetViewCentre(kViewW / 2, kViewH / 2);
        objects->SetViewSize(kViewW, kViewH);
        root = new UIObject();
        objects->AddObject(root, nullptr);
    }
    // Runs before the members are destroyed, so the modules are unloaded while the image and the
    // clock still exist.
    ~Scene() { core.UnloadAllModules(); }

    PictureObject* AddCard(double x, double y)
    {
        PictureObject* card = root->CreatePicture(image.Ref());
        card->MoveTo(x, y);
        card->Show();
        card->Refresh();
        return card;
    }

    // The order of these members matters: core is given the clock's address, and being declared
    // after image and clock it is destroyed before them.
    CardImage image;
    BenchClock clock;
    GameCore core{&clock};
    ObjectModule* objects = nullptr;
    UIObject* root = nullptr;
};

void BM_BuildFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int dirty = static_cast<int>(state.range(1));
    Scene scene;
    std::vector<PictureObject*> cards;
    // A fixed seed gives every run the same layout.
    std::srand(7);
    for (int i = 0; i < count; ++i)
        cards.push_back(scene.AddCard(std::rand() % kViewW, std::rand() % kViewH));
    // Takes in the areas dirtied by adding the cards, so the timed builds start from a settled
    // scene.
    scene.objects->BuildFrame();
    // The step 7919 shares no factor with 100, 500 or 2000, so the refreshed cards are all
    // different: with 100 cards they are 0, 19, 38, 57 and so on.
    for (auto _ : state) {
        // Each refresh of an unchanged card dirties its own area only.
        for (int i = 0; i < dirty; ++i)
            cards[(i * 7919) % count]->Refresh();
        scene.objects->BuildFrame();
    }
    // Items are the cards in the scene, not the refreshed ones.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BuildFrame)->ArgsProduct({{100, 500, 2000}, {1, 8, 32}});

void BM_TimedActions(benchmark::State& state)
{
    Scene scene;
    for (int i = 0; i < 220; ++i) {
        PictureObject* sliding = scene.AddCard(10 + i * 5, 100);
        scene.root->SlideTo(sliding, 100000, 100 + i, 1.0, 0.0, 0.0, nullptr);
        PictureObject* fading = scene.AddCard(10 + i * 5, 400);
        fading->SetAlpha(0.0);
        scene.root->FadeTo(fading, 1e-7, 1.0, 30, nullptr);
    }
    for (int i = 0; i < 50; ++i) {
        PictureObject* animated = scene.AddCard(20 + i * 24, 700);
        scene.root->AnimateFrames(animated, 0, -1, 0, 0, nullptr);
    }
    for (auto _ : state) {
        scene.clock.Advance(30);
        scene.core.RunFrame();
    }
    // 220 slides, 220 fades and 50 animations were started, 490 in all; the counter reports how
    // many timers are active after the last step.
    state.counters["actions"] = static_cast<double>(scene.objects->CountActiveTimers());
}
BENCHMARK(BM_TimedActions);

} // namespace
