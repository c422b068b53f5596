/*
 * Checks how events travel between engine objects: sent at once, posted for a later frame, bound
 * to input events, broadcast to children or handed over by the input module. The fixture loads a
 * small input module into the core, and the recording objects of a test append what they receive
 * to one shared log. A test sends or posts events, lets Step run the queues where delivery is
 * deferred, and then compares the log. Events name their target by id, so a queued event can
 * outlast the object it was meant for.
 */
#include "engine/modules/input/InputState.h"
#include "engine/objects/EngineEvents.h"
#include "tests/engine/objects/ObjectTestScene.h"

#include <algorithm>
#include <set>

namespace {

// Stands in for the input module: hands out state copies, vouches for them and records
// the records the object module hands back.
class FakeInput : public EngineModule, public InputStateSource {
public:
    int Load() override { return 1; }
    void Unload() override {}
    // Messages from other modules wait in a queue until this drain, so a record handed back shows
    // up in released only after this module's next update.
    void Update() override { DrainMessages(); }
    DWORD GetId() override { return MODULE_ID_INPUT; }
    const char* GetName() override { return "FakeInput"; }
    // Notes the pointer and frees nothing, which lets a test pass records that live on its own
    // stack.
    int OnMessage(DWORD message, EngineParam p1, EngineParam) override
    {
        if (message == INPUT_MSG_RELEASE_RECORD)
            released.push_back(ParamPtr<ObjectEvent>(p1));
        return 1;
    }
    // Compares the word with the addresses of the states held here and does not dereference it, so
    // a plain number such as 12345 just finds nothing and gives null.
    const InputState* FindStateCopy(EngineParam word) const override
    {
        for (const auto& state : states)
            if (ParamOf(state.get()) == word)
                return state.get();
        return nullptr;
    }
    // The returned pointer stays good while further states are added: the vector may move its
    // unique_ptrs, but not the states they point to.
    InputState* NewState(LONG dx, LONG dy)
    {
        states.push_back(std::make_unique<InputState>());
        states.back()->dx = dx;
        states.back()->dy = dy;
        return states.back().get();
    }

    std::vector<std::unique_ptr<InputState>> states;
    std::vector<ObjectEvent*> released;
};

class EventBindingTest : public ObjectTestScene {
protected:
    // The base set-up has to come first, as the core is used right after it. The module is moved
    // into the core, so the test gets its pointer back by id; the cast holds because this fixture
    // loaded a FakeInput under that id.
    void SetUp() override
    {
        ObjectTestScene::SetUp();
        ASSERT_EQ(core.LoadModule(std::make_unique<FakeInput>(), TRUE, FALSE), LUMIVANE_RETURN_OK);
        input = static_cast<FakeInput*>(core.FindModule(MODULE_ID_INPUT));
    }

    // The object goes to the object module under root, and the tests do not delete the pointer
    // themselves. All recorders share the place 20, 20, which the drag test takes as its starting
    // point.
    RecordingObject* MakeRecorder()
    {
        auto* object = new RecordingObject(&log);
        objects->AddObject(object, root);
        object->SetSize(10, 10);
        object->MoveTo(20, 20);
        return object;
    }

    std::vector<DWORD> EventIds() const
    {
        std::vector<DWORD> ids;
        for (const EventRecord& r : log)
            ids.push_back(r.eventId);
        return ids;
    }

