#include "platform/win/internal/KernelObject.h"

#include <algorithm>
#include <map>

#include "platform/win/Sync.h"
#include "platform/win/internal/ThreadState.h"
#include "platform/win/internal/TickSource.h"

namespace winimpl {
namespace {

struct HandleTable {
    std::mutex mutex;
    std::map<uintptr_t, std::shared_ptr<KernelObject>> objects;
    uintptr_t next = 4; // as Windows: multiples of 4, never 0 or -1
};

// Never destroyed: handles may be closed during exit.
HandleTable& Handles()
{
    static HandleTable* table = new HandleTable;
    return *table;
}

std::mutex& WaitMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

} // namespace

void KernelObject::WakeWaiters(std::unique_lock<std::mutex> lock)
{
    if (m_waiters.empty())
        return;
    std::vector<std::shared_ptr<ThreadState>> waiters(m_waiters);
    lock.unlock();
    for (const auto& t : waiters)
        t->Wake();
}

std::unique_lock<std::mutex> LockWaits() { return std::unique_lock(WaitMutex()); }

HANDLE AddHandle(std::shared_ptr<KernelObject> object)
{
    HandleTable& t = Handles();
    std::lock_guard lock(t.mutex);
    uintptr_t value = t.next;
    t.next += 4;
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle)
{
    HandleTable& t = Handles();
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE handle)
{
    std::shared_ptr<KernelObject> object; // released outside the lock
    HandleTable& t = Handles();
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (it == t.objects.end())
        return false;
    object = std::move(it->second);
    t.objects.erase(it);
    return true;
}

DWORD WaitForObjects(const std::vector<std::shared_ptr<KernelObject>>& objects, bool all, DWORD ms, bool withQueue,
                     int readableFd)
{
    const std::shared_ptr<ThreadState> shared = CurrentThreadShared();
    ThreadState& self = *shared;
    const ULONGLONG deadline = TickDeadline(ms);
    const DWORD count = static_cast<DWORD>(objects.size());
    auto lock = LockWaits();
    bool readable = false;
    for (;;) {
        self.DrainWake();
        if (all) {
            if (count > 0 && std::all_of(objects.begin(), objects.end(), [](auto& o) { return o->IsSignalled(); })) {
                for (auto& o : objects)
                    o->Consume();
                return WAIT_OBJECT_0;
            }
        } else {
            for (DWORD i = 0; i < count; ++i) {
                if (objects[i]->IsSignalled()) {
                    objects[i]->Consume();
                    return WAIT_OBJECT_0 + i;
                }
            }
        }
        if (readable || (withQueue && self.HasInput()))
            return WAIT_OBJECT_0 + count;
        if (deadline != kNoDeadline && TickNow() >= deadline)
            return WAIT_TIMEOUT;
        for (auto& o : objects)
            o->m_waiters.push_back(shared);
        lock.unlock();
        if (readableFd >= 0)
            readable = self.WaitReadable(readableFd, deadline);
        else
            self.WaitOnce(deadline, withQueue);
        lock.lock();
        for (auto& o : objects) {
            auto it = std::find(o->m_waiters.begin(), o->m_waiters.end(), shared);
            if (it != o->m_waiters.end())
                o->m_waiters.erase(it);
        }
    }
}

} // namespace winimpl
