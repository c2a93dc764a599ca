// The ad server's reply grammars of the orchestrator: seconds and the priority list.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <regex>
#include <string>

#include "ads/priority_list_reply.h"
#include "ads/seconds_reply.h"

namespace qv {
namespace {

TEST(SecondsReply, ReadsDecimalIntegersAndCountsAnythingElseAsZero) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Apart from blanks at the ends, the number has to fill the whole text: "5s" gives 0 rather
    // than 5, and "3 0" is not joined to 30. Too many digits are no error; the value stops at the
    // nearer limit of int32_t.
    const struct {
        std::string text;
        int32_t seconds;
    } cases[] = {
        {"30", 30},
        {"00", 0},
        {" 600\r\n", 600},
        {"\t+15 ", 15},
        {"-20", -20},
        {"", 0},
        {"   ", 0},
        {"none", 0},
        {"5s", 0},
        {"1.5", 0},
        {"+", 0},
        {"--5", 0},
        {"3 0", 0},
        {"0x10", 0},
        {"2147483647", kMax},
        {"2147483648", kMax},
        {"99999999999999999999999", kMax},
        {"-2147483648", kMin},
        {"-2147483649", kMin},
        {"-99999999999999999999999", kMin},
    };
    for (const auto& c : cases) EXPECT_EQ(readSeconds(c.text), c.seconds) << '"' << c.text << '"';
}

TEST(PriorityListReply, TokensFillThirtyEntriesUntrimmed) {
    // Splitting is at commas alone. The empty token keeps its place, and the space before vungle
    // and the final newline stay part of their entries.
    const auto entries =
        priorityListEntries("admobinterstitial,,adxinterstitial2, vungle,quorvelinterstitial\n");
    ASSERT_EQ(entries.size(), kPriorityListSize);
    EXPECT_EQ(entries[0], "admobinterstitial");
    EXPECT_EQ(entries[1], "");
    EXPECT_EQ(entries[2], "adxinterstitial2");
    EXPECT_EQ(entries[3], " vungle");
    EXPECT_EQ(entries[4], "quorvelinterstitial\n");
    // A short reply is filled up with empty strings, so callers can index up to kPriorityListSize
    // without looking at the token count.
    for (size_t i = 5; i < kPriorityListSize; ++i) EXPECT_EQ(entries[i], "") << i;
}

TEST(PriorityListReply, TokensPastTheThirtiethAreDropped) {
    std::string reply;
    // Builds "0,1,...,39", where each token is its own index, so the last entry kept must read
    // "29".
    for (int i = 0; i < 40; ++i) reply += (i ? "," : "") + std::to_string(i);
    const auto entries = priorityListEntries(reply);
    ASSERT_EQ(entries.size(), kPriorityListSize);
    EXPECT_EQ(entries.front(), "0");
    EXPECT_EQ(entries.back(), "29");

    // Exactly thirty tokens with a trailing comma: the empty 31st token has no place either.
    const auto full = priorityListEntries(reply.substr(0, reply.find(",30")) + ",");
    // Cutting before ",30" leaves the tokens 0 to 29, and the added comma makes an empty one after
    // them. It must neither lengthen the list nor push "29" out.
    EXPECT_EQ(full.back(), "29");
}

TEST(PriorityListReply, StartUpStopAskingTokenLeavesItsEntryEmpty) {
    // The token is matched anywhere inside an entry and by exact case: "xDONTgetPrioListx" counts,
    // "dontgetpriolist" does not. Its entry is emptied rather than removed, so the later entries
    // keep their positions.
    const struct {
        std::string reply;
        bool stopAsking;
        std::vector<std::string> head;
    } cases[] = {
        {"admobinterstitial,DONTgetPrioList,adxinterstitial",
         true,
         {"admobinterstitial", "", "adxinterstitial"}},
        {"xDONTgetPrioListx,admobinterstitial", true, {"", "admobinterstitial"}},
        {"dontgetpriolist,admobinterstitial", false, {"dontgetpriolist", "admobinterstitial"}},
        {"pause:600,admobinterstitial", false, {"pause:600", "admobinterstitial"}},
    };
    for (const auto& c : cases) {
        const StartUpPriorityList list = readStartUpPriorityList(c.reply);
        EXPECT_EQ(list.stopAsking, c.stopAsking) << c.reply;
        ASSERT_EQ(list.entries.size(), kPriorityListSize);
        for (size_t i = 0; i < c.head.size(); ++i)
            EXPECT_EQ(list.entries[i], c.head[i]) << c.reply << " " << i;
    }
}

TEST(PriorityListReply, RequestTimePauseComesFromTheFirstEntry) {
    // The seconds stand between the first colon and the next one, or the end of the entry, and
    // follow the rules of readSeconds(): " 45 " gives 45, "abc" gives 0, and too large a value
    // stops at the limit. A pause in a later entry is ignored.
    const struct {
        std::string reply;
        int pause;
    } cases[] = {
        {"pause:600,admobinterstitial", 600},
        {"pause: 45 :x,admobinterstitial", 45},
        {"pause:abc,admobinterstitial", 0},
        {"pause:,admobinterstitial", 0},
        {"pause:99999999999,admobinterstitial", std::numeric_limits<int32_t>::max()},
        {"admobinterstitial,pause:600", 0},
        {"DONTgetPrioList,admobinterstitial", 0},
    };
    // Unlike the start-up reader, this one leaves DONTgetPrioList standing in its entry.
    for (const auto& c : cases) {
        const RequestPriorityList list = readRequestPriorityList(c.reply);
        EXPECT_EQ(list.pauseSeconds, c.pause) << c.reply;
        // The request-time list keeps every token whole, the pause token included.
        EXPECT_EQ(list.entries[0], c.reply.substr(0, c.reply.find(','))) << c.reply;
    }
}

TEST(PriorityListReply, HouseOnlyListNamesOnlyTheHouseInterstitial) {
    const auto entries = houseOnlyPriorityList();
    ASSERT_EQ(entries.size(), kPriorityListSize);
    EXPECT_EQ(entries.front(), "quorvelinterstitial");
    for (size_t i = 1; i < entries.size(); ++i) EXPECT_EQ(entries[i], "");
}

}  // namespace
}  // namespace qv

