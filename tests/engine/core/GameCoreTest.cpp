/*
 * Checks how a GameCore loads, runs, messages and drops its modules, with TestModule objects that
 * record what happens to them in a ModuleLog. In a frame each module first pulls its posted
 * messages into its ring and then updates if it is enabled and its interval has passed; messages
 * for id 0 go to the core itself. Fixture tests run on a ManualClock, so time stands still until a
 * test advances it. The last test uses the platform's tick clock instead.
 */
#include "engine/core/GameCore.h"

#include "engine/util/EngineFiles.h"
#include "platform/win/Clock.h"
#include "platform/win/MessageBox.h"
#include "tests/engine/core/TestModule.h"
#include "tests/engine/util/TestFolder.h"
#include "tests/support/ProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

class GameCoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Makes the test folder the program folder, so the core's log files land where Logs and
        // the property test read them.
        program.emplace(folder.Path());
        // Throws away boxes recorded by earlier tests, so a later count starts from zero.
        TakeRecordedMessageBoxes();
    }

    // The pointer is taken before the move because the core owns the module afterwards. It stays
    // valid until that module is unloaded or the core is destroyed.
    TestModule* Add(DWORD id, ModuleLog& log, BOOL enable = TRUE, BOOL guard = FALSE)
    {
        auto module = std::make_unique<TestModule>(id, log);
        TestModule* raw = module.get();
        EXPECT_EQ(core.LoadModule(std::move(module), enable, guard), LUMIVANE_RETURN_OK);
        return raw;
    }

    // Runs frames 11 ms apart, so every 10 ms module updates in each.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            clock.Advance(11);
            core.RunFrame();
        }
    }

    // Joins the files in directory order, which is unspecified, so callers should search for text
    // that lies within one file.
    std::string Logs() const
    {
        std::string text;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            text += folder.Read(entry.path().filename().string());
        return text;
    }

    // Declared before the program folder setting, so the folder still exists when that setting is
    // undone.
    TestFolder folder;
    std::optional<qrwtest::ScopedProgramFolder> program;
    ManualClock clock;
    ModuleLog logs[3]; // outlive the core, which destroys the modules that write to them
    // Keeps the clock's address, so the clock is declared above it and destroyed after it.
    GameCore core{&clock};
};

TEST_F(GameCoreTest, DuplicateIdsAndFailedLoadsDestroyTheNewModule)
{
    ModuleLog& first = logs[0];
    ModuleLog& second = logs[1];
    ModuleLog& failing = logs[2];
    TestModule* registered = Add(1004, first);
    // The duplicate is turned away before its load runs, but the core has already taken ownership,
    // so the new module is destroyed and the registered one stays.
    EXPECT_EQ(core.LoadModule(std::make_unique<TestModule>(1004, second), TRUE, FALSE), LUMIVANE_RETURN_MODULE_CRASH);
    EXPECT_EQ(second.destroyed, 1);
    EXPECT_EQ(second.loads, 0);
    EXPECT_EQ(core.FindModule(1004), registered);

    auto bad = std::make_unique<TestModule>(1003, failing, "PaintModule");
    // A load result of 0 means failure. The module is destroyed without an unload call, since it
    // never finished loading.
    bad->m_nLoadResult = 0;
    EXPECT_EQ(core.LoadModule(std::move(bad), TRUE, TRUE), LUMIVANE_RETURN_MODULE_INITIAL_FAILD);
    EXPECT_EQ(failing.destroyed, 1);
    EXPECT_EQ(failing.unloads, 0);
    EXPECT_EQ(core.FindModule(1003), nullptr);

    const std::string logs = Logs();
    EXPECT_NE(logs.find("GameCore::LoadModule---->LUMIVANE_RETURN_MODULE_CRASH"), std::string::npos);
    EXPECT_NE(logs.find("GameCore::LoadModule---->LUMIVANE_RETURN_MODULE_INITIAL_FAILD"), std::string::npos);
    EXPECT_NE(logs.find("ErrorModulePaintModule"), std::string::npos);
}

TEST_F(GameCoreTest, UnloadingUnloadsAndDestroysOnce)
{
    ModuleLog& log = logs[0];
    Add(1002, log);
    // An id that was never loaded gives the same code as one that has already been unloaded, as
    // the last line shows.
    EXPECT_EQ(core.UnloadModule(1005), LUMIVANE_RETURN_MODULE_NOT_FOUND);
    EXPECT_EQ(core.UnloadModule(1002), LUMIVANE_RETURN_OK);
    EXPECT_EQ(core.FindModule(1002), nullptr);
    EXPECT_EQ(log.unloads, 1);
    EXPECT_EQ(log.destroyed, 1);
    EXPECT_EQ(core.UnloadModule(1002), LUMIVANE_RETURN_MODULE_NOT_FOUND);
}

