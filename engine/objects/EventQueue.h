#pragma once

#include "engine/objects/Control.h"

#include <deque>

// Posts a series of engine events one at a time: the first goes out at once, each later one
// waits until the receiver calls Next. The queue must be registered for its posts to go out.
class EventQueue : public Control {
public:
    EventQueue() = default;
    // Frees the data copies of the records still waiting; nothing is posted.
    ~EventQueue() override;

    //---- Own operations, in slot order ----

    // Copies `length` bytes of data (none for 0 or less: param1 is then 0) and posts the
    // record {target, event, copy, length} now when idle, else queues it. The copy of a
    // posted record belongs to the event's handler (free it with delete[]). The busy flag
    // afterwards, 1.
    virtual DWORD Post(DWORD targetId, DWORD eventId, const void* data, int32_t length);
    // Posts the oldest waiting record (1), or goes idle when none waits (0).
    virtual DWORD Next();
    // Holds the queue back for an event delivered by other means.
    virtual void SetBusy();

    //---- Plain members ----

    DWORD IsBusy() const { return m_dwBusy; }
    size_t GetCount() const { return m_queue.size(); }

private:
    // Posts the record; when it cannot go out its data copy is freed, since no handler
    // will ever see it.
    void PostRecord(const ObjectEvent& record);

    std::deque<ObjectEvent> m_queue;
    DWORD m_dwBusy = 0;
};
