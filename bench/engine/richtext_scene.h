#pragma once

// A headless engine with the resource, object and paint modules and a picture "face", for
// the rich text benchmarks and the markup fuzzer.

#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/objects/UIObject.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/engine/HeadlessScene.h"

#include <string>
#include <vector>

// The engine's files (its log included) go to a folder of the scene's own, removed with it.
class RichTextBenchScene {
public:
    static constexpr int32_t kWidth = 640;
    static constexpr int32_t kHeight = 480;

    RichTextBenchScene()
    {
        scene.Start(kWidth, kHeight);
        root->SetIntProperty(5, 14);
        AddPicture("face", 16, 16, 2);
    }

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
    void Step(int64_t ms = 11) { scene.Step(ms); }

    qrwtest::TempFolder folder{"richtext"};
    qrwtest::ScopedProgramFolder program{folder.Path()};
    HeadlessScene scene;
    ObjectModule*& objects = scene.objects;
    GdiPaintModule*& paint = scene.paint;
    UIObject*& root = scene.root;
};
