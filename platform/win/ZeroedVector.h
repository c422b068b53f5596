#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

// An allocator whose storage comes zeroed from calloc and whose elements are left as they
// come when a vector grows without a value: a large buffer then costs no fill, its pages
// are mapped zeroed by the system on their first touch.
template <class T> struct ZeroedAllocator {
    using value_type = T;

    ZeroedAllocator() noexcept = default;
    template <class U> ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}

    T* allocate(size_t count)
    {
        if (void* p = std::calloc(count, sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t) noexcept { std::free(p); }

    // Growing with no value keeps calloc's zeros instead of writing them again.
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }

    template <class U> bool operator==(const ZeroedAllocator<U>&) const noexcept { return true; }
};

// A vector that is all zeros when constructed with a size. Only fresh storage is zeroed:
// a resize that grows into capacity it already had keeps whatever that capacity held.
template <class T> using ZeroedVector = std::vector<T, ZeroedAllocator<T>>;
