/*
 * Paces a series of events with a busy flag: a post raises it, and Next lowers it or sends the
 * following record. Event data travels as a heap copy, with its pointer in param1 and its length
 * in param2.
 */
#include "engine/objects/EventQueue.h"

#include <cstring>

EventQueue::~EventQueue()
{
    // A positive length marks a record that owns a copy.
    for (const ObjectEvent& record : m_queue)
        if (static_cast<intptr_t>(record.param2) > 0)
            delete[] ParamPtr<BYTE>(record.param1);
}

DWORD EventQueue::Post(DWORD targetId, DWORD eventId, const void* data, int32_t length)
{
    BYTE* copy = nullptr;
    if (length > 0) {
        copy = new BYTE[static_cast<size_t>(length)];
        if (data)
            std::memcpy(copy, data, static_cast<size_t>(length));
        else
            std::memset(copy, 0, static_cast<size_t>(length));
    }
    const ObjectEvent record{targetId, eventId, ParamOf(copy), static_cast<EngineParam>(length > 0 ? length : 0)};
    if (m_dwBusy) {
        m_queue.push_back(record);
    } else {
        m_dwBusy = 1;
        PostRecord(record);
    }
    return m_dwBusy;
}

DWORD EventQueue::Next()
{
    m_dwBusy = 0;
    if (m_queue.empty())
        return 0;
    m_dwBusy = 1;
    const ObjectEvent record = m_queue.front();
    // Removed before posting, so a call made during the post finds the queue already advanced.
    m_queue.pop_front();
    PostRecord(record);
    return 1;
}

void EventQueue::SetBusy() { m_dwBusy = 1; }

void EventQueue::PostRecord(const ObjectEvent& record)
{
    if (!PostEvent(record))
        delete[] ParamPtr<BYTE>(record.param1);
}
