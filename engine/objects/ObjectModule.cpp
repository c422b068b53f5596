/*
 * Registers engine objects, finds them, deletes them and delivers events to them. Requests arrive
 * as messages in OnMessage; Update drains these, steps the timed actions and builds the frame, in
 * that order. A record stands in both the id table and the creation list, and in the draw list
 * only while its object can be seen. Calls into an object run inside a DispatchScope, so an object
 * deleted by its own handler leaves the tables at once but keeps its memory until the outermost
 * call returns. Queued events live in a pool that exists only between Load and DestroyPools.
 */
#include "engine/objects/ObjectModule.h"

#include "engine/core/GameCore.h"
#include "engine/modules/input/InputState.h"
#include "engine/modules/paint/DrawRecord.h"
#include "engine/objects/GameObject.h"
#include "platform/win/ThreadRole.h"

#include <algorithm>
#include <cstring>

namespace {

// p2 of a queued event whose param1 is a heap text the receiver would free.
constexpr EngineParam kQueuedEventOwnsText = 1;

constexpr DWORD kItemsPerChunk = 64;
} // namespace

ObjectModule::ObjectModule() { m_fontRenderer.Init(); }

// Objects go before the pools here, while the action list that DeleteObject walks still exists.
// The font renderer is released last, since canvases draw with it.
ObjectModule::~ObjectModule()
{
    DeleteAllObjects();
    DestroyPools();
    m_fontRenderer.Release();
}

//---- Module interface ----

int ObjectModule::Load()
{
    m_eventPool.Init(sizeof(ObjectEvent), kItemsPerChunk);
    m_drawPool.Init(sizeof(DrawRecord), kItemsPerChunk);
    m_groupPool.Init(sizeof(ActionGroup), kItemsPerChunk);
    m_actionPool.Init(sizeof(TimedAction), kItemsPerChunk);
    m_bPoolsReady = true;
    return 1;
}

void ObjectModule::Unload()
{
    // The pools go first here: with m_bPoolsReady false and the action list empty, objects being
    // deleted can neither queue events nor get new actions, and StopObjectActions has nothing to
    // walk.
    DestroyPools();
    DeleteAllObjects();
}

void ObjectModule::Update()
{
    CHECK_THREAD_ROLE(Ui);
    // An action added by a message is stepped in this same update, and what the messages and steps
    // have dirtied goes into this frame.
    DrainMessages();
    RunTimedActions();
    BuildFrame();
}

void ObjectModule::DestroyPools()
{
    // Queued events, groups and actions vanish with their pools; no completion is delivered.
    for (MemPool* pool : {&m_eventPool, &m_drawPool, &m_groupPool, &m_actionPool}) {
        pool->Reset();
        pool->Destroy();
    }
    m_bPoolsReady = false;
    // These pointed into pool memory that is now gone; a later walk of the list must find it
    // empty.
    m_pFirstAction = nullptr;
    m_pLastAction = nullptr;
    m_pCurrentGroup = nullptr;
}

void ObjectModule::DeleteAllObjects()
{
    // Without its children an object takes no other one with it, so the order of deletion stays
    // that of creation. The loop below ends only because DeleteObject erases the front record,
    // which needs each record in m_creation to be in m_objects too.
    for (ObjectRecord* record : m_creation)
        record->pObject->ClearChildren();
    while (!m_creation.empty())
        DeleteObject(m_creation.front()->pObject->GetId());
    FreePendingObjects();
}

