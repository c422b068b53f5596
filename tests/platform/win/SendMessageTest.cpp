/*
 * Tests sending window messages within a thread and between threads. A WindowThread owns a window
 * whose messages go to the given handler on that thread, while the test thread sends or posts to
 * it and checks the answers. The cases cover the order against posted messages, sends nested in
 * both directions, time-outs, and a receiver that ends without answering. Values shared between
 * threads are atomics, or are handed over by an event, a message or the end of a thread. Waits go
 * through the qrwtest helpers, which return an empty string on success.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "WinTestSupport.h"
#include "tests/support/BoundedWait.h"
#include "tests/support/PlatformWaits.h"

using wintest::Handler;
using wintest::WindowThread;

namespace {

// WM_APP starts the range Windows leaves to applications, so these numbers do not clash with
// system messages that reach the same handlers.
constexpr UINT kAsk = WM_APP + 1;
constexpr UINT kAskBack = WM_APP + 2;
constexpr UINT kPosted = WM_APP + 3;

} // namespace

TEST(SendMessage, SameThreadCallsTheProcedureDirectly)
{
    int calls = 0;
    Handler h = [&](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
        if (msg != kAsk)
            return 0;
        ++calls;
        return static_cast<LRESULT>(w * 2);
    };
    // The window is given the address of h, so h has to live until DestroyWindow.
    HWND hwnd = wintest::CreateHandlerWindow("SendSame", &h);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(SendMessageA(hwnd, kAsk, 21, 0), 42);
    EXPECT_EQ(calls, 1);
    DestroyWindow(hwnd);
}

TEST(SendMessage, OtherThreadHandlesItOnItsOwnThreadAndAnswers)
{
    std::atomic<DWORD> handledOn{0};
    WindowThread t([&](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg != kAsk)
            return 0;
        handledOn = GetCurrentThreadId();
        return static_cast<LRESULT>(w + static_cast<WPARAM>(l));
    });
    // The answer 40 + 2 is computed on the other thread, while this one blocks until it is there.
    EXPECT_EQ(SendMessageA(t.Window(), kAsk, 40, 2), 42);
    EXPECT_EQ(handledOn.load(), t.ThreadId());
    EXPECT_EQ(GetWindowThreadProcessId(t.Window(), nullptr), t.ThreadId());
}

// A message sent while a posted one waits is handled first, even by a PeekMessage
// whose filter takes none of the posted ones.
TEST(SendMessage, SentMessagesGoBeforePostedOnes)
{
    std::vector<UINT> order; // written on t's thread, read after it ended
    std::atomic<size_t> entries{0};
    std::atomic<HWND> senderWindow{nullptr};
    WindowThread t([&](HWND self, UINT msg, WPARAM, LPARAM) -> LRESULT {
        // Runs on t's thread and sets up the race in a fixed order: kPosted is already in t's own
        // queue before the sender is told to send kAsk. The procedure then stays here and only
        // peeks, with a filter that matches neither message, so kAsk can be handled only from
        // inside PeekMessageA.
        if (msg == kPosted + 1) {
            PostMessageA(self, kPosted, 0, 0);
            PostMessageA(senderWindow.load(), kAskBack, 0, 0);
            MSG m;
            EXPECT_EQ(qrwtest::WaitFor("the sent message, handled inside a peek for none of the posted ones",
                                       [&] {
                                           PeekMessageA(&m, nullptr, kPosted + 9, kPosted + 9, PM_NOREMOVE);
                                           return !order.empty();
                                       }),
                      "");
        }
        if (msg == kAsk || msg == kPosted) {
            order.push_back(msg);
            // Raised after the push, so a count of 2 means both entries are in the vector.
            entries++;
        }
        return 0;
    });
    WindowThread sender([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == kAskBack)
            SendMessageA(t.Window(), kAsk, 0, 0);
        return 0;
    });
    // Must be set before the message that starts the test, because t's procedure posts to this
    // window.
    senderWindow = sender.Window();
    PostMessageA(t.Window(), kPosted + 1, 0, 0);
    EXPECT_EQ(qrwtest::WaitFor("both messages handled", [&] { return entries == 2; },
                               {.seen = [&] { return std::to_string(entries) + " handled"; }}),
              "");
    // The order vector has no lock; ending its thread first is what makes reading it here correct.
    t.Stop();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], kAsk);
    EXPECT_EQ(order[1], kPosted);
}

// A sends to B; B's procedure sends back to A while A waits: A handles it inside its wait.
TEST(SendMessage, NestedSendBackIsHandledWhileWaiting)
{
    // Filled in after b's thread has started. That works because b's handler reads it only for
    // kAsk, which is sent once the window exists.
    HWND a = nullptr;
    WindowThread b([&](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
        if (msg != kAsk)
            return 0;
        return SendMessageA(a, kAskBack, w + 1, 0) + 100;
    });
    std::atomic<DWORD> backOn{0};
    Handler ha = [&](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
        if (msg != kAskBack)
            return 0;
        backOn = GetCurrentThreadId();
        return static_cast<LRESULT>(w * 10);
    };
    a = wintest::CreateHandlerWindow("SendNested", &ha);
    // The 1 goes to b, which sends 2 back; the handler here returns 20, and b adds 100 to make
    // 120.
    EXPECT_EQ(SendMessageA(b.Window(), kAsk, 1, 0), 120);
    EXPECT_EQ(backOn.load(), GetCurrentThreadId());
    DestroyWindow(a);
}

// Two threads send to each other at the same time, many times: neither deadlocks.
TEST(SendMessage, TwoThreadsSendingToEachOtherDoNotDeadlock)
{
    constexpr int kRounds = 300;
    std::atomic<HWND> windows[2] = {nullptr, nullptr};
    std::atomic<int> answered[2] = {0, 0};
    // Builds the handler for one side. self is captured by value because it is a parameter that is
    // gone once make returns; the arrays outlive both threads and are captured by reference.
    auto make = [&](int self) {
        return [&, self](HWND, UINT msg, WPARAM w, LPARAM) -> LRESULT {
            if (msg == kAsk)
                return static_cast<LRESULT>(w + 1);
            if (msg == kPosted) { // start sending to the other side
                for (int i = 0; i < kRounds; ++i) {
                    // While this call waits, the same thread must also answer the other side's
                    // kAsk through the branch above; if it did not, both threads would wait for
                    // ever.
                    if (SendMessageA(windows[1 - self].load(), kAsk, i, 0) == i + 1)
                        answered[self]++;
                }
            }
            return 0;
        };
    };
    WindowThread t0(make(0));
    WindowThread t1(make(1));
    // Both handles are stored before either thread is told to start, since each loop sends to the
    // other's window.
    windows[0] = t0.Window();
    windows[1] = t1.Window();
    PostMessageA(t0.Window(), kPosted, 0, 0);
    PostMessageA(t1.Window(), kPosted, 0, 0);
    EXPECT_EQ(qrwtest::WaitFor("both threads' answers", [&] { return answered[0] + answered[1] == 2 * kRounds; },
                               {.ms = 20000,
                                .seen =
                                    [&] {
                                        return std::to_string(answered[0]) + " and " + std::to_string(answered[1]) +
                                               " of " + std::to_string(kRounds);
                                    }}),
              "");
    EXPECT_EQ(answered[0].load(), kRounds);
    EXPECT_EQ(answered[1].load(), kRounds);
}

TEST(SendMessage, TimeoutWithdrawsAMessageNotStarted)
{
    // Time stands still unless the test advances it, so the 5000 ms limit can be checked to the
    // millisecond without a real wait.
    SteppedClock clock(1000);
    HANDLE busy = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<int> asked{0};
    WindowThread t([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        // Keeps t inside its procedure, where it cannot take the kAsk that arrives meanwhile.
        if (msg == kPosted) {
            SetEvent(busy);
            WaitForSingleObject(release, INFINITE); // hung until the test lets go
        }
        if (msg == kAsk)
            asked++;
        return 7;
    });
    PostMessageA(t.Window(), kPosted, 0, 0);
    ASSERT_EQ(qrwtest::WaitForSignal(busy, "the receiver busy"), "");

    // -1 stands for no return yet. The handler of t would answer 7 and SendMessageTimeoutA returns
    // 0 on a time-out, so the states cannot be confused.
    std::atomic<LRESULT> result{-1};
    std::atomic<DWORD_PTR> answer{0};
    WindowThread sender([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == kAskBack) {
            DWORD_PTR r = 0;
            result = SendMessageTimeoutA(t.Window(), kAsk, 0, 0, SMTO_NORMAL, 5000, &r);
            answer = r;
        }
        return 0;
    });
    PostMessageA(sender.Window(), kAskBack, 0, 0);
    EXPECT_EQ(qrwtest::WaitUntilParked(clock, 1), ""); // the sender took its deadline
    EXPECT_EQ(result.load(), -1);                      // still waiting: the clock has not moved
    // One millisecond short of the limit the sender must go on waiting; the last one below makes
    // 5000 and ends it.
    clock.Advance(4999);
    EXPECT_EQ(qrwtest::WaitUntilParked(clock, 2), ""); // woke, saw the time, and waits on
    EXPECT_EQ(result.load(), -1);
    clock.Advance(1);
    EXPECT_EQ(qrwtest::WaitFor("the sender's time-out", [&] { return result.load() != -1; }), "");
    EXPECT_EQ(result.load(), 0);
    // From here t could take a message still in its queue, so asked is read only after the thread
    // has run on and stopped.
    SetEvent(release);
    t.Stop();
    EXPECT_EQ(asked.load(), 0); // withdrawn, never handled
    CloseHandle(busy);
    CloseHandle(release);
}

TEST(SendMessage, TimeoutVariantReportsTheResult)
{
    WindowThread t([](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT { return msg == kAsk ? 55 : 0; });
    DWORD_PTR r = 0;
    // The return value only tells success; the handler's answer arrives through r.
    EXPECT_NE(SendMessageTimeoutA(t.Window(), kAsk, 0, 0, SMTO_NORMAL, 5000, &r), 0);
    EXPECT_EQ(r, 55u);
}

namespace {

// Shared between the test and the receiver thread: hwnd may be read once ready is signalled.
struct Receiver {
    HANDLE ready;
    HWND hwnd;
};

// Makes a window, waits until a message arrives for it, and ends without handling it.
DWORD WINAPI EndWithMessagePending(LPVOID p)
{
    auto* r = static_cast<Receiver*>(p);
    // Static because the window is still there when this function returns, so its handler must not
    // be a local that goes away first.
    static Handler ignore;
    r->hwnd = wintest::CreateHandlerWindow("SendEnding", &ignore);
    SetEvent(r->ready);
    // With no handles to wait for, the arrival of a sent message gives WAIT_OBJECT_0 + 0. That
    // becomes the thread's exit code, and the message itself stays unanswered.
    return MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_SENDMESSAGE);
}

} // namespace

TEST(SendMessage, SenderIsReleasedWhenTheReceiverEnds)
{
    Receiver r{CreateEventA(nullptr, TRUE, FALSE, nullptr), nullptr};
    HANDLE thread = CreateThread(nullptr, 0, EndWithMessagePending, &r, 0, nullptr);
    ASSERT_EQ(qrwtest::WaitForSignal(r.ready, "the receiver's window"), "");
    // Blocks until the receiver thread ends, then returns 0 as there is no answer; without that
    // release the test would hang here.
    EXPECT_EQ(SendMessageA(r.hwnd, kAsk, 0, 0), 0);
    ASSERT_EQ(qrwtest::WaitForSignal(thread, "the receiver's end"), "");
    DWORD code = 0;
    GetExitCodeThread(thread, &code);
    EXPECT_EQ(code, WAIT_OBJECT_0); // it saw the message arrive
    EXPECT_FALSE(IsWindow(r.hwnd)); // windows die with their thread
    // With the window gone, a send returns 0 without waiting and a post reports failure.
    EXPECT_EQ(SendMessageA(r.hwnd, kAsk, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(r.hwnd, kAsk, 0, 0));
    CloseHandle(thread);
    CloseHandle(r.ready);
}
