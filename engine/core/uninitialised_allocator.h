#pragma once
// An allocator whose containers leave new elements as the storage had them when no value is
// given: `resize(n)` and the size constructor of a vector of pixels cost an allocation, not a
// pass writing every byte. Meant for plain values (aggregates of bytes and numbers) that a
// decoder or a copy overwrites at once; a value given explicitly is constructed as usual.
#include <memory>
#include <new>
#include <utility>

namespace eng {

template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U>
    UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

}  // namespace eng
