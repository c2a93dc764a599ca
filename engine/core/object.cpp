/*
 * Ties each object's lifetime to a slot in the running engine's table. Construction takes a slot,
 * and destruction or an earlier releaseHandle gives it back, after which handles copied from the
 * object resolve to null.
 */
#include "engine/core/object.h"

#include "engine/core/object_storage.h"

namespace eng {

ObjectTable* ObjectTable::current = nullptr;

ObjectTable::ObjectTable(uint32_t epoch) : epoch_(epoch) {}

Handle ObjectTable::add(Object* object) {
    uint32_t slot;
    // Released slots are used before the table grows; their raised generation tells the new object
    // from the old one.
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].object = object;
    return {slot, slots_[slot].generation, epoch_};
}

void ObjectTable::remove(Handle handle) {
    if (handle.epoch != epoch_ || handle.slot >= slots_.size()) return;
    Slot& s = slots_[handle.slot];
    if (s.generation != handle.generation) return;
    s.object = nullptr;
    // A handle {slot 3, generation 1} stops matching once the slot is at 2. A second remove with
    // it returns above, so no slot enters the free list twice.
    ++s.generation;
    free_.push_back(handle.slot);
}

Object::Object() {
    if (ObjectTable::current) handle_ = ObjectTable::current->add(this);
}

void Object::releaseHandle() {
    if (ObjectTable::current) ObjectTable::current->remove(handle_);
    handle_ = {};
}

void* Object::operator new(std::size_t size) {
    return objectstorage::allocate(size);
}

void Object::operator delete(void* block, std::size_t size) {
    objectstorage::release(block, size);
}

Object::~Object() {
    if (ObjectTable::current) ObjectTable::current->remove(handle_);
}

}  // namespace eng
