// The redirect script's reply read as one link, and the two forms it is opened and logged in.
// The table doubles as the fuzz-style corpus of the grammar: every input must give an answer.
#include <gtest/gtest.h>

#include <random>

#include "promo/redirect_link.h"

namespace qv::test {
namespace {

TEST(RedirectLink, ReadsOneLinkWithoutItsTrailingLineEnd) {
    struct Case {
        std::string reply;
        std::optional<std::string> link;
    };
    const Case cases[] = {
        {"market://details/?id=a.b.c", "market://details/?id=a.b.c"},
        {"market://details/?id=a.b.c\n", "market://details/?id=a.b.c"},
        {"https://example.org/page\r\n", "https://example.org/page"},
        {"https://example.org/page \t\r\n\n", "https://example.org/page"},
        {"", std::nullopt},
        {"\r\n \t", std::nullopt},
        // Only trailing blanks go: text around the link stays and the opener judges it.
        {" https://example.org", " https://example.org"},
        {"see https://example.org now\n", "see https://example.org now"},
        {std::string("x\0y", 3), std::string("x\0y", 3)},
    };
    for (const Case& c : cases) EXPECT_EQ(readRedirectLink(c.reply), c.link) << c.reply;
}

TEST(RedirectLink, StoreFormAndLoggedQuery) {
    EXPECT_EQ(storeFormOfLink("market://details/?id=a.b.c"), "market://details?id=a.b.c");
    EXPECT_EQ(storeFormOfLink("https://x.org/?a=1/?b"), "https://x.org?a=1?b");
    EXPECT_EQ(storeFormOfLink("https://x.org/page"), "https://x.org/page");
    EXPECT_EQ(storeQueryOfLink("market://details/?id=a.b.c"), "id=a.b.c");
    EXPECT_EQ(storeQueryOfLink("https://x.org/page"), "https://x.org/page");
    EXPECT_EQ(storeQueryOfLink("market://details/?market://details/?id=x"), "id=x");
}

TEST(RedirectLink, RandomRepliesNeverBreakTheReading) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(0, 300), byte(0, 255);
    for (int i = 0; i < 2000; ++i) {
        std::string reply(static_cast<size_t>(length(random)), '\0');
        for (char& c : reply) c = static_cast<char>(byte(random));
        std::optional<std::string> link = readRedirectLink(reply);
        if (!link) continue;
        ASSERT_FALSE(link->empty());
        ASSERT_TRUE(reply.starts_with(*link));
        const char last = link->back();
        ASSERT_TRUE(last != '\n' && last != '\r' && last != ' ' && last != '\t');
        ASSERT_LE(storeFormOfLink(*link).size(), link->size());
    }
}

}  // namespace
}  // namespace qv::test