    // Recorders get the address of this vector, so the index of a record is the order of delivery
    // across all objects of the test.
    std::vector<EventRecord> log;
    FakeInput* input = nullptr;
};

TEST_F(EventBindingTest, SentEventsNestPostedOnesWaitForTheNextFrameInOrder)
{
    RecordingObject* a = MakeRecorder();
    RecordingObject* b = MakeRecorder();
    RecordingObject* c = MakeRecorder();
    // Makes b answer 7 where a plain recorder answers 1, so the check in a's handler shows that
    // SendEvent returns the target's own result.
    b->m_dwExtraResult = 6;
    a->m_onEvent = [&](const ObjectEvent& event) {
        if (event.dwEventId != 100)
            return;
        a->PostEvent(ObjectEvent{c->GetId(), 201, 0, 0});
        EXPECT_EQ(a->SendEvent(ObjectEvent{b->GetId(), 102, 0, 0}), 7u);
        root->Wait(0, nullptr);
        const ObjectEvent end{c->GetId(), 203, 0, 0};
        // Event 203 is expected twice, first with actionEnd false and then with it true. The local
        // end is gone once the handler returns, yet its event arrives in the later Step, so the
        // queue cannot lean on this pointer.
        root->Wait(0, &end);
        a->PostEvent(ObjectEvent{c->GetId(), 202, 0, 0});
    };
    EXPECT_EQ(root->SendEvent(ObjectEvent{a->GetId(), 100, 0, 0}), 1u);
    // 100 stands before 102: a recorder logs an event before it runs m_onEvent, and the nested
    // send is finished when the outer one returns. The posted 201 and 202 are still waiting.
    EXPECT_EQ(EventIds(), (std::vector<DWORD>{100, 102}));
    Step();
    // Queued events in posting order, then the timed actions of the same update.
    EXPECT_EQ(EventIds(), (std::vector<DWORD>{100, 102, 201, 202, 203, 203}));
    EXPECT_FALSE(log[4].actionEnd);
    EXPECT_TRUE(log[5].actionEnd);
}

TEST_F(EventBindingTest, NothingIsDeliveredWithoutTargetOrEvent)
{
    RecordingObject* a = MakeRecorder();
    EXPECT_EQ(root->SendEvent(ObjectEvent{a->GetId(), 0, 0, 0}), 0u);
    EXPECT_EQ(root->SendEvent(ObjectEvent{0, 5, 0, 0}), 0u);
    EXPECT_EQ(root->SendEvent(ObjectEvent{9999, 5, 0, 0}), 0u);
    EXPECT_EQ(root->PostEvent(ObjectEvent{a->GetId(), 0, 0, 0}), 0u);
    // Posting to the unknown id 9999 is accepted, unlike sending to it, and the event is dropped
    // during Step. An event id of 0 is refused by both calls.
    EXPECT_EQ(root->PostEvent(ObjectEvent{9999, 5, 0, 0}), 1u);
    Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventBindingTest, PostedEventOfADeletedTargetIsDropped)
{
    RecordingObject* a = MakeRecorder();
    EXPECT_EQ(root->PostEvent(ObjectEvent{a->GetId(), 5, 0, 0}), 1u);
    // The queue knows the target only by its id, so delivery finds no object and drops the event.
    // The pointer a must not be used from here on.
    root->DeleteObject(a, FALSE);
    Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventBindingTest, TextEventsGoToTheirReceiverOrAreFreedWhenItIsGone)
{
    RecordingObject* a = MakeRecorder();
    RecordingObject* b = MakeRecorder();
    // Seven characters and the terminator fill the eight bytes exactly. The block comes from
    // new[], so it has to be freed with delete[].
    char* kept = new char[8]{"http:/a"};
    char* orphaned = new char[8]{"http:/b"};
    EXPECT_EQ(objects->PostTextEvent(ObjectEvent{a->GetId(), 80000007, ParamOf(kept), 0}), 1u);
    EXPECT_EQ(objects->PostTextEvent(ObjectEvent{b->GetId(), 80000007, ParamOf(orphaned), 0}), 1u);
    const DWORD aId = a->GetId();
    // Deleted between posting and delivery, so the second text has no receiver by the time its
    // event is taken from the queue.
    root->DeleteObject(b, FALSE);
    Step();
    // The receiver owns its text; the one whose target is gone is the module's to free
    // (LeakSanitizer reports it otherwise).
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].objectId, aId);
    // The very pointer arrives, not a copy of the text, so the delete below frees the block once.
    EXPECT_EQ(ParamPtr<char>(log[0].param1), kept);
    delete[] kept;
}

