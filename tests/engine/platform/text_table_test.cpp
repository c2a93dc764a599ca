// The one rule that finds a language's row in a table of translated texts: Hindi by the locale,
// a Chinese form by its own row or the Chinese one, nothing for a language without a row.
#include <gtest/gtest.h>

#include "engine/platform/text_table.h"

namespace eng {
namespace {

enum class Word { Yes, No, Count };

constexpr std::array<TextRow<Word>, 5> kRows{{
    {SystemLanguage::English, "yes", "no"},
    {SystemLanguage::German, "ja", "nein"},
    {SystemLanguage::Chinese, "是", "否"},
    {SystemLanguage::ChineseTraditional, "是的", "不是"},
    {kHindi, "हाँ", "नहीं"},
}};
constexpr TextTable<Word> kTable{kRows};

TEST(TextTable, FindsALanguagesRowByTheOneRule) {
    struct Case {
        SystemLanguage language;
        std::string_view iso3;
        std::string_view yes;  // empty: no row
    } cases[] = {
        {SystemLanguage::German, "deu", "ja"},
        {SystemLanguage::English, "eng", "yes"},
        {SystemLanguage::English, "hin", "हाँ"},
        {SystemLanguage::Unknown, "hin", "हाँ"},
        {SystemLanguage::German, "hin", "हाँ"},
        {SystemLanguage::ChineseSimplified, "zho", "是"},
        {SystemLanguage::ChineseTraditional, "zho", "是的"},
        {SystemLanguage::Chinese, "zho", "是"},
        {SystemLanguage::Icelandic, "isl", ""},
        {SystemLanguage::Unknown, "", ""},
        {SystemLanguage::Unknown, "urd", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(systemLanguageName(c.language)) + " " + std::string(c.iso3));
        const TextRow<Word>* row = kTable.find(c.language, c.iso3);
        EXPECT_EQ(row ? (*row)[Word::Yes] : std::string_view(), c.yes);
        EXPECT_EQ(kTable.orFirst(c.language, c.iso3)[Word::No],
                  row ? (*row)[Word::No] : std::string_view("no"));
    }
}

}  // namespace
}  // namespace eng
