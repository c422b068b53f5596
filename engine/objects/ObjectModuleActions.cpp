/*
 * Runs the timed actions and the groups that put them in sequence. Actions form one list in the
 * order they were added; each may belong to a group, and groups nest through pParent and follow
 * one another through pPrevStep and pNextStep. nActive counts a group's unfinished actions and
 * nested groups. When it falls to 0 the group is released, which wakes its next step or, after the
 * last step, counts down the parent. Stopping only sets a flag; RunTimedActions alone unlinks and
 * releases actions. BeginGroup, NextGroup and EndGroup move m_pCurrentGroup, which AddTimedAction
 * reads, so their order decides membership.
 */
#include "engine/objects/ObjectModule.h"

#include "engine/core/GameCore.h"
#include "engine/objects/GameObject.h"

#include <algorithm>
#include <new>

namespace {

const char* const kNextWithoutBegin = "can't NextGroup without BeginGroup!";
const char* const kEndWithoutBegin = "can't EndGroup without BeginGroup!";

} // namespace

TimedAction* ObjectModule::NewTimedAction()
{
    void* item = m_bPoolsReady ? m_actionPool.Alloc(sizeof(TimedAction)) : nullptr;
    if (!item)
        return nullptr;
    auto* action = new (item) TimedAction{};
    // Actions and groups draw ids from the same counter, which is raised before use, so 0 can mean
    // no id.
    action->id = ++m_qwSequence;
    return action;
}

ActionGroup* ObjectModule::NewActionGroup()
{
    void* item = m_bPoolsReady ? m_groupPool.Alloc(sizeof(ActionGroup)) : nullptr;
    if (!item)
        return nullptr;
    auto* group = new (item) ActionGroup{};
    group->id = ++m_qwSequence;
    return group;
}

DWORD ObjectModule::CountActiveTimers() const
{
    DWORD count = 0;
    for (const TimedAction* action = m_pFirstAction; action; action = action->pNext)
        if (!action->dwStopped)
            ++count;
    return count;
}

DWORD ObjectModule::MsUntilWork(DWORD now, DWORD limit) const
{
    if (!m_dirty.Rects().empty())
        return 0;
    DWORD soonest = limit;
    for (const TimedAction* action = m_pFirstAction; action; action = action->pNext) {
        if (action->dwStopped)
            return 0;
        if (action->dwWaiting || action->bTimeBased)
            continue;
        // A start time of 0 means not yet started. With limit 16, a period of 10 gives 0 at once;
        // a period of 100 last stepped at 1000 gives, at 1090, a wait of 10.
        if (action->dwStartTime == 0 || action->dwPeriod < limit)
            return 0;
        // Signed: a step already due reads as 0.
        const int32_t due = static_cast<int32_t>(action->dwLastStep + action->dwPeriod - now);
        soonest = std::min(soonest, static_cast<DWORD>(std::max(due, 0)));
    }
    return soonest;
}

bool ObjectModule::IsGroupActive(const ActionGroup* group) const
{
    // A remaining pPrevStep at any level means an earlier step is unfinished; ReleaseGroup clears
    // it when that step ends. No group at all counts as active.
    for (; group; group = group->pParent)
        if (group->pPrevStep)
            return false;
    return true;
}

void ObjectModule::AddTimedAction(TimedAction* action)
{
    if (!action)
        return;
    // An object deleted between the starter and now is never stepped.
    if (action->pObject && FindObject(action->dwObjectId) != action->pObject)
        action->dwStopped = 1;
    action->pNext = nullptr;
    if (m_pLastAction)
        m_pLastAction->pNext = action;
    else
        m_pFirstAction = action;
    m_pLastAction = action;
    action->pGroup = m_pCurrentGroup;
    if (m_pCurrentGroup) {
        ++m_pCurrentGroup->nActive;
        if (!IsGroupActive(m_pCurrentGroup))
            action->dwWaiting = 1;
    }
}

void ObjectModule::RunTimedActions()
{
    const DWORD now = GetLastTick();
    TimedAction* previous = nullptr;
    TimedAction* action = m_pFirstAction;
    while (action) {
        // Read now, because ReleaseAction frees the block that holds the link.
        TimedAction* next = action->pNext;
        bool release = false;
        bool finished = false;
        if (action->dwWaiting) {
            // passed over, even when stopped
        } else if (action->dwStopped) {
            release = true;
        } else {
            bool step = true;
            // The first step runs at once with elapsed time 0. After that the period counts from
            // the last actual step: with period 50, started at 1000 and next stepped at 1060, the
            // following step is due at 1110, and lost time is not made up.
            if (action->dwStartTime == 0)
                action->dwStartTime = now;
            else if (now < action->dwLastStep + action->dwPeriod)
                step = false;
            if (step) {
                action->dwLastStep = now;
                DispatchScope scope(*this, action->pObject);
                finished = action->pfnStep(action->pObject, action->data, GetCore(), now - action->dwStartTime) != 0;
                release = finished;
            }
        }
        if (release) {
            // Unlinked before the release, since the handlers and ActivateStep called from there
            // may walk the list and must not meet a freed block.
            if (previous)
                previous->pNext = next;
            else
                m_pFirstAction = next;
            if (m_pLastAction == action)
                m_pLastAction = previous;
            ReleaseAction(action, finished);
        } else {
            previous = action;
        }
        action = next;
    }
}