TEST_F(EventBindingTest, BindingsAreKeptInOrderWithoutDuplicates)
{
    RecordingObject* a = MakeRecorder();
    EXPECT_FALSE(a->IsInputEnabled());
    a->BindEvent(EVENT_LCLICK, 7, 70, 1, 2);
    a->BindEvent(EVENT_LCLICK, 8, 80, 0, 0);
    a->BindEvent(EVENT_LCLICK, 7, 70, 5, 5); // same event, target and message: ignored
    a->BindEvent(EVENT_RCLICK, 7, 71, 0, 0);
    a->BindEvent(EVENT_LCLICK, 9, 90, 0, 0);
    EXPECT_TRUE(a->IsInputEnabled());
    std::vector<DWORD> targets;
    DWORD cursor = 0;
    // The cursor counts all bindings, not just the matching ones. Four are stored, since the
    // duplicate was ignored; the walk passes over the right click at index 2 and ends with the
    // cursor at 4.
    while (const ObjectEvent* words = a->FindEventBindingAt(EVENT_LCLICK, &cursor))
        targets.push_back(words->dwTargetId);
    EXPECT_EQ(targets, (std::vector<DWORD>{7, 8, 9}));
    EXPECT_EQ(cursor, 4u);
    // Still 1 from the first call: the ignored duplicate did not overwrite the parameters with 5.
    EXPECT_EQ(a->FindEventBinding(EVENT_LCLICK)->param1, 1u);
    // Names only the event, so the left-click bindings to 7, 8 and 9 go together while the
    // right-click one stays.
    a->UnbindEvent(EVENT_LCLICK);
    EXPECT_EQ(a->FindEventBinding(EVENT_LCLICK), nullptr);
    EXPECT_NE(a->FindEventBinding(EVENT_RCLICK), nullptr);
    EXPECT_TRUE(a->IsInputEnabled()); // stays on after the binding is gone

    RecordingObject* b = MakeRecorder();
    b->BindEvent(EVENT_CONTROL_ENABLED, 7, 70, 0, 0); // not an input event: input stays off
    EXPECT_FALSE(b->IsInputEnabled());
}

TEST_F(EventBindingTest, ChildrenLinkedForBindingsGetCopies)
{
    RecordingObject* owner = MakeRecorder();
    RecordingObject* child = MakeRecorder();
    RecordingObject* other = MakeRecorder();
    owner->AddChild(child, LINK_BINDINGS);
    owner->AddChild(other, LINK_POSITION);
    owner->BindEvent(EVENT_LCLICK, owner->GetId(), 500, 0, 0);
    ASSERT_NE(child->FindEventBinding(EVENT_LCLICK), nullptr);
    EXPECT_EQ(child->FindEventBinding(EVENT_LCLICK)->dwEventId, 500u);
    EXPECT_TRUE(child->IsInputEnabled());
    EXPECT_EQ(other->FindEventBinding(EVENT_LCLICK), nullptr);
    // The child holds a binding of its own by now, so unbinding at the owner does not reach it.
    owner->UnbindEvent(EVENT_LCLICK);
    EXPECT_NE(child->FindEventBinding(EVENT_LCLICK), nullptr);
}

TEST_F(EventBindingTest, InputRecordsAreDeliveredAndHandedBack)
{
    RecordingObject* a = MakeRecorder();
    InputState* state = input->NewState(0, 0);
    ObjectEvent bound{a->GetId(), EVENT_LCLICK, 0, ParamOf(state)};
    ObjectEvent routed{a->GetId(), 4711, 5, 9};
    // Only the address of the record is queued. Both records must therefore live until they have
    // been handed back, which is checked by comparing these same addresses.
    core.PostMessage(MODULE_ID_OBJECT, OBJECT_MSG_INPUT_EVENT, ParamOf(&bound), 0);
    core.PostMessage(MODULE_ID_OBJECT, OBJECT_MSG_INPUT_EVENT, ParamOf(&routed), 0);
    Step();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].param2, ParamOf(state));
    EXPECT_EQ(log[1].eventId, 4711u);
    EXPECT_EQ(log[1].param1, 5u);
    Step(101); // the input module drains its messages in its own update
    EXPECT_EQ(input->released, (std::vector<ObjectEvent*>{&bound, &routed}));
}