TEST_F(GameCoreTest, CoreMessagesEnableDisableLoadAndUnload)
{
    ModuleLog& music = logs[0];
    ModuleLog& late = logs[1];
    TestModule* module = Add(1004, music);
    // The core messages carry the address of the id and not its value.
    DWORD id = 1004;
    EXPECT_EQ(core.SendMessage(0, CORE_MSG_DISABLE_MODULE, ParamOf(&id), 0), 1);
    EXPECT_EQ(module->GetFlags() & MODULE_FLAG_ENABLED, 0u);
    EXPECT_EQ(core.SendMessage(0, CORE_MSG_ENABLE_MODULE, ParamOf(&id), 0), 1);
    EXPECT_EQ(module->GetFlags() & MODULE_FLAG_ENABLED, MODULE_FLAG_ENABLED);
    DWORD unknown = 1234;
    // The core answers 1 for an unknown module id and for an unknown message too, so this result
    // does not tell whether anything was done.
    EXPECT_EQ(core.SendMessage(0, CORE_MSG_ENABLE_MODULE, ParamOf(&unknown), 0), 1);
    EXPECT_EQ(core.SendMessage(0, 4242, 0, 0), 1);

    // 1010 loads disabled and guarded.
    EXPECT_EQ(core.SendMessage(0, CORE_MSG_LOAD_MODULE, ParamOf(new TestModule(1005, late)), 0), 1);
    EngineModule* loaded = core.FindModule(1005);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetFlags(), MODULE_FLAG_GUARDED);
    EXPECT_EQ(core.SendMessage(0, CORE_MSG_UNLOAD_MODULE, ParamOf(&id), 0), 1);
    EXPECT_EQ(core.FindModule(1004), nullptr);
}

TEST_F(GameCoreTest, SendReportsWhetherTheModuleHandledIt)
{
    ModuleLog& log = logs[0];
    TestModule* module = Add(1001, log);
    EXPECT_EQ(core.SendMessage(1001, 1038, 5, 6), 1);
    // The module's own result comes back to the sender, so 0 here makes a delivered message look
    // unhandled.
    module->m_nMessageResult = 0;
    EXPECT_EQ(core.SendMessage(1001, 1039, 0, 0), 0);
    EXPECT_EQ(core.SendMessage(1010, 1002, 0, 0), 0);
    // Two entries and not three: the message for 1010 found no module, while the one answered with
    // 0 was still delivered.
    ASSERT_EQ(log.handled.size(), 2u);
    EXPECT_EQ(log.handled[0].dwMessage, 1038u);
    EXPECT_EQ(log.handled[0].p1, 5u);
    EXPECT_EQ(log.handled[0].p2, 6u);
}

TEST_F(GameCoreTest, PostedMessagesReachTheRingInTheNextTurnOfTheirModule)
{
    ModuleLog& object = logs[0];
    ModuleLog& later = logs[1];
    TestModule* module = Add(1002, object);
    // With draining off the messages stay in the ring, where their number and order can be read.
    module->m_bDrains = false;
    // PostMessage returns the length of the queue after the call, so a dropped post repeats the
    // previous number.
    EXPECT_EQ(core.PostMessage(1002, 1016, 1, 0), 1);
    EXPECT_EQ(core.PostMessage(1002, 1017, 2, 0), 2);
    EXPECT_EQ(core.PostMessage(1003, 1033, 3, 0), 3);
    // Nothing takes reports, so posts to the fault listener are dropped.
    EXPECT_EQ(core.PostMessage(1010, 1002, 4, 0), 3);

    // The clock has not moved, so no update is due; messages are pulled into the ring all the
    // same.
    core.RunFrame();
    EXPECT_EQ(module->GetRing().Size(), 2u);
    EXPECT_EQ(module->GetRing().At(0).dwMessage, 1016u);
    EXPECT_EQ(module->GetRing().At(1).dwMessage, 1017u);
    ASSERT_EQ(core.GetPostedMessages().size(), 1u);
    EXPECT_EQ(core.GetPostedMessages().front().dwTarget, 1003u);

    // A message for an id that no module has waits until one registers.
    Add(1003, later);
    Frames(1);
    EXPECT_TRUE(core.GetPostedMessages().empty());
    ASSERT_EQ(later.handled.size(), 1u);
    EXPECT_EQ(later.handled[0].p1, 3u);
}

