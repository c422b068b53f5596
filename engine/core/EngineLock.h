#pragma once

#include "platform/win/Sync.h"

// The core's module lock: a recursive critical section with a held counter. Lock adds
// one and enters; Unlock leaves once and clears the counter. The destructor leaves once
// more if the counter is still nonzero.
class EngineLock {
public:
    EngineLock();
    ~EngineLock();
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;

    void Lock();
    void Unlock();
    LONG GetHeld() const { return m_nHeld; }

private:
    CRITICAL_SECTION m_section;
    LONG m_nHeld = 0;
};

// Holds an EngineLock for a scope.
class EngineLockGuard {
public:
    explicit EngineLockGuard(EngineLock& lock) : m_lock(lock) { m_lock.Lock(); }
    ~EngineLockGuard() { m_lock.Unlock(); }
    EngineLockGuard(const EngineLockGuard&) = delete;
    EngineLockGuard& operator=(const EngineLockGuard&) = delete;

private:
    EngineLock& m_lock;
};
