// The spots' list reply and the weighted pick over its names.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "promo/spot_list.h"

namespace qv::test {
namespace {

std::string names(size_t count, std::string_view prefix = "n") {
    std::string text;
    for (size_t i = 0; i < count; ++i) text.append(",").append(prefix).append(std::to_string(i));
    return text;
}

TEST(SpotList, ReadsPeriodAndNamesOrRefuses) {
    struct Case {
        std::string reply;
        std::optional<int> period;  // nothing: unreadable
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"120,a,b,c", 120, {"a", "b", "c"}},
        {"5,a", 5, {"a"}},
        {"300,a,b\r\n", 300, {"a", "b"}},
        {"-7,a", -7, {"a"}},
        {"0,a", 0, {"a"}},
        // Names are taken as they stand, apart from the line end of the whole reply.
        {"60, a,b ", 60, {" a", "b"}},
        {"60,", 60, {}},
        {"60,,,", 60, {}},
        {"60,a,,b", 60, {"a", "b"}},
        // Names that would leave the cache folder or the script's folder are skipped.
        {"60,a/b,../c,..,.,x\\y,ok", 60, {"ok"}},
        {"60,..png,a..b,ok", 60, {"ok"}},
        {std::string("60,a\nb,c\td,e\x7f,") + std::string("z\0y", 3) + ",ok", 60, {"ok"}},
        // Unreadable: no list, or a period that is not a 32-bit decimal integer.
        {"", std::nullopt, {}},
        {"\r\n", std::nullopt, {}},
        {"120", std::nullopt, {}},
        {"abc", std::nullopt, {}},
        {",a,b", std::nullopt, {}},
        {"12x,a", std::nullopt, {}},
        {" 12,a", std::nullopt, {}},
        {"+12,a", std::nullopt, {}},
        {"1.5,a", std::nullopt, {}},
        {"99999999999999999999,a", std::nullopt, {}},
        {"2147483648,a", std::nullopt, {}},
        {"<html>Not Found</html>", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const std::optional<SpotList> list = readSpotList(c.reply);
        ASSERT_EQ(list.has_value(), c.period.has_value()) << c.reply;
        if (!list) continue;
        EXPECT_EQ(list->period, *c.period) << c.reply;
        EXPECT_EQ(list->names, c.names) << c.reply;
    }
}

TEST(SpotList, KeepsOnlyTheNamesThatCanBeShown) {
    for (size_t count : {11, 12, 1000}) {
        const std::optional<SpotList> list = readSpotList("120" + names(count));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->names.size(), kSpotListMaxNames) << count;
        EXPECT_EQ(list->names.front(), "n0");
        EXPECT_EQ(list->names.back(), "n9");
    }
    // Skipped names do not take a place: the eleventh usable one is still dropped.
    const std::optional<SpotList> list = readSpotList("120,../x,a/b" + names(11));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->names.front(), "n0");
    EXPECT_EQ(list->names.back(), "n9");
    // A huge reply is read without trouble.
    EXPECT_EQ(readSpotList("60" + names(200000, "long-name-"))->names.size(), kSpotListMaxNames);
}

TEST(SpotList, WeightedPickGivesTenNineEightCopies) {
    const std::map<size_t, std::map<size_t, size_t>> expected = {
        {0, {}},
        {1, {{0, 10}}},
        {3, {{0, 10}, {1, 9}, {2, 8}}},
    };
    for (const auto& [count, copies] : expected) {
        const WeightedPick pick(count);
        std::map<size_t, size_t> seen;
        for (size_t i = 0; i < pick.size(); ++i) ++seen[pick.entry(i)];
        EXPECT_EQ(seen, copies) << count;
    }
    for (size_t count : {10, 12, 30}) {
        const WeightedPick pick(count);
        EXPECT_EQ(pick.size(), 55u) << count;
        std::map<size_t, size_t> seen;
        for (size_t i = 0; i < pick.size(); ++i) ++seen[pick.entry(i)];
        ASSERT_EQ(seen.size(), 10u);
        for (size_t name = 0; name < 10; ++name) EXPECT_EQ(seen[name], 10 - name);
    }
}

TEST(SpotList, PicksNeverReachTheEleventhName) {
    eng::RandomSource random(7);
    const WeightedPick pick(12);
    std::map<size_t, int> seen;
    for (int i = 0; i < 20000; ++i) ++seen[pick.pick(random)];
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(seen.count(10), 0u);
    EXPECT_EQ(seen.count(11), 0u);
    // The head is picked about ten times as often as the tenth name.
    EXPECT_GT(seen[0], 6 * seen[9]);
}

TEST(SpotList, RandomBytesNeverBreakTheReading) {
    std::mt19937 gen(3);
    const std::string alphabet("0123456789,-./\\a\n\r\0\x7f ", 21);
    for (int round = 0; round < 5000; ++round) {
        std::string reply(gen() % 40, ' ');
        for (char& c : reply) c = alphabet[gen() % alphabet.size()];
        const std::optional<SpotList> list = readSpotList(reply);
        if (!list) continue;
        EXPECT_LE(list->names.size(), kSpotListMaxNames);
        for (const std::string& name : list->names) {
            EXPECT_FALSE(name.empty());
            EXPECT_EQ(name.find('/'), std::string::npos);
            EXPECT_EQ(name.find(".."), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace qv::test
