// The house interstitial's "§" list grammar.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/house_list_reply.h"

namespace qv {
namespace {

TEST(HouseListReply, TakesFieldsZeroTwoAndFourOfFiveOrMore) {
    const struct {
        std::string reply;
        std::optional<HouseList> list;
    } cases[] = {
        {"abc§x§P§y§L", HouseList{"abc", "P", "L"}},
        // The end of the reply is trimmed, so the landscape address keeps no line break.
        {"abc§x§P§y§L\r\n", HouseList{"abc", "P", "L"}},
        {"abc§x§P§y§L§extra§more", HouseList{"abc", "P", "L"}},
        {"abc§§§§", HouseList{"abc", "", ""}},
        {"a b§1§https://h/p.jpg§3§https://h/l.jpg",
         HouseList{"a b", "https://h/p.jpg", "https://h/l.jpg"}},
        // A name that is not a safe file name is still read: the component keeps it out of the
        // cache and shows the download.
        {"../x§1§P§3§L", HouseList{"../x", "P", "L"}},
        {"abc§x§P§y", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"\n", std::nullopt},
        {"§x§P§y§L", std::nullopt},
        {"ab\x01"
         "c§x§P§y§L",
         std::nullopt},
        {"ab\tc§x§P§y§L", std::nullopt},
        {"ab\x7f§x§P§y§L", std::nullopt},
        // A lone half of the section sign is no separator.
        {"abc\xC2x\xA7P§y§L", std::nullopt},
        {"Not Found", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<HouseList> got = readHouseList(c.reply);
        ASSERT_EQ(got.has_value(), c.list.has_value()) << '"' << c.reply << '"';
        if (!got) continue;
        EXPECT_EQ(got->name, c.list->name) << '"' << c.reply << '"';
        EXPECT_EQ(got->portraitUrl, c.list->portraitUrl) << '"' << c.reply << '"';
        EXPECT_EQ(got->landscapeUrl, c.list->landscapeUrl) << '"' << c.reply << '"';
    }
}

TEST(HouseListReply, ReadsTenKilobyteFieldsAndIgnoresAThousandTrailingOnes) {
    std::string reply = "big§x§" + std::string(10000, 'p') + "§y§L";
    for (int i = 0; i < 1000; ++i) reply += "§tail";
    const std::optional<HouseList> got = readHouseList(reply);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->portraitUrl.size(), 10000u);
    EXPECT_EQ(got->landscapeUrl, "L");
}

}  // namespace
}  // namespace qv
