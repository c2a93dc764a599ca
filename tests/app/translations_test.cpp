// Every text the app shows speaks every language the app speaks: the languages the age gate
// asks its question in (Hindi by its locale) and every language any table has a row for. Each
// table has a row for each of them, found by the table's own rule, with every key filled.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "consent/age_text.h"
#include "consent/consent_texts.h"
#include "game/album_labels.h"
#include "game/praise_words.h"
#include "promo/gate_question.h"
#include "promo/menu_texts.h"

namespace qv::test {
namespace {

using L = eng::SystemLanguage;

// The languages as rows mark them: Chinese for the device's three Chinese forms, kHindi for
// Hindi.
template <class Key>
void addRows(std::set<L>& out, const eng::TextTable<Key>& table) {
    for (const auto& row : table.rows()) out.insert(row.language);
}

std::set<L> appLanguages() {
    std::set<L> out{eng::kHindi};
    for (int i = 0; i < eng::kSystemLanguageCount; ++i) {
        const L language = static_cast<L>(i);
        const auto question = AgeText::questionFor(language, "");
        if (language == L::Unknown || !question || question->empty()) continue;
        out.insert(language == L::ChineseSimplified || language == L::ChineseTraditional
                       ? L::Chinese
                       : language);
    }
    addRows(out, menuTexts());
    addRows(out, gateTexts());
    addRows(out, praiseWords());
    addRows(out, albumLabels());
    addRows(out, consentTexts());
    return out;
}

template <class Key>
void expectEveryKeyInEveryLanguage(const char* table, const eng::TextTable<Key>& texts) {
    SCOPED_TRACE(table);
    for (L language : appLanguages()) {
        const std::string_view iso3 = language == eng::kHindi ? eng::kHindiLocale : "";
        const auto* row = texts.find(language, iso3);
        ASSERT_NE(row, nullptr) << "no row for " << eng::textLanguageName(language);
        for (size_t key = 0; key < row->texts.size(); ++key)
            EXPECT_FALSE(row->texts[key].empty())
                << eng::textLanguageName(language) << " key " << key;
    }
    std::set<L> seen;
    for (const auto& row : texts.rows())
        EXPECT_TRUE(seen.insert(row.language).second)
            << "two rows for " << eng::textLanguageName(row.language);
}

TEST(Translations, EveryTableHasEveryKeyInEveryLanguageTheAppSpeaks) {
    EXPECT_GE(appLanguages().size(), 37u);
    expectEveryKeyInEveryLanguage("menus", menuTexts());
    expectEveryKeyInEveryLanguage("parental gate", gateTexts());
    expectEveryKeyInEveryLanguage("praise", praiseWords());
    expectEveryKeyInEveryLanguage("album", albumLabels());
    expectEveryKeyInEveryLanguage("consent", consentTexts());
}

}  // namespace
}  // namespace qv::test
