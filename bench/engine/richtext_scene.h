#pragma once

// A headless engine with the resource, object and paint modules and a picture "face", for
// the rich text benchmarks and the markup fuzzer.

#include "engine/core/ClockSource.h"
#include "engine/core/GameCore.h"
#include "engine/modules/object/ObjectModule.h"
#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/modules/resource/ResourceModule.h"
#include "engine/objects/UIObject.h"
#include "engine/util/EngineFiles.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class RichTextBenchClock : public ClockSource {
public:
    int64_t ReadCounter() override { return m_ms; }
    int64_t GetFrequency() override { return 1000; }
    DWORD ReadTickCount() override { return static_cast<DWORD>(m_ms); }
    void Advance(int64_t ms) { m_ms += ms; }

private:
    int64_t m_ms = 0;
};

class RichTextBenchScene {
public:
    static constexpr int32_t kWidth = 640;
    static constexpr int32_t kHeight = 480;

    RichTextBenchScene()
    {
        char folder[] = "/tmp/qrw-richtext-XXXXXX";
        if (mkdtemp(folder))
            SetModuleFolder(folder);
        core.Initialize(HWND{});
        core.LoadModule(std::make_unique<ResourceModule>(), TRUE, TRUE);
        core.LoadModule(std::make_unique<ObjectModule>(), TRUE, FALSE);
        core.LoadModule(std::make_unique<GdiPaintModule>(), TRUE, TRUE);
        objects = static_cast<ObjectModule*>(core.FindModule(MODULE_ID_OBJECT));
        paint = static_cast<GdiPaintModule*>(core.FindModule(MODULE_ID_PAINT));
        paint->SetSize(kWidth, kHeight);
        objects->SetViewCentre(kWidth / 2, kHeight / 2);
        objects->SetViewSize(kWidth, kHeight);
        root = new UIObject();
        objects->AddObject(root, nullptr);
        root->SetIntProperty(5, 14);
        AddPicture("face", 16, 16, 2);
    }
    ~RichTextBenchScene() { core.UnloadAllModules(); }

    void AddPicture(const char* name, uint16_t w, uint16_t h, uint16_t frames)
    {
        ImageRecord image{};
        image.width = w;
        image.height = h;
        image.frameCount = frames;
        image.serial = 1;
        std::vector<uint32_t> pixels(size_t(w) * h * frames, 0xFF336699);
        image.pixels = reinterpret_cast<uint8_t*>(pixels.data());
        image.byteSize = static_cast<uint32_t>(pixels.size() * 4);
        image.colorKey = NO_COLOR_KEY;
        image.framesPerRow = 1;
        ImageRef ref{};
        ref.record = &image;
        ref.serial = 1;
        ref.width = w;
        ref.height = h;
        ref.tint = NO_COLOR_KEY;
        paint->AddImageCopy(ref, name); // copies the pixels
    }

    // One engine frame after ms.
    void Step(int64_t ms = 11)
    {
        clock.Advance(ms);
        core.RunFrame();
    }

    RichTextBenchClock clock;
    GameCore core{&clock};
    ObjectModule* objects = nullptr;
    GdiPaintModule* paint = nullptr;
    UIObject* root = nullptr;
};
