#pragma once
// Kernel objects behind HANDLEs (events, threads) and the one wait that serves
// WaitForSingleObject, WaitForMultipleObjects and MsgWaitForMultipleObjects.

#include <memory>
#include <mutex>
#include <vector>

#include "platform/win/Types.h"

namespace winimpl {

class ThreadState;

class KernelObject {
public:
    virtual ~KernelObject() = default;

    // Both called with the wait lock held.
    virtual bool IsSignalled() const = 0;
    // A satisfied wait takes the signal (auto-reset events).
    virtual void Consume() {}

    // Takes the wait lock, which the caller holds after a state change, and wakes every
    // thread waiting on the object: a woken waiter does not find the lock still held.
    void WakeWaiters(std::unique_lock<std::mutex> lock);

private:
    friend DWORD WaitForObjects(const std::vector<std::shared_ptr<KernelObject>>&, bool, DWORD, bool, int);
    std::vector<std::shared_ptr<ThreadState>> m_waiters;
};

// The lock that guards every kernel object's signal state.
std::unique_lock<std::mutex> LockWaits();

HANDLE AddHandle(std::shared_ptr<KernelObject> object);
std::shared_ptr<KernelObject> FindHandle(HANDLE handle);
bool RemoveHandle(HANDLE handle);

template <class T> std::shared_ptr<T> FindHandleAs(HANDLE handle)
{
    return std::dynamic_pointer_cast<T>(FindHandle(handle));
}

// WAIT_OBJECT_0 + i, WAIT_OBJECT_0 + count for queue input (withQueue) or for readableFd ready
// to read (when not -1), or WAIT_TIMEOUT.
DWORD WaitForObjects(const std::vector<std::shared_ptr<KernelObject>>& objects, bool all, DWORD ms, bool withQueue,
                     int readableFd = -1);

} // namespace winimpl
