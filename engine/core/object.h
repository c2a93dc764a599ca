#pragma once
// Handles and references. Every scene object and component is registered in the object table
// of the running engine; a Ref holds a slot, a generation and the engine's epoch and is resolved
// on every use, so it turns null as soon as its target is destroyed (or its engine is gone).
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

namespace eng {

class Object;

struct Handle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    uint32_t epoch = 0;  // 0 never names a live object
    bool operator==(const Handle&) const = default;
};

// The table that maps handles to live objects. One per engine.
class ObjectTable {
public:
    explicit ObjectTable(uint32_t epoch);
    Handle add(Object* object);
    void remove(Handle handle);
    Object* resolve(Handle handle) const {
        if (handle.epoch != epoch_ || handle.slot >= slots_.size()) return nullptr;
        const Slot& s = slots_[handle.slot];
        return s.generation == handle.generation ? s.object : nullptr;
    }
    uint32_t epoch() const { return epoch_; }
    size_t liveCount() const { return slots_.size() - free_.size(); }

    // The table of the running engine (null before the first engine and after it is gone).
    static ObjectTable* current;

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    uint32_t epoch_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

// Base of everything a Ref can point at.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    Handle handle() const { return handle_; }

    // Objects and components live in the object storage (object_storage.h); a type aligned
    // beyond what the heap gives by default comes from the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align) {
        return ::operator new(size, align);
    }
    static void operator delete(void* block, std::size_t size, std::align_val_t align) {
        ::operator delete(block, size, align);
    }

private:
    friend class Engine;
    // References to it turn null now, before it is freed.
    void releaseHandle();
    Handle handle_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) : handle_(target ? target->handle() : Handle{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.handle()) {}

    T* get() const {
        ObjectTable* table = ObjectTable::current;
        return table ? static_cast<T*>(table->resolve(handle_)) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // A reference to the same target as a derived type, null if it is not one.
    template <class U>
    Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }
    Handle handle() const { return handle_; }
    void reset() { handle_ = {}; }

private:
    Handle handle_;
};

}  // namespace eng