TEST_F(GameCoreTest, MessagesPostedDuringAFrameArriveByModuleOrder)
{
    ModuleLog& first = logs[0];
    ModuleLog& second = logs[1];
    TestModule* early = Add(1001, first);
    TestModule* late = Add(1002, second);
    // The post carries this variable's address, which is read only at the end of the frame, so it
    // must outlive the update callback.
    DWORD id = 1001;
    // The first module posts to the second (same frame) and to itself (next frame);
    // a post to the core is handled at the end of the frame.
    early->m_onUpdate = [&] {
        // The update is logged before the callback runs, so a size of 1 marks the first update and
        // the messages are posted once.
        if (first.updates.size() == 1) {
            core.PostMessage(1002, 1020, 0, 0);
            core.PostMessage(1001, 1038, 0, 0);
            core.PostMessage(0, CORE_MSG_DISABLE_MODULE, ParamOf(&id), 0);
        }
    };
    Frames(1);
    EXPECT_EQ(second.handled.size(), 1u);
    EXPECT_TRUE(first.handled.empty());
    EXPECT_EQ(early->GetFlags() & MODULE_FLAG_ENABLED, 0u);
    // Disabled, it still collects its messages but does not update.
    Frames(1);
    EXPECT_EQ(early->GetRing().Size(), 1u);
    EXPECT_EQ(first.updates.size(), 1u);
    EXPECT_EQ(second.updates.size(), 2u);
    (void)late;
}

TEST_F(GameCoreTest, UpdatesComeOnlyWhenMoreThanTheIntervalHasPassed)
{
    ModuleLog& log = logs[0];
    TestModule* module = Add(1005, log);
    module->SetInterval(100);
    const struct {
        int64_t advance;
        size_t updates;
    } steps[] = {{100, 0}, {1, 1}, {50, 1}, {50, 1}, {1, 2}};
    // Time counts from the last update. At 100 the interval is reached but not exceeded, and at
    // 101 the module updates. At 151 and 201 at most 100 ms have passed since then, and 202 brings
    // the second update.
    for (const auto& step : steps) {
        clock.Advance(step.advance);
        core.RunFrame();
        EXPECT_EQ(log.updates.size(), step.updates) << core.Now();
    }
    EXPECT_EQ(module->GetLastTick(), 202u);
}

TEST_F(GameCoreTest, AGuardedModuleThatThrowsIsSwitchedOffAndReported)
{
    ModuleLog& faulty = logs[0];
    ModuleLog& next = logs[1];
    TestModule* module = Add(1003, faulty, TRUE, TRUE);
    module->m_bThrows = true;
    Add(1004, next);
    Frames(1);
    EXPECT_EQ(module->GetFlags() & MODULE_FLAG_ENABLED, 0u);
    EXPECT_EQ(next.updates.size(), 1u); // the frame went on
    // Two more frames show that the module stays off: its update count remains 1 and there is a
    // single message box.
    Frames(2);
    EXPECT_EQ(faulty.updates.size(), 1u);

    const auto boxes = TakeRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "模块:<TestModule>因故障关闭!");
    EXPECT_NE(Logs().find("模块:<TestModule>因故障关闭!"), std::string::npos);
}

TEST_F(GameCoreTest, AnUnguardedThrowLeavesTheFrame)
{
    ModuleLog& log = logs[0];
    TestModule* module = Add(1002, log);
    module->m_bThrows = true;
    clock.Advance(11);
    EXPECT_THROW(core.RunFrame(), std::runtime_error);
    // Without the guard the enabled bit survives the throw, so the next due frame calls the module
    // and throws again.
    EXPECT_EQ(module->GetFlags() & MODULE_FLAG_ENABLED, MODULE_FLAG_ENABLED);
    clock.Advance(11);
    EXPECT_THROW(core.RunFrame(), std::runtime_error);
    EXPECT_EQ(log.updates.size(), 2u);
}

