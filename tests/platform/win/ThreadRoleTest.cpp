// Thread roles: a scope gives its thread a role and gives the one before back, a check passes
// on its own role's thread and on a thread without one, and ends the process, naming the entry
// and both roles, on a thread of another role. The check is compiled in the Debug and
// sanitizer trees only.

#include <gtest/gtest.h>

#include <thread>

#include "platform/win/ThreadRole.h"

TEST(ThreadRole, AScopeGivesItsRoleAndTheOneBeforeBack)
{
    EXPECT_EQ(GetThreadRole(), ThreadRole::None);
    {
        const ThreadRoleScope display(ThreadRole::Display);
        EXPECT_EQ(GetThreadRole(), ThreadRole::Display);
        {
            const ThreadRoleScope ui(ThreadRole::Ui);
            EXPECT_EQ(GetThreadRole(), ThreadRole::Ui);
        }
        EXPECT_EQ(GetThreadRole(), ThreadRole::Display);
        std::thread([] { EXPECT_EQ(GetThreadRole(), ThreadRole::None) << "a role is the thread's own"; }).join();
    }
    EXPECT_EQ(GetThreadRole(), ThreadRole::None);
}

TEST(ThreadRole, ACheckPassesOnItsRoleAndWithoutOneAndEndsOnAnother)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the checks compile to nothing in Release";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CHECK_THREAD_ROLE(Ui); // a thread without a role
    {
        const ThreadRoleScope ui(ThreadRole::Ui);
        CHECK_THREAD_ROLE(Ui);
    }
    EXPECT_DEATH(
        {
            const ThreadRoleScope io(ThreadRole::SocketIo);
            CheckThreadRole(ThreadRole::Ui, "Entry");
        },
        "Entry is for the UI thread, called on the socket I/O thread");
#endif
}
