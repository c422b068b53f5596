#pragma once

#include "engine/core/GameCore.h"
#include "tests/support/engine/ManualClock.h"

class GdiPaintModule;
class ObjectModule;
class UIObject;

// An engine without a window on a manual clock, for tests and benchmarks: the resource,
// object and paint modules, a width x height view centred on the painter's surface and a
// root UIObject registered first (id 1).
class HeadlessScene {
public:
    HeadlessScene() = default;
    ~HeadlessScene() { Stop(); }
    HeadlessScene(const HeadlessScene&) = delete;
    HeadlessScene& operator=(const HeadlessScene&) = delete;

    // Loads the modules and makes the view and the root; false when a module did not load.
    bool Start(int32_t width, int32_t height);
    // Unloads every module (and so every object).
    void Stop() { core.UnloadAllModules(); }

    // Moves the clock by ms and runs one engine frame (the object module updates when more
    // than 10 ms have passed since its last update).
    void Step(int64_t ms = 11)
    {
        clock.Advance(ms);
        core.RunFrame();
    }

    ManualClock clock;
    GameCore core{&clock};
    ObjectModule* objects = nullptr;
    GdiPaintModule* paint = nullptr;
    UIObject* root = nullptr;
};
