#pragma once

#include "engine/core/GameCore.h"
#include "engine/modules/paint/GdiPaintModule.h"
#include "engine/modules/resource/ResourceModule.h"
#include "engine/objects/ObjectModule.h"
#include "engine/objects/UIObject.h"
#include "tests/engine/core/TestModule.h"
#include "tests/engine/util/TestFolder.h"
#include "tests/support/ProgramFolder.h"
#include "tests/support/engine/HeadlessScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

// The headless engine scene (tests/support/engine/HeadlessScene.h) with a 160 x 120 view,
// its program folder a fresh folder of the test.
class ObjectTestScene : public testing::Test {
protected:
    static constexpr int32_t kWidth = 160;
    static constexpr int32_t kHeight = 120;

    void SetUp() override
    {
        program.emplace(folder.Path());
        ASSERT_TRUE(scene.Start(kWidth, kHeight));
    }

    void TearDown() override { scene.Stop(); }

    // Moves the clock by ms and runs one engine frame (the object module updates when
    // more than 10 ms have passed since its last update).
    void Step(int64_t ms = 11) { scene.Step(ms); }

    // A plain object placed, sized and shown, refreshed.
    GameObject* MakeObject(double x, double y, double w, double h)
    {
        GameObject* object = root->CreateObject();
        object->SetSize(w, h);
        object->MoveTo(x, y);
        object->Show();
        object->Refresh();
        return object;
    }

    // The painter's output pixel as 0xAARRGGBB.
    uint32_t Out(int x, int y) const
    {
        uint32_t p;
        std::memcpy(&p, paint->GetOutput() + (size_t(y) * kWidth + x) * 4, 4);
        return p;
    }

    TestFolder folder;
    std::optional<qrwtest::ScopedProgramFolder> program;
    HeadlessScene scene;
    ManualClock& clock = scene.clock;
    GameCore& core = scene.core;
    ObjectModule*& objects = scene.objects;
    GdiPaintModule*& paint = scene.paint;
    UIObject*& root = scene.root;
};

// Records every event and action end an object receives, in order, into a shared log.
struct EventRecord {
    DWORD objectId;
    DWORD eventId;
    EngineParam param1;
    EngineParam param2;
    bool actionEnd;
};

class RecordingObject : public UIObject {
public:
    explicit RecordingObject(std::vector<EventRecord>* log) : m_pLog(log) {}
    DWORD OnEvent(const ObjectEvent& event) override
    {
        m_pLog->push_back(EventRecord{GetId(), event.dwEventId, event.param1, event.param2, false});
        if (m_onEvent)
            m_onEvent(event);
        return UIObject::OnEvent(event) + m_dwExtraResult;
    }
    DWORD OnActionEnd(const ObjectEvent& event) override
    {
        m_pLog->push_back(EventRecord{GetId(), event.dwEventId, event.param1, event.param2, true});
        return 1;
    }
    std::function<void(const ObjectEvent&)> m_onEvent;
    DWORD m_dwExtraResult = 0;

private:
    std::vector<EventRecord>* m_pLog;
};