TEST_F(EventBindingTest, BroadcastReachesOnlyBroadcastChildren)
{
    RecordingObject* owner = MakeRecorder();
    RecordingObject* listening = MakeRecorder();
    RecordingObject* deaf = MakeRecorder();
    // Every flag of a part except the broadcast one, which shows that this flag alone decides who
    // hears a broadcast.
    owner->AddChild(deaf, LINK_PART & ~LINK_BROADCAST);
    owner->AddChild(listening, LINK_BROADCAST);
    owner->BroadcastEvent(ObjectEvent{owner->GetId(), 42, 0, 0});
    // One record in all: the owner gets nothing, although the event names it as target.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].objectId, listening->GetId());
}

TEST_F(EventBindingTest, DragsMoveOnlyWithTheInputModulesOwnState)
{
    RecordingObject* a = MakeRecorder();
    a->SetDraggable(TRUE);
    EXPECT_NE(a->FindEventBinding(EVENT_LBUTTON_DOWN), nullptr);
    ASSERT_NE(a->FindEventBinding(EVENT_LDRAG), nullptr);
    EXPECT_EQ(a->FindEventBinding(EVENT_LDRAG)->dwEventId, EVENT_DRAG_MOVE);
    // Has the right type and a believable content, but its address is not among the states the
    // input module holds.
    InputState foreign{};
    foreign.dx = 50;
    struct Case {
        EngineParam param2;
        double x, y;
    };
    // The cases run in order on one object and build on each other: 20, 20 moves by 3, -2 to 23,
    // 18, the three unknown words leave it there, and -3, 2 brings it back to 20, 20.
    const Case cases[] = {
        {ParamOf(input->NewState(3, -2)), 23, 18},
        {ParamOf(&foreign), 23, 18}, // looks like a state, but is nobody's copy
        {12345, 23, 18},             // a plain word
        {0, 23, 18},
        {ParamOf(input->NewState(-3, 2)), 20, 20},
    };
    for (const Case& c : cases) {
        root->SendEvent(ObjectEvent{a->GetId(), EVENT_DRAG_MOVE, 0, c.param2});
        EXPECT_EQ(a->GetX(), c.x);
        EXPECT_EQ(a->GetY(), c.y);
    }
    // Takes back only the drag binding; the button-down binding that SetDraggable(TRUE) also made
    // stays.
    a->SetDraggable(FALSE);
    EXPECT_EQ(a->FindEventBinding(EVENT_LDRAG), nullptr);
    EXPECT_NE(a->FindEventBinding(EVENT_LBUTTON_DOWN), nullptr);
}

TEST_F(EventBindingTest, BaseHandlerShowsHidesAndFreesHeapBlocks)
{
    RecordingObject* a = MakeRecorder();
    root->SendEvent(ObjectEvent{a->GetId(), EVENT_SHOW, 0, 0});
    EXPECT_EQ(a->IsShown(), 1u);
    EXPECT_EQ(objects->GetDrawIndex(a->GetId()), -1); // listed by the refresh
    root->SendEvent(ObjectEvent{a->GetId(), EVENT_HIDE, 0, 0});
    EXPECT_EQ(a->IsShown(), 0u);
    // The handler frees the block; the sanitiser build reports a leak otherwise.
    root->SendEvent(ObjectEvent{a->GetId(), EVENT_NOTIFY, ParamOf(new BYTE[16]), 0});
    root->SendEvent(ObjectEvent{a->GetId(), EVENT_NOTIFY_OTHER, 0, 0});
}

TEST_F(EventBindingTest, NotifyGoesToTheTargetInCoreProperties)
{
    RecordingObject* a = MakeRecorder();
    // Property 16 holds the target's id and 17 the event id. With 17 at 0 Notify delivers nothing;
    // with 19840500 that number arrives as the event id and the second argument, 3, as param2. No
    // Step is needed, so Notify delivers at once.
    root->SetIntProperty(16, static_cast<int32_t>(a->GetId()));
    root->SetIntProperty(17, 0);
    root->Notify(0, 3);
    EXPECT_TRUE(log.empty());
    root->SetIntProperty(17, 19840500);
    root->Notify(0, 3);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].eventId, 19840500u);
    EXPECT_EQ(log[0].param2, 3u);
}

