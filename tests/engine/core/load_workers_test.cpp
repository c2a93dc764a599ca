/*
 * Checks how many cores the process may use and how many loading workers follow from that. The
 * first test narrows the thread's affinity mask and asks again; the second goes through core
 * counts directly.
 */
#include "engine/core/load_workers.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <vector>

namespace eng::loadwork::test {
namespace {

// The calling thread's mask stands in for the process's, as `taskset` sets both.
class AffinityMask : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(sched_getaffinity(0, sizeof original_, &original_), 0); }
    // Runs after a failed assertion too, so a narrowed mask does not reach later tests.
    void TearDown() override { sched_setaffinity(0, sizeof original_, &original_); }
    std::vector<int> allowed() const {
        std::vector<int> cpus;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &original_)) cpus.push_back(cpu);
        return cpus;
    }
    cpu_set_t original_;
};

TEST_F(AffinityMask, UsableCoresAreTheOnesTheProcessMayRunOn) {
    const std::vector<int> cpus = allowed();
    EXPECT_EQ(usableCores(), cpus.size());
    for (size_t n : {1u, 2u}) {
        // A host that allows a single core cannot test the two-core mask.
        if (n > cpus.size()) continue;
        cpu_set_t some;
        CPU_ZERO(&some);
        for (size_t i = 0; i < n; ++i) CPU_SET(cpus[i], &some);
        ASSERT_EQ(sched_setaffinity(0, sizeof some, &some), 0);
        EXPECT_EQ(usableCores(), n);
        EXPECT_EQ(workersFor(usableCores()), 1u) << n << " cores still get one worker";
    }
}

TEST(LoadWorkers, LeaveACoreToTheMainThreadAndStayFew) {
    // One less than the cores, kept within 1 to 4: 3 cores give 2 workers, 0 still give 1, and 15
    // stop at 4.
    const std::pair<unsigned, unsigned> cases[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 4}, {15, 4}};
    for (auto [cores, workers] : cases) EXPECT_EQ(workersFor(cores), workers) << cores << " cores";
}

}  // namespace
}  // namespace eng::loadwork::test
