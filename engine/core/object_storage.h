#pragma once
// Storage of scene objects and components. Blocks of one size (in steps of 16 bytes) are cut
// from large slabs and kept on a free list of that size when released, so that making and
// destroying thousands of pieces costs neither a heap call nor the heap's merging of freed
// neighbours per piece. Slabs are kept for reuse, never returned. Larger blocks, and every
// block in an address-sanitizer build (so that it still sees use after free), come from the
// heap.
#include <cstddef>

namespace eng::objectstorage {

void* allocate(std::size_t size);
// `size` is the one the block was allocated with.
void release(void* block, std::size_t size);

// The same storage for the nodes of a container whose many small entries come and go with
// scene objects (the physics world's records of bodies and colliders).
template <class T>
struct Allocator {
    static_assert(alignof(T) <= alignof(std::max_align_t), "the storage aligns as the heap does");
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(objectstorage::allocate(n * sizeof(T))); }
    void deallocate(T* block, std::size_t n) { objectstorage::release(block, n * sizeof(T)); }
    friend bool operator==(const Allocator&, const Allocator&) { return true; }
};

}  // namespace eng::objectstorage
