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

}  // namespace eng::objectstorage