int ObjectModule::OnMessage(DWORD message, EngineParam p1, EngineParam p2)
{
    CHECK_THREAD_ROLE(Ui);
    switch (message) {
    case OBJECT_MSG_DELETE:
        HandleDeleteMessage(p1, p2);
        return 0;
    case OBJECT_MSG_QUEUED_EVENT: {
        // The block came from QueueEvent's pool and is returned here whether or not the target
        // still exists. A text that travels with it passes to the receiver on delivery.
        ObjectEvent* queued = ParamPtr<ObjectEvent>(p1);
        if (FindObject(queued->dwTargetId))
            DeliverEvent(*queued);
        else if (p2 == kQueuedEventOwnsText)
            delete[] ParamPtr<char>(queued->param1); // nobody is left to take the text
        m_eventPool.Free(queued);
        return 1;
    }
    case OBJECT_MSG_SEND_EVENT:
        return static_cast<int>(DeliverEvent(*ParamPtr<const ObjectEvent>(p1)));
    case OBJECT_MSG_POST_EVENT:
        PostEvent(*ParamPtr<const ObjectEvent>(p1));
        return 1;
    case OBJECT_MSG_HEAP_EVENT: {
        ObjectEvent* heapEvent = ParamPtr<ObjectEvent>(p1);
        DeliverEvent(*heapEvent);
        // p2 says how to free the record: 0 for plain delete, otherwise it is the address of the
        // sender's release function.
        if (p2 == 0)
            delete heapEvent;
        else
            reinterpret_cast<HeapEventRelease>(p2)(0, heapEvent, 0);
        return 0;
    }
    case OBJECT_MSG_INPUT_EVENT:
        DeliverEvent(*ParamPtr<const ObjectEvent>(p1));
        // The record belongs to the input module, so it is handed back by message, and only after
        // the handler has finished reading it.
        PostCoreMessage(MODULE_ID_INPUT, INPUT_MSG_RELEASE_RECORD, p1, 0);
        return 0;
    case OBJECT_MSG_REFRESH:
        RefreshObject(ParamPtr<GameObject>(p1));
        return 0;
    case OBJECT_MSG_ADD_ACTION:
        AddTimedAction(ParamPtr<TimedAction>(p1));
        return 0;
    case OBJECT_MSG_BEGIN_GROUP:
        BeginGroup(ParamPtr<ActionGroup>(p1));
        return 0;
    case OBJECT_MSG_NEXT_GROUP:
        NextGroup(ParamPtr<ActionGroup>(p1));
        return 0;
    case OBJECT_MSG_END_GROUP:
        EndGroup();
        return 0;
    case OBJECT_MSG_STOP_ACTION:
        StopAction(static_cast<int32_t>(static_cast<DWORD>(p1)));
        return 0;
    case OBJECT_MSG_STOP_GROUP: {
        // p2 is the id the group had when the stop was asked for: a group released since
        // (its block zeroed or reused) is left alone.
        ActionGroup* group = ParamPtr<ActionGroup>(p1);
        if (group && (p2 == 0 || group->id == p2))
            StopGroup(group);
        return 0;
    }
    case OBJECT_MSG_STOP_OBJECT:
        StopObjectActions(static_cast<DWORD>(p1));
        return 0;
    case OBJECT_MSG_REDRAW_ALL:
        RedrawAll();
        return 0;
    default:
        return 0;
    }
}

//---- Objects ----

void ObjectModule::AddObject(GameObject* object, GameObject* creator)
{
    CHECK_THREAD_ROLE(Ui);
    if (!object)
        return;
    auto* record = new ObjectRecord{};
    const DWORD id = ++m_dwLastId;
    object->Attach(GetCore(), id);
    // Later objects lie above earlier ones on the same layer: id 1 gets depth -9999, id 2 gets
    // -9998. Set before the geometry is copied, so that the record already holds it for the draw
    // list.
    object->SetDepth(static_cast<double>(id) - 10000.0);
    object->GetGeometry(&record->geometry);
    record->pObject = object;
    // The list position is kept so that DeleteObject can erase the record without a search.
    record->creationPos = m_creation.insert(m_creation.end(), record);
    m_objects.emplace(id, record);
    {
        EngineLockGuard guard(m_drawLock);
        RECT screen;
        if (IsListable(record->geometry, &screen)) {
            AddDirtyRect(screen);
            InsertIntoDrawList(record);
        }
    }
    if (creator) {
        if (GameObject* context = creator->GetContext())
            object->SetContext(context);
    }
    // If Create deletes the object, the scope keeps its memory valid until the hook has returned.
    DispatchScope scope(*this, object);
    object->Create();
}

GameObject* ObjectModule::CreateObject(GameObject* creator)
{
    auto* object = new GameObject();
    AddObject(object, creator);
    return object;
}

void ObjectModule::DeleteObject(DWORD id)
{
    CHECK_THREAD_ROLE(Ui);
    // This only marks the actions. RunTimedActions releases them later without touching the
    // object, and their end events look the target up by id, so the object may be gone by then.
    StopObjectActions(id);
    ObjectRecord* record = FindRecord(id);
    if (!record)
        return;
    GameObject* object = record->pObject;
    // Out of both containers before DetachFromScene runs: a lookup made from there no longer finds
    // the object, and a second DeleteObject with this id returns early.
    m_objects.erase(id);
    m_creation.erase(record->creationPos);
    {
        EngineLockGuard guard(m_drawLock);
        // What the screen shows is the last refreshed copy; the current placement is
        // dirtied as well, in case the object changed without a refresh.
        RECT screen;
        if (record->dwInDrawList)
            AddDirtyRect(ScreenRect(record->geometry));
        GeometryBlock current;
        object->GetGeometry(&current);
        if (IsListable(current, &screen))
            AddDirtyRect(screen);
        RemoveFromDrawList(record);
    }
    delete record;
    object->DetachFromScene();
    // An object still on the m_busy stack has a call of its own running; deleting it now would
    // pull the memory from under that call.
    if (IsBusy(object))
        m_pendingFree.push_back(object);
    else
        delete object;
}

