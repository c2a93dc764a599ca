// The storage of objects and components: every live block is its own, aligned as the heap's,
// and keeps what was written in it while others of any size come and go.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/object_storage.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

struct Block {
    unsigned char* at;
    size_t size;
    unsigned char mark;
};

void fill(const Block& b) {
    std::memset(b.at, b.mark, b.size);
}
bool intact(const Block& b) {
    for (size_t i = 0; i < b.size; ++i)
        if (b.at[i] != b.mark) return false;
    return true;
}

TEST(ObjectStorage, LiveBlocksNeverShareBytesThroughReleasesAndReuse) {
    // Sizes in one step, on and off the steps, the largest kept and the first beyond it.
    const size_t sizes[] = {24, 96, 112, 113, 128, 432, 1024, 1025, 5000};
    std::vector<Block> live;
    unsigned char mark = 1;
    auto take = [&](size_t size) {
        Block b{static_cast<unsigned char*>(objectstorage::allocate(size)), size, mark++};
        ASSERT_EQ(reinterpret_cast<uintptr_t>(b.at) % alignof(std::max_align_t), 0u) << size;
        fill(b);
        live.push_back(b);
    };
    for (int round = 0; round < 300; ++round)
        for (size_t s : sizes) take(s);
    // Release every other block, then take as many again: the new ones may reuse the freed ones
    // but never a block still held.
    std::vector<Block> kept;
    for (size_t i = 0; i < live.size(); ++i) {
        if (i % 2)
            objectstorage::release(live[i].at, live[i].size);
        else
            kept.push_back(live[i]);
    }
    live = kept;
    for (int round = 0; round < 150; ++round)
        for (size_t s : sizes) take(s);
    for (const Block& b : live) EXPECT_TRUE(intact(b)) << b.size;
    for (const Block& b : live) objectstorage::release(b.at, b.size);
}

TEST_F(EngineTest, ObjectsAndComponentsMadeAgainAfterADestroyAreWhole) {
    for (int round = 0; round < 3; ++round) {
        std::vector<GameObject*> made;
        for (int i = 0; i < 200; ++i) {
            GameObject* o = make("piece " + std::to_string(i));
            o->transform().localPosition = {static_cast<float>(i), 0, 0};
            o->addComponent<Component>();
            made.push_back(o);
        }
        for (int i = 0; i < 200; ++i) {
            GameObject* o = made[static_cast<size_t>(i)];
            EXPECT_EQ(o->name(), "piece " + std::to_string(i));
            EXPECT_EQ(o->transform().position().x, static_cast<float>(i));
            ASSERT_EQ(o->components().size(), 1u);
            EXPECT_EQ(&o->components()[0]->gameObject(), o);
        }
        for (GameObject* o : made) engine().destroy(o);
        frames(1);
        EXPECT_TRUE(engine().objects().empty());
    }
}

}  // namespace
}  // namespace eng::test
