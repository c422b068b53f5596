/*
 * Drives a TestModule by hand through its ticks, flags, references and messages, without a core.
 * What the module does is written to a ModuleLog declared before it, so the log outlives the
 * module.
 */
#include "engine/core/EngineModule.h"

#include "tests/engine/core/TestModule.h"

#include <gtest/gtest.h>

TEST(EngineModule, TickNeedsTheEnabledBitAndMoreThanTheInterval)
{
    ModuleLog log;
    TestModule module(1002, log);
    EXPECT_EQ(module.Tick(50), 0);
    EXPECT_TRUE(log.updates.empty());
    module.Enable();
    const struct {
        DWORD now;
        size_t updates;
    } steps[] = {{10, 0}, {11, 1}, {21, 1}, {22, 2}, {0xFFFFFFF0u, 3}, {3, 4}};
    // With an interval of 10, a tick at 10 is too early and one at 11 updates; 21 is again just 10
    // later. From 0xFFFFFFF0 to 3 the unsigned difference is 19, so updates go on across the wrap.
    for (const auto& step : steps) {
        EXPECT_EQ(module.Tick(step.now), 1);
        EXPECT_EQ(log.updates.size(), step.updates) << step.now;
    }
}

TEST(EngineModule, FlagsAndReferences)
{
    ModuleLog log;
    TestModule module(1003, log);
    EXPECT_EQ(module.GetFlags(), 0u);
    module.SetGuarded(5);
    EXPECT_EQ(module.IsGuarded(), 1);
    module.Enable();
    EXPECT_EQ(module.GetFlags(), MODULE_FLAG_ENABLED | MODULE_FLAG_GUARDED);
    module.SetGuarded(0);
    module.Disable();
    EXPECT_EQ(module.GetFlags(), 0u);
    EXPECT_EQ(module.GetQueueLimit(), 8192u);
    // Each attach adds a reference, even with a null core, hence 1 and then 0 from the releases.
    module.AttachCore(nullptr);
    module.AttachCore(nullptr);
    EXPECT_EQ(module.ReleaseRef(), 1u);
    EXPECT_EQ(module.ReleaseRef(), 0u);
    EXPECT_EQ(module.SendCoreMessage(1002, 1, 0, 0), 0);
    EXPECT_EQ(module.FindModule(1002), nullptr);
}

TEST(EngineModule, DrainHandsOverEveryEntryAndEmptiesTheRing)
{
    ModuleLog log;
    TestModule module(1002, log);
    std::list<EngineMessage> posted = {{1002, 1016, 1, 0}, {1003, 1033, 2, 0}, {1002, 1017, 3, 0}};
    module.CollectMessages(posted);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted.front().dwTarget, 1003u);
    module.DrainMessages();
    ASSERT_EQ(log.handled.size(), 2u);
    EXPECT_EQ(log.handled[0].dwMessage, 1016u);
    EXPECT_EQ(log.handled[1].dwMessage, 1017u);
    EXPECT_EQ(module.GetRing().Size(), 0u);
    EXPECT_EQ(module.GetRing().GetWriteIndex(), 0u);
}