namespace qv {
namespace {

// The seconds grammar by another route: a regular expression and a saturating sum.
int32_t referenceSeconds(const std::string& text) {
    // Static, so that the pattern is compiled once and not for each of the 20000 random texts.
    static const std::regex number(R"(^[ \t\r\n\v\f]*([+-]?)([0-9]+)[ \t\r\n\v\f]*$)");
    std::smatch m;
    if (!std::regex_match(text, m, number)) return 0;
    int64_t value = 0;
    // The cap of 2^40 keeps a long row of digits from overflowing: 2^40 * 10 + 9 still fits easily
    // in int64_t. It also lies far outside int32_t, so the clamp below still ends at the right
    // limit.
    for (char c : m[2].str()) value = std::min<int64_t>(value * 10 + (c - '0'), int64_t{1} << 40);
    if (m[1] == "-") value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

TEST(ReplyGrammarRandom, RandomRepliesReadAsTheReferenceAndFitTheList) {
    std::mt19937 rng(7);
    // Made up mostly of characters that mean something to the two grammars, so that short random
    // texts often hold numbers, separators and near misses.
    const std::string alphabet = "0123456789+- \t\r\n,:aZ\x01\xff";
    for (int i = 0; i < 20000; ++i) {
        std::string text(rng() % 48, ' ');
        for (char& c : text) c = alphabet[rng() % alphabet.size()];
        ASSERT_EQ(readSeconds(text), referenceSeconds(text)) << '"' << text << '"';

        const RequestPriorityList list = readRequestPriorityList(text);
        ASSERT_EQ(list.entries.size(), kPriorityListSize);
        const size_t tokens = static_cast<size_t>(std::count(text.begin(), text.end(), ',')) + 1;
        // Up to thirty tokens nothing is dropped, so joining the entries with commas must give
        // back the text byte for byte. Beyond that the tail is lost and the comparison would not
        // hold.
        if (tokens <= kPriorityListSize) {
            std::string joined = list.entries[0];
            for (size_t k = 1; k < tokens; ++k) joined += "," + list.entries[k];
            ASSERT_EQ(joined, text);
        }
        const std::string& first = list.entries[0];
        const size_t colon = first.find(':');
        // For "pause:45:x" the colons are at 5 and 8, so 8 - 5 - 1 = 2 characters are taken, "45".
        // Without a second colon find() gives npos, the count stays huge and substr() runs to the
        // end. The text before the first colon plays no part: "a:5" is expected to give 5.
        const int expected =
            colon == std::string::npos
                ? 0
                : referenceSeconds(first.substr(colon + 1, first.find(':', colon + 1) - colon - 1));
        ASSERT_EQ(list.pauseSeconds, expected) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace qv
