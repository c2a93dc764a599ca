#include "engine/core/object_storage.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ENG_OBJECTS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_OBJECTS_ON_HEAP 1
#endif
#endif

namespace eng::objectstorage {

#ifdef ENG_OBJECTS_ON_HEAP

void* allocate(std::size_t size) {
    return ::operator new(size);
}
void release(void* block, std::size_t size) {
    ::operator delete(block, size);
}

#else

namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kMaxBlock = 1024;
constexpr std::size_t kSlab = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// One per thread, so that no lock is needed; objects are made on the main thread. A block
// released on another thread joins that thread's lists, which is as good.
struct Storage {
    FreeBlock* free[kMaxBlock / kStep + 1];
    char* slab;
    char* slabEnd;
};
thread_local Storage t_storage{};

std::size_t sizeClass(std::size_t size) {
    return (size + kStep - 1) / kStep;
}

}  // namespace

void* allocate(std::size_t size) {
    if (size > kMaxBlock) return ::operator new(size);
    Storage& s = t_storage;
    std::size_t c = sizeClass(size);
    if (FreeBlock* b = s.free[c]) {
        s.free[c] = b->next;
        return b;
    }
    std::size_t bytes = c * kStep;
    if (static_cast<std::size_t>(s.slabEnd - s.slab) < bytes) {
        // The rest of a full slab stays unused; it is less than one block of the largest size.
        s.slab = static_cast<char*>(::operator new(kSlab));
        s.slabEnd = s.slab + kSlab;
    }
    void* block = s.slab;
    s.slab += bytes;
    return block;
}

void release(void* block, std::size_t size) {
    if (!block) return;
    if (size > kMaxBlock) {
        ::operator delete(block, size);
        return;
    }
    Storage& s = t_storage;
    std::size_t c = sizeClass(size);
    s.free[c] = new (block) FreeBlock{s.free[c]};
}

#endif

}  // namespace eng::objectstorage