TEST_F(GameCoreTest, AModuleMayUnloadAnotherDuringTheFrame)
{
    ModuleLog& first = logs[0];
    ModuleLog& second = logs[1];
    TestModule* killer = Add(1001, first);
    Add(1002, second);
    DWORD victim = 1002;
    // The killer's turn comes first, so the victim is destroyed while the frame still has its turn
    // ahead. The frame must notice this and not touch the dead module.
    killer->m_onUpdate = [&] { core.SendMessage(0, CORE_MSG_UNLOAD_MODULE, ParamOf(&victim), 0); };
    Frames(1);
    EXPECT_EQ(second.destroyed, 1);
    EXPECT_TRUE(second.updates.empty());
}

TEST_F(GameCoreTest, RingsOverTheirLimitAreEmptied)
{
    ModuleLog& log = logs[0];
    // Loaded disabled, so no update drains the ring and it can grow past the limit.
    TestModule* module = Add(1002, log, FALSE);
    module->m_dwQueueLimit = 4;
    for (int i = 0; i < 5; ++i)
        core.PostMessage(1002, 1016, i, 0);
    core.RunFrame();
    EXPECT_EQ(module->GetRing().Size(), 5u); // the check comes before the pull
    core.PostMessage(1002, 1017, 9, 0);
    // The ring now holds 5, over the limit of 4, so it is emptied first and then takes the one new
    // message.
    core.RunFrame();
    ASSERT_EQ(module->GetRing().Size(), 1u);
    EXPECT_EQ(module->GetRing().At(0).p1, 9u);
}

TEST_F(GameCoreTest, PropertiesAndDefaults)
{
    EXPECT_EQ(core.GetIntProperty(5), -1);
    EXPECT_EQ(core.GetStringProperty(22), nullptr);
    // Before this call an unset number reads as -1 and an unset string as null. Afterwards the
    // defaults are in place, but id 12 has none and still gives -1.
    core.Initialize(HWND{});
    const struct {
        int32_t id;
        int32_t value;
    } ints[] = {{3, 22}, {5, 14}, {8, 0xffffff}, {9, 32768}, {11, 0xff0080}, {16, 0}, {17, 19840388}, {12, -1}};
    for (const auto& c : ints)
        EXPECT_EQ(core.GetIntProperty(c.id), c.value) << c.id;
    EXPECT_STREQ(core.GetStringProperty(22), "ScrollBar_VertBack");
    EXPECT_STREQ(core.GetStringProperty(31), "ScrollBar_HorzRightBtn");
    core.SetIntProperty(50007, 3);
    core.SetStringProperty(22, "Other");
    EXPECT_EQ(core.GetIntProperty(50007), 3);
    EXPECT_STREQ(core.GetStringProperty(22), "Other");

    const std::string runLog = folder.Read("GameRun.log");
    EXPECT_NE(runLog.find("GameCore Start"), std::string::npos);
    EXPECT_NE(runLog.find("LumivaneVesion:1.000000"), std::string::npos);
    EXPECT_NE(runLog.find("LumivaneLastBulid:<Jul 11 2016>,<12:58:52>"), std::string::npos);
}

TEST_F(GameCoreTest, DestroyingTheCoreUnloadsEveryModule)
{
    // Declared outside the block because the modules write their unload and destruction here while
    // the core goes away.
    ModuleLog a, b;
    {
        GameCore local{&clock};
        local.LoadModule(std::make_unique<TestModule>(1001, a), TRUE, TRUE);
        local.LoadModule(std::make_unique<TestModule>(1002, b), TRUE, FALSE);
        // Leaves a message queued for a module that doesn't exist, so the core is destroyed with
        // its queue not empty.
        local.PostMessage(1003, 1033, 0, 0);
    }
    EXPECT_EQ(a.unloads + b.unloads, 2);
    EXPECT_EQ(a.destroyed + b.destroyed, 2);
}

TEST(GameCoreClock, FollowsThePlatformTickClockByDefault)
{
    SteppedClock ticks(5000);
    ModuleLog log;
    GameCore core;
    ASSERT_EQ(core.LoadModule(std::make_unique<TestModule>(1002, log), TRUE, FALSE), LUMIVANE_RETURN_OK);
    // The core counts from its own creation, so it reads 0 although the tick clock stands at 5000.
    EXPECT_EQ(core.Now(), 0u);
    ticks.Advance(10);
    core.RunFrame();
    EXPECT_TRUE(log.updates.empty());
    ticks.Advance(1);
    core.RunFrame();
    EXPECT_EQ(log.updates.size(), 1u);
    EXPECT_EQ(core.Now(), 11u);
    core.UnloadAllModules();
}