// A global, because the release function travels as a plain function pointer in a message word and
// cannot capture anything.
int g_heapReleases = 0;
void ReleaseHeapEvent(EngineParam, ObjectEvent* event, EngineParam)
{
    ++g_heapReleases;
    delete event;
}

TEST_F(EventBindingTest, HeapEventsAreReleasedEvenWithoutTarget)
{
    RecordingObject* a = MakeRecorder();
    // The counter outlives a single run of the test, so a repeated run would otherwise start at 2.
    g_heapReleases = 0;
    core.PostMessage(MODULE_ID_OBJECT, OBJECT_MSG_HEAP_EVENT, ParamOf(new ObjectEvent{a->GetId(), 77, 0, 0}),
                     reinterpret_cast<EngineParam>(&ReleaseHeapEvent));
    core.PostMessage(MODULE_ID_OBJECT, OBJECT_MSG_HEAP_EVENT, ParamOf(new ObjectEvent{9999, 78, 0, 0}),
                     reinterpret_cast<EngineParam>(&ReleaseHeapEvent));
    core.PostMessage(MODULE_ID_OBJECT, OBJECT_MSG_HEAP_EVENT, ParamOf(new ObjectEvent{a->GetId(), 79, 0, 0}), 0);
    Step();
    // Event 78 has no target and is not logged, but it is released like 77, which makes two. Event
    // 79 comes without a release function: it is delivered and leaves the count alone.
    EXPECT_EQ(EventIds(), (std::vector<DWORD>{77, 79}));
    EXPECT_EQ(g_heapReleases, 2);
}

// An object that deletes itself from its own handler and goes on using itself.
class SelfDeleting : public RecordingObject {
public:
    SelfDeleting(std::vector<EventRecord>* log, int* destroyed) : RecordingObject(log), m_pDestroyed(destroyed) {}
    // Counts into a variable of the test, which has to outlive the object, so the moment of
    // destruction can be seen from outside.
    ~SelfDeleting() override { ++*m_pDestroyed; }
    // Does not call the base handler, so nothing reaches the log. The deletion unregisters the
    // object at once, while the destructor has to wait until this handler has returned.
    DWORD OnEvent(const ObjectEvent& event) override
    {
        UIObject::DeleteObject(this, FALSE);
        m_seenAfterDelete = GetId() + event.dwEventId; // still valid memory
        Refresh();                                     // no longer registered: nothing
        EXPECT_EQ(*m_pDestroyed, 0);
        EXPECT_FALSE(IsRegistered());
        if (m_pAdopted)
            AddChild(m_pAdopted, LINK_PART); // linked after the deletion: never deleted by it
        return 1;
    }
    DWORD m_seenAfterDelete = 0;
    GameObject* m_pAdopted = nullptr;

private:
    int* m_pDestroyed;
};

TEST_F(EventBindingTest, AnObjectDeletingItselfInItsHandlerIsFreedAfterIt)
{
    int destroyed = 0;
    auto* self = new SelfDeleting(&log, &destroyed);
    objects->AddObject(self, root);
    GameObject* part = MakeObject(5, 5, 2, 2);
    self->AddChild(part, LINK_PART);
    GameObject* adopted = MakeObject(6, 6, 2, 2);
    self->m_pAdopted = adopted;
    // Both ids are taken now, because self and part are dangling pointers after Step.
    const DWORD id = self->GetId();
    const DWORD partId = part->GetId();
    self->PostEvent(ObjectEvent{id, 5, 0, 0});
    self->PostEvent(ObjectEvent{id, 6, 0, 0}); // dropped: the target is gone by then
    Step();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(root->FindObject(id), nullptr);
    EXPECT_EQ(root->FindObject(partId), nullptr); // its owned part went at once
    EXPECT_EQ(root->FindObject(adopted->GetId()), adopted);
    EXPECT_EQ(adopted->GetOwner(), nullptr);
    // Moving a child to a new owner takes it off the old owner's list, so this also shows that no
    // link to the destroyed object is left.
    EXPECT_EQ(root->AddChild(adopted, LINK_POSITION), 1u);
}

} // namespace