void ObjectModule::ReleaseAction(TimedAction* action, bool finished)
{
    // Copied out first, because the block is freed before they are used. A finished action sends
    // its end event to OnEvent and then OnActionEnd, a stopped one to OnActionEnd only. The group
    // is counted down last, so these handlers run before the next step wakes.
    const ObjectEvent endEvent = action->endEvent;
    ActionGroup* group = action->pGroup;
    action->~TimedAction();
    m_actionPool.Free(action);
    if (endEvent.dwEventId != 0) {
        if (finished)
            DeliverEvent(endEvent);
        DeliverActionEnd(endEvent);
    }
    if (group && --group->nActive == 0)
        ReleaseGroup(group);
}

void ObjectModule::ActivateStep(ActionGroup* step)
{
    for (TimedAction* action = m_pFirstAction; action; action = action->pNext)
        if (action->pGroup == step)
            action->dwWaiting = 0;
    // Children are linked by their first step only, so the later steps of a nested group go on
    // waiting for their turn.
    for (ActionGroup* nested = step->pFirstChild; nested; nested = nested->pNextSibling)
        ActivateStep(nested);
}

void ObjectModule::ReleaseGroup(ActionGroup* group)
{
    // A group still open for new members is released when it is closed (EndGroup).
    for (const ActionGroup* open = m_pCurrentGroup; open; open = open->pParent)
        if (open == group)
            return;
    if (ActionGroup* next = group->pNextStep) {
        next->pPrevStep = nullptr; // the next step is active from now on
        ActivateStep(next);
    }
    ActionGroup* parent = group->pParent;
    // Read before the group is freed. A chain of steps counts as one member of its parent: with
    // three steps, only the end of the third lowers the parent's nActive.
    const bool lastStep = group->pNextStep == nullptr;
    group->id = 0; // a stop still on its way finds no group with its id
    m_groupPool.Free(group);
    if (parent && lastStep && --parent->nActive == 0)
        ReleaseGroup(parent);
}

void ObjectModule::BeginGroup(ActionGroup* group)
{
    if (!group)
        return;
    if (m_pCurrentGroup) {
        group->pParent = m_pCurrentGroup;
        ++m_pCurrentGroup->nActive;
        ActionGroup** link = &m_pCurrentGroup->pFirstChild;
        while (*link)
            link = &(*link)->pNextSibling;
        *link = group;
    }
    group->pPrevStep = nullptr;
    group->nActive = 0;
    m_pCurrentGroup = group;
}

void ObjectModule::NextGroup(ActionGroup* group)
{
    if (!group)
        return;
    ActionGroup* current = m_pCurrentGroup;
    if (!current) {
        PostCoreMessage(MODULE_ID_FAULT_LISTENER, FAULT_TEXT, ParamOf(kNextWithoutBegin), 0);
        // The group was never linked anywhere, so it is returned to the pool here.
        m_groupPool.Free(group);
        return;
    }
    if (current->nActive == 0) {
        // An empty step is replaced by the new one, which keeps its own id.
        const uint64_t id = group->id;
        *group = *current;
        group->id = id;
        if (group->pPrevStep)
            group->pPrevStep->pNextStep = group;
        if (group->pParent) {
            ActionGroup** link = &group->pParent->pFirstChild;
            while (*link && *link != current)
                link = &(*link)->pNextSibling;
            if (*link)
                *link = group;
        }
        current->id = 0;
        m_groupPool.Free(current);
    } else {
        current->pNextStep = group;
        group->pPrevStep = current;
        group->pParent = current->pParent;
    }
    group->nActive = 0;
    m_pCurrentGroup = group;
}

void ObjectModule::EndGroup()
{
    ActionGroup* current = m_pCurrentGroup;
    if (!current) {
        PostCoreMessage(MODULE_ID_FAULT_LISTENER, FAULT_TEXT, ParamOf(kEndWithoutBegin), 0);
        return;
    }
    ActionGroup* parent = current->pParent;
    // Later actions join the parent again. A step with members left stays alive until
    // ReleaseAction or ReleaseGroup counts it down to 0.
    m_pCurrentGroup = parent;
    if (current->nActive > 0)
        return;
    // Empty (or already finished) step: discard it.
    if (current->pPrevStep) {
        // The previous step becomes the last one and will count down the parent when it ends.
        current->pPrevStep->pNextStep = nullptr;
    } else if (parent) {
        // No member is left to do this countdown later. The parent is the open group now, so a
        // count of 0 is dealt with by its own EndGroup.
        --parent->nActive;
        ActionGroup** link = &parent->pFirstChild;
        while (*link && *link != current)
            link = &(*link)->pNextSibling;
        if (*link)
            *link = current->pNextSibling;
    }
    current->id = 0;
    m_groupPool.Free(current);
}

void ObjectModule::StopAction(int64_t id)
{
    for (TimedAction* action = m_pFirstAction; action; action = action->pNext) {
        if (static_cast<int64_t>(action->id) == id) {
            action->dwStopped = 1;
            return;
        }
    }
}

// Marks the group's own actions, then nested groups, then the steps that follow; earlier steps are
// left running. Marked actions of a waiting step stay in the list until that step wakes, and are
// then released without being stepped.
void ObjectModule::StopGroup(ActionGroup* group)
{
    if (!group)
        return;
    for (TimedAction* action = m_pFirstAction; action; action = action->pNext)
        if (action->pGroup == group)
            action->dwStopped = 1;
    for (ActionGroup* nested = group->pFirstChild; nested; nested = nested->pNextSibling)
        StopGroup(nested);
    StopGroup(group->pNextStep);
}

void ObjectModule::StopObjectActions(DWORD id)
{
    // Compares ids rather than pointers, as an address can be reused by a newer object. Actions
    // without an object are passed over.
    for (TimedAction* action = m_pFirstAction; action; action = action->pNext)
        if (!action->dwStopped && action->pObject && action->dwObjectId == id)
            action->dwStopped = 1;
}
