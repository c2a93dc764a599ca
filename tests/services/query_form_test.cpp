// The app query as form fields: the splitting every server request uses, in its variants.
#include <gtest/gtest.h>

#include "services/query_form.h"
#include "support/param_names.h"

namespace qv::test {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

struct SplitCase {
    const char* query;
    QueryFields how;
    Fields expected;
};

class QueryFormSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(QueryFormSplit, GivesTheFieldsInQueryOrder) {
    eng::WebForm form;
    form.add("first", "kept");
    addQueryFields(form, GetParam().query, GetParam().how);
    Fields expected{{"first", "kept"}};
    expected.insert(expected.end(), GetParam().expected.begin(), GetParam().expected.end());
    EXPECT_EQ(form.fields, expected);
}

constexpr QueryFields kCut{};
constexpr QueryFields kAfter{QueryValue::AfterFirstEquals, false};
constexpr QueryFields kAfterNoOwnApps{QueryValue::AfterFirstEquals, true};

INSTANTIATE_TEST_SUITE_P(
    Variants, QueryFormSplit,
    ::testing::Values(
        SplitCase{"own_apps=&app_ver=1.0&app_name=toybox2",
                  kCut,
                  {{"own_apps", ""}, {"app_ver", "1.0"}, {"app_name", "toybox2"}}},
        SplitCase{"a=b=c&d=e", kCut, {{"a", "b"}, {"d", "e"}}},
        SplitCase{"a=b=c&d=e", kAfter, {{"a", "b=c"}, {"d", "e"}}},
        SplitCase{"own_apps=abc&app_ver=1.0", kAfterNoOwnApps, {{"app_ver", "1.0"}}},
        SplitCase{"own_apps=abc&app_ver=1.0", kAfter, {{"own_apps", "abc"}, {"app_ver", "1.0"}}},
        // Pairs without a name never go out: a doubled "&", a leading "=", an empty query.
        SplitCase{"a=1&&=2&b=3&", kCut, {{"a", "1"}, {"b", "3"}}}, SplitCase{"", kCut, {}},
        // A piece without "=" is a name with an empty value.
        SplitCase{"flag&x=1", kCut, {{"flag", ""}, {"x", "1"}}},
        // Repeats are kept, in order.
        SplitCase{"pl=y&pl=y", kCut, {{"pl", "y"}, {"pl", "y"}}}),
    [](const auto& info) { return eng::test::numberedTestName(info.param.query, info.index); });

}  // namespace
}  // namespace qv::test
