#pragma once

#include "engine/core/GameCore.h"
#include "engine/modules/object/ObjectModule.h"
#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/modules/resource/ResourceModule.h"
#include "engine/objects/UIObject.h"
#include "engine/util/EngineFiles.h"
#include "tests/engine/core/TestModule.h"
#include "tests/engine/paint/PaintTestImages.h"
#include "tests/engine/util/TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <memory>
#include <vector>

// An engine on a manual clock with the resource, object and paint modules, a view that
// equals the painter's 160 x 120 surface, a root UIObject as the creator of everything,
// and hand-built images that the test owns.
class BaseWidgetScene : public testing::Test {
protected:
    static constexpr int32_t kWidth = 160;
    static constexpr int32_t kHeight = 120;

    void SetUp() override
    {
        SetModuleFolder(folder.Path().c_str());
        core.Initialize(HWND{});
        ASSERT_EQ(core.LoadModule(std::make_unique<ResourceModule>(), TRUE, TRUE), LUMIVANE_RETURN_OK);
        ASSERT_EQ(core.LoadModule(std::make_unique<ObjectModule>(), TRUE, FALSE), LUMIVANE_RETURN_OK);
        ASSERT_EQ(core.LoadModule(std::make_unique<GdiPaintModule>(), TRUE, TRUE), LUMIVANE_RETURN_OK);
        objects = static_cast<ObjectModule*>(core.FindModule(MODULE_ID_OBJECT));
        paint = static_cast<GdiPaintModule*>(core.FindModule(MODULE_ID_PAINT));
        paint->SetSize(kWidth, kHeight);
        objects->SetViewCentre(kWidth / 2, kHeight / 2);
        objects->SetViewSize(kWidth, kHeight);
        root = new UIObject();
        objects->AddObject(root, nullptr);
    }

    void TearDown() override
    {
        core.UnloadAllModules();
        for (ImageRecord& image : images)
            FreeImageRecord(&image);
    }

    // Moves the clock on and runs one engine frame (the object module updates after 10 ms).
    void Step(int64_t ms = 11)
    {
        clock.Advance(ms);
        core.RunFrame();
    }

    // A reference to the whole of a new true-colour image of 0xAARRGGBB pixels (all frames).
    ImageRef AddImage(uint16_t w, uint16_t h, const std::vector<uint32_t>& argb, uint16_t frames = 1)
    {
        images.push_back(TrueColorImage(w, h, argb, frames, IMAGE_ALPHA));
        ImageRecord& record = images.back();
        record.serial = 7;
        ImageRef ref{};
        ref.serial = 7;
        ref.record = &record;
        ref.width = w;
        ref.height = h;
        ref.tint = NO_COLOR_KEY;
        return ref;
    }

    // The painter's output pixel as 0xAARRGGBB.
    uint32_t Out(int x, int y) const
    {
        uint32_t p;
        std::memcpy(&p, paint->GetOutput() + (size_t(y) * kWidth + x) * 4, 4);
        return p;
    }

    TestFolder folder;
    ManualClock clock;
    GameCore core{&clock};
    ObjectModule* objects = nullptr;
    GdiPaintModule* paint = nullptr;
    UIObject* root = nullptr;
    std::list<ImageRecord> images;
};
