// Every checked-in seed of every fuzz target, replayed through the target as CI runs the tests
// (with the sanitizers in `make sanitize`): an input that once broke a reader stays a test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "source_paths.h"
#include "tests/fuzz/fuzz_targets.h"

namespace {

class FuzzCorpus : public ::testing::TestWithParam<qvfuzz::NamedTarget> {};

TEST_P(FuzzCorpus, EverySeedIsReadWithoutAFault) {
    const auto dir = std::filesystem::path(QV_SOURCE_DIR) / "tests/fuzz/corpus" / GetParam().name;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(GetParam().run(bytes.data(), bytes.size()), 0);
        ++seeds;
    }
    EXPECT_GT(seeds, 0) << "a target without seeds replays nothing";
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus,
                         ::testing::ValuesIn(qvfuzz::targets().begin(), qvfuzz::targets().end()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
