/*
 * Exercises the per-thread message queues through real threads: producers post by thread id, and
 * the receiving thread takes messages until WM_QUIT and leaves what it saw in a Collected owned by
 * the test. The test reads that record only after waiting for the thread to end, so it needs no
 * lock. The last two tests post to their own thread instead, and must drain its queue before they
 * finish.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/Windows.h"

namespace {

constexpr UINT kMsgValue = WM_APP + 1;
constexpr UINT kMsgDone = WM_APP + 2;

// Lives on the test's stack and is filled by the receiving thread, so it must outlast that thread.
struct Collected {
    std::vector<std::pair<WPARAM, LPARAM>> values; // (producer, sequence)
    int quitCode = -1;
    int messagesAfterQuit = 0;
};

// Takes thread messages until WM_QUIT.
DWORD WINAPI CollectUntilQuit(LPVOID p)
{
    auto* out = static_cast<Collected*>(p);
    MSG msg;
    BOOL r;
    // GetMessageA gives 0 for WM_QUIT and a negative value on failure, so the loop tests for
    // greater than 0; a plain truth test would spin on an error.
    while ((r = GetMessageA(&msg, nullptr, 0, 0)) > 0) {
        if (msg.message == kMsgValue)
            out->values.emplace_back(msg.wParam, msg.lParam);
    }
    // WM_QUIT carries the exit code in wParam, and msg still holds it after the loop.
    out->quitCode = static_cast<int>(msg.wParam);
    return r == 0 ? 0 : 1;
}

struct Producer {
    DWORD target;
    WPARAM id;
    int count;
};

// Posts 0 to count - 1 as lParam, so the receiver can check the order. A refused post ends the
// thread with code 1, which the test sees as its exit code.
DWORD WINAPI Produce(LPVOID p)
{
    auto* prod = static_cast<Producer*>(p);
    for (int i = 0; i < prod->count; ++i) {
        if (!PostThreadMessageA(prod->target, kMsgValue, prod->id, i))
            return 1;
    }
    return 0;
}

DWORD WINAPI QuitAfterDone(LPVOID p)
{
    auto* out = static_cast<Collected*>(p);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // The five values are still queued behind the done message at this point. The quit must
        // not overtake them, so the loop goes on to collect all five before it sees code 7.
        if (msg.message == kMsgDone)
            PostQuitMessage(7);
        else if (msg.message == kMsgValue)
            out->values.emplace_back(msg.wParam, msg.lParam);
    }
    out->quitCode = static_cast<int>(msg.wParam);
    // Nothing is left once WM_QUIT came out: it comes after every earlier post.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        out->messagesAfterQuit++;
    return 0;
}

} // namespace

TEST(MessageQueue, PostRightAfterCreateNeverFails)
{
    // Repeated because it is a race: the post may arrive before the new thread has made its first
    // message call, and must still be kept.
    for (int round = 0; round < 20; ++round) {
        Collected got;
        DWORD id = 0;
        HANDLE h = CreateThread(nullptr, 0, CollectUntilQuit, &got, 0, &id);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(PostThreadMessageA(id, kMsgValue, 1, round));
        ASSERT_TRUE(PostThreadMessageA(id, WM_QUIT, 0, 0));
        ASSERT_EQ(WaitForSingleObject(h, 5000), WAIT_OBJECT_0) << "the thread's end";
        ASSERT_EQ(got.values.size(), 1u);
        CloseHandle(h);
    }
}

TEST(MessageQueue, EachSendersOrderIsKeptAcrossThreads)
{
    Collected got;
    DWORD consumer = 0;
    HANDLE hc = CreateThread(nullptr, 0, CollectUntilQuit, &got, 0, &consumer);
    ASSERT_NE(hc, nullptr);
    constexpr int kProducers = 4, kCount = 2000;
    std::vector<Producer> producers;
    // The list is filled completely before any thread starts, because each thread gets a pointer
    // to its element and a later push_back could move the elements.
    for (int i = 0; i < kProducers; ++i)
        producers.push_back(Producer{consumer, static_cast<WPARAM>(i), kCount});
    std::vector<HANDLE> hs;
    for (auto& p : producers)
        hs.push_back(CreateThread(nullptr, 0, Produce, &p, 0, nullptr));
    ASSERT_EQ(WaitForMultipleObjects(kProducers, hs.data(), TRUE, 20000), WAIT_OBJECT_0) << "the producers' end";
    for (HANDLE h : hs) {
        DWORD code = 99;
        EXPECT_TRUE(GetExitCodeThread(h, &code));
        EXPECT_EQ(code, 0u);
        CloseHandle(h);
    }
    // Sent only after all producers have ended, so the quit stands behind all 8000 values.
    PostThreadMessageA(consumer, WM_QUIT, 0, 0);
    ASSERT_EQ(WaitForSingleObject(hc, 20000), WAIT_OBJECT_0) << "the consumer's end";
    CloseHandle(hc);
    ASSERT_EQ(got.values.size(), static_cast<size_t>(kProducers * kCount));
    // Values from different producers may interleave freely. Each producer's id indexes its next
    // expected number, so 0, 1, 2 must come in turn per producer, with no gap or repeat.
    std::vector<LPARAM> next(kProducers, 0);
    for (auto [producer, seq] : got.values)
        ASSERT_EQ(seq, next[producer]++) << "producer " << producer;
}

TEST(MessageQueue, QuitComesAfterEarlierPostsWithItsCode)
{
    Collected got;
    DWORD id = 0;
    // Starting suspended makes the order certain: all six messages are in the queue before the
    // thread takes its first.
    HANDLE h = CreateThread(nullptr, 0, QuitAfterDone, &got, CREATE_SUSPENDED, &id);
    ASSERT_NE(h, nullptr);
    // Queued before the thread runs: the done message first, then more values.
    ASSERT_TRUE(PostThreadMessageA(id, kMsgDone, 0, 0));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(PostThreadMessageA(id, kMsgValue, 0, i));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    // ResumeThread returns the suspend count from before the call, so 1 means the thread now runs.
    EXPECT_EQ(ResumeThread(h), 1u);
    ASSERT_EQ(WaitForSingleObject(h, 5000), WAIT_OBJECT_0) << "the thread's end at its quit";
    CloseHandle(h);
    EXPECT_EQ(got.values.size(), 5u); // posted before the quit was asked for
    EXPECT_EQ(got.quitCode, 7);
    EXPECT_EQ(got.messagesAfterQuit, 0);
}

TEST(MessageQueue, PostToEndedThreadFailsAndLeavesRecordToSender)
{
    Collected got;
    DWORD id = 0;
    HANDLE h = CreateThread(nullptr, 0, CollectUntilQuit, &got, 0, &id);
    PostThreadMessageA(id, WM_QUIT, 0, 0);
    ASSERT_EQ(WaitForSingleObject(h, 5000), WAIT_OBJECT_0) << "the thread's end";
    CloseHandle(h);
    // Ownership of a pointer in lParam passes to the receiver only if the post succeeds.
    int* record = new int(5);
    BOOL posted = PostThreadMessageA(id, kMsgValue, 0, reinterpret_cast<LPARAM>(record));
    EXPECT_FALSE(posted);
    if (!posted)
        delete record; // the sender frees what a failed post carried
    EXPECT_FALSE(PostThreadMessageA(0, kMsgValue, 0, 0));
}

TEST(MessageQueue, FullQueueRefusesPosts)
{
    DWORD self = GetCurrentThreadId();
    int accepted = 0;
    // The post comes before the bound in the condition, so a refused post ends the loop uncounted.
    // The bound of 20000 only stops the test from running on if nothing is ever refused.
    while (PostThreadMessageA(self, kMsgValue, 0, accepted) && accepted < 20000)
        ++accepted;
    EXPECT_EQ(accepted, 10000);
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
    MSG msg;
    int taken = 0;
    // Emptying the queue also keeps these messages out of the next test, which may run on the same
    // thread.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        ++taken;
    EXPECT_EQ(taken, accepted);
}

TEST(MessageQueue, PeekFiltersAndNoRemove)
{
    DWORD self = GetCurrentThreadId();
    PostThreadMessageA(self, WM_APP + 10, 1, 0);
    PostThreadMessageA(self, WM_APP + 20, 2, 0);
    MSG msg;
    // The filter passes over the older WM_APP + 10 and finds the second message. PM_NOREMOVE
    // leaves it there, so the same filter can still take it on the next line.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_APP + 20, WM_APP + 20, PM_NOREMOVE));
    EXPECT_EQ(msg.wParam, 2u);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_APP + 20, WM_APP + 20, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_APP + 20, WM_APP + 20, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_APP + 10);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}