void ObjectModule::HandleDeleteMessage(EngineParam objectParam, EngineParam expectedId)
{
    GameObject* object = ParamPtr<GameObject>(objectParam);
    if (!object)
        return;
    // A sender that names the id is checked against the table, so a pointer whose object
    // is already gone is never read.
    if (expectedId != 0) {
        if (FindObject(static_cast<DWORD>(expectedId)) == object)
            DeleteObject(static_cast<DWORD>(expectedId));
        return;
    }
    // With no id to check, the pointer itself is read, so the sender must be sure that the object
    // still exists.
    DeleteObject(object->GetId());
}

bool ObjectModule::IsBusy(const GameObject* object) const
{
    return std::find(m_busy.begin(), m_busy.end(), object) != m_busy.end();
}

void ObjectModule::FreePendingObjects()
{
    while (!m_pendingFree.empty()) {
        GameObject* object = m_pendingFree.back();
        // Taken off the list before the delete, so the list is consistent if the destructor causes
        // further deletions.
        m_pendingFree.pop_back();
        delete object;
    }
}

DWORD ObjectModule::FindFocusTarget(DWORD id)
{
    GameObject* object = FindObject(id);
    while (object && !object->IsFocusable())
        object = object->GetOwner();
    return object ? object->GetId() : 0;
}

GameObject* ObjectModule::FindObjectByName(const char* name)
{
    if (!name)
        return nullptr;
    for (ObjectRecord* record : m_creation) {
        const char* own = record->pObject->GetName();
        if (own && std::strcmp(own, name) == 0)
            return record->pObject;
    }
    return nullptr;
}

GameObject* ObjectModule::FindObject(DWORD id)
{
    CHECK_THREAD_ROLE(Ui);
    const ObjectRecord* record = FindRecord(id);
    return record ? record->pObject : nullptr;
}

ObjectRecord* ObjectModule::FindRecord(DWORD id) const
{
    const auto found = m_objects.find(id);
    return found == m_objects.end() ? nullptr : found->second;
}

//---- Events ----

DWORD ObjectModule::DeliverEvent(const ObjectEvent& event)
{
    CHECK_THREAD_ROLE(Ui);
    GameObject* target = FindObject(event.dwTargetId);
    if (!target)
        return 0;
    // The handler may delete its own object; the copy keeps the event readable meanwhile.
    const ObjectEvent copy = event;
    DispatchScope scope(*this, target);
    return target->OnEvent(copy);
}

DWORD ObjectModule::PostEvent(const ObjectEvent& event) { return QueueEvent(event, 0); }

DWORD ObjectModule::PostTextEvent(const ObjectEvent& event) { return QueueEvent(event, kQueuedEventOwnsText); }

DWORD ObjectModule::QueueEvent(const ObjectEvent& event, EngineParam ownership)
{
    // Before Load, after DestroyPools or with the pool exhausted there is no block; nothing is
    // posted, and a text in param1 stays with the caller.
    auto* queued = static_cast<ObjectEvent*>(m_bPoolsReady ? m_eventPool.Alloc(sizeof(ObjectEvent)) : nullptr);
    if (!queued)
        return 0;
    *queued = event;
    PostCoreMessage(MODULE_ID_OBJECT, OBJECT_MSG_QUEUED_EVENT, ParamOf(queued), ownership);
    return 1;
}

DWORD ObjectModule::DeliverActionEnd(const ObjectEvent& event)
{
    GameObject* target = FindObject(event.dwTargetId);
    if (!target)
        return 0;
    const ObjectEvent copy = event;
    // As in DeliverEvent, the target may delete itself in the handler; the scope delays the free
    // until OnActionEnd has returned.
    DispatchScope scope(*this, target);
    return target->OnActionEnd(copy);
}

std::vector<GameObject*> ObjectModule::GetObjects() const
{
    std::vector<GameObject*> objects;
    objects.reserve(m_creation.size());
    for (const ObjectRecord* record : m_creation)
        objects.push_back(record->pObject);
    return objects;
}

const InputState* ObjectModule::FindInputState(EngineParam word)
{
    if (word == 0 || !GetCore())
        return nullptr;
    // The cast gives null both when no input module is registered and when the one found offers no
    // state copies.
    const auto* source = dynamic_cast<const InputStateSource*>(GetCore()->FindModule(MODULE_ID_INPUT));
    return source ? source->FindStateCopy(word) : nullptr;
}
