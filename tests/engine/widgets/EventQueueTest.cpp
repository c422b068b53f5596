// The event serialiser: one event in flight, order across the record blocks, data copies
// and the idle state.

#include "engine/objects/EventQueue.h"
#include "tests/engine/widgets/WidgetScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Posts numbered events into an EventQueue, runs frames so that they arrive, and calls Next to let
// the following one go. QueueOwner records what arrives, and Queue pairs it with the queue under
// test in one scene. Each id is kWork plus a number, so the order of arrival can be read from the
// ids. An event that has been sent still holds back the others until Next is called, whether or
// not it has arrived.
constexpr DWORD kWork = 80001600;

// Takes the data copies it is handed, as the receiver of a queued event must.
class QueueOwner : public UIObject {
public:
    DWORD OnEvent(const ObjectEvent& event) override
    {
        const auto* data = ParamPtr<const char>(event.param1);
        // The bytes are copied out before the delete[] below. The stored param1 is only good for
        // comparing with 0 afterwards, because the memory it points to is gone.
        received.push_back({event.dwEventId, data ? std::string(data, event.param2) : std::string(), event.param1});
        delete[] ParamPtr<BYTE>(event.param1);
        return 1;
    }
    struct Got {
        DWORD id;
        std::string data;
        EngineParam param1;
    };
    std::vector<Got> received;
};

struct Queue {
    explicit Queue(WidgetScene& s) : owner(s.Add(new QueueOwner)), queue(s.Add(new EventQueue)) {}
    // A text always goes with length 3, so it needs at least three bytes; null goes with length 0.
    DWORD Post(DWORD n, const char* data) { return queue->Post(owner->GetId(), kWork + n, data, data ? 3 : 0); }
    QueueOwner* owner;
    EventQueue* queue;
};

TEST(EventQueueTest, OneEventInFlightAtATime)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  Queue q(s);
                  EXPECT_EQ(q.queue->Next(), 0u); // idle and empty
                  EXPECT_EQ(q.queue->IsBusy(), 0u);
                  EXPECT_EQ(q.Post(1, "abc"), 1u);
                  EXPECT_EQ(q.Post(2, "def"), 1u);
                  EXPECT_EQ(q.Post(3, "ghi"), 1u);
                  // The first post left at once and is not counted, so only "def" and "ghi" wait.
                  EXPECT_EQ(q.queue->GetCount(), 2u);
                  s.Frames(30);
                  ASSERT_EQ(q.owner->received.size(), 1u);
                  EXPECT_EQ(q.owner->received[0].id, kWork + 1);
                  EXPECT_EQ(q.owner->received[0].data, "abc");
                  // Next returns 1 when it took a waiting event; the third call finds none,
                  // returns 0 and makes the queue idle.
                  EXPECT_EQ(q.queue->Next(), 1u);
                  s.Frames(30);
                  EXPECT_EQ(q.queue->Next(), 1u);
                  s.Frames(30);
                  EXPECT_EQ(q.queue->Next(), 0u);
                  EXPECT_EQ(q.queue->IsBusy(), 0u);
                  s.Frames(30);
                  ASSERT_EQ(q.owner->received.size(), 3u);
                  EXPECT_EQ(q.owner->received[1].data, "def");
                  EXPECT_EQ(q.owner->received[2].data, "ghi");
                  // Idle again: the next post goes out at once.
                  q.Post(4, nullptr);
                  s.Frames(30);
                  EXPECT_EQ(q.owner->received.size(), 4u);
              }));
}

TEST(EventQueueTest, LengthZeroCarriesNoDataAndSetBusyHoldsBack)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  Queue q(s);
                  // Busy without any event in flight: both posts below must wait for a Next.
                  q.queue->SetBusy();
                  const char text[] = "ignored";
                  q.queue->Post(q.owner->GetId(), kWork, text, 0);
                  // A negative length counts as no data, just like 0, so no copy reaches the
                  // owner.
                  q.queue->Post(q.owner->GetId(), kWork + 1, text, -5);
                  s.Frames(30);
                  EXPECT_TRUE(q.owner->received.empty());
                  q.queue->Next();
                  q.queue->Next();
                  s.Frames(30);
                  ASSERT_EQ(q.owner->received.size(), 2u);
                  EXPECT_EQ(q.owner->received[0].param1, 0u);
                  EXPECT_EQ(q.owner->received[1].param1, 0u);
              }));
}

TEST(EventQueueTest, KeepsItsOrderAcrossTheBlockBoundary)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  Queue q(s);
                  for (DWORD i = 0; i < 300; ++i)
                      q.Post(i, "xyz");
                  s.Frames(30);
                  // The first event is already out, so 299 calls return 1 and the next one returns
                  // 0 and ends the loop.
                  while (q.queue->Next())
                      s.Frames(15);
                  s.Frames(30);
                  ASSERT_EQ(q.owner->received.size(), 300u);
                  for (DWORD i = 0; i < 300; ++i)
                      EXPECT_EQ(q.owner->received[i].id, kWork + i);
              }));
}

TEST(EventQueueTest, DestroyingFreesTheWaitingCopiesAndPostsNothing)
{
    EXPECT_EQ(0, RunEngineUi([] {
                  WidgetScene s;
                  Queue q(s);
                  q.Post(1, "abc");
                  s.Frames(30);
                  // Event 1 has arrived, but without a Next the queue stays busy, so events 2 to 9
                  // leave eight copies waiting.
                  for (DWORD i = 2; i < 10; ++i)
                      q.Post(i, "abc");
                  s.h.Root()->DeleteObject(q.queue, FALSE); // the sanitizer sees any copy left behind
                  s.Frames(30);
                  EXPECT_EQ(q.owner->received.size(), 1u);
              }));
}

TEST(EventQueueTest, AnUnregisteredQueueFreesWhatItCannotPost)
{
    EventQueue queue; // never registered: nothing can go out
    EXPECT_EQ(queue.Post(5, kWork, "abc", 3), 1u);
    EXPECT_EQ(queue.Post(5, kWork, "abc", 3), 1u);
    // The first post found the queue idle and the second had to wait. This 1 therefore means that
    // a waiting event was taken, not that it was delivered.
    EXPECT_EQ(queue.Next(), 1u);
    EXPECT_EQ(queue.Next(), 0u);
}

} // namespace
