// The ads manager's priority text read as provider codes.
#include <gtest/gtest.h>

#include "adnetworks/banner_priority_text.h"

namespace qv::test {
namespace {

TEST(BannerPriorityText, ReadsTheCodesInOrderAndSkipsWhatIsNotOne) {
    const struct {
        std::string_view text;
        std::vector<int> codes;
    } cases[] = {
        {kDefaultBannerPriorityText, {7, 1, 2, 3, 4, 5, 6}},
        {"a1=2", {2}},
        {"", {}},
        {"&&", {}},
        {"=7&a=1", {1}},          // a piece without a name
        {"a1=7&a2", {7}},         // a piece without a value
        {"a=x&b=3&c=", {3}},      // not a number
        {"a=2=9&b=-1", {2, -1}},  // the value ends at a second "="
        {"a=4 &b= 5&c=6x", {}},   // no spaces or trailing letters
        {"a=99999999999&b=1", {1}},
        {"x1=1&x1=1", {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        EXPECT_EQ(parseBannerPriorityText(c.text), c.codes);
    }
}

}  // namespace
}  // namespace qv::test
