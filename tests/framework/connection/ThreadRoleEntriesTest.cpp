// The entries meant for the UI thread stop a caller of another role: the request path and the
// notification sink, called from the communication thread's role.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "framework/connection/GameConnection.h"
#include "framework/notify/GameNotify.h"
#include "platform/win/ThreadRole.h"

TEST(ThreadRoleEntries, TheRequestPathAndTheSinkRefuseAnotherRolesThread)
{
#ifdef NDEBUG
    GTEST_SKIP() << "the checks compile to nothing in Release";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            std::thread([] {
                const ThreadRoleScope comm(ThreadRole::Communication);
                CGameConnection connection(nullptr, 0, 0, 0);
                std::string error;
                DWORD nLength = 0, dwCode = 0;
                BYTE* pReply = nullptr;
                static_cast<void>(connection.ProcessRequest(error, 201999, &nLength, nullptr, &dwCode, &pReply, 0));
            }).join();
        },
        "ProcessRequest is for the UI thread, called on the communication thread");
    EXPECT_DEATH(
        {
            std::thread([] {
                const ThreadRoleScope comm(ThreadRole::Communication);
                CGameNotify notify;
                notify.DispatchNotify(0, nullptr, 0);
            }).join();
        },
        "DispatchNotify is for the UI thread, called on the communication thread");
#endif
}
