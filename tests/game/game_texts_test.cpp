// The play scene's cheering words and the album overview's page labels by language: every row
// fills every key, and a page name keeps its toy numbers with its kind said in the language.
#include <gtest/gtest.h>

#include "game/album_labels.h"
#include "game/praise_words.h"

namespace qv::test {
namespace {

using L = eng::SystemLanguage;

TEST(GameTexts, EveryRowFillsEveryKey) {
    for (const PraiseWords& row : praiseLanguages())
        for (const auto& stage : row.stages)
            for (std::string_view word : stage)
                EXPECT_FALSE(word.empty()) << eng::systemLanguageName(row.language);
    for (const AlbumLabels& row : albumLabelLanguages())
        for (std::string_view kind : row.kinds)
            EXPECT_FALSE(kind.empty()) << eng::systemLanguageName(row.language);
    EXPECT_EQ(praiseWordsFor(L::English, "hin"), &praiseLanguages().back());
    EXPECT_EQ(praiseWordsFor(L::Icelandic, "isl"), nullptr) << "the scene's words stand";
}

TEST(GameTexts, APageLabelKeepsItsNumbersAndSaysItsKindInTheLanguage) {
    struct Case {
        std::string_view page;
        L language;
        std::string_view iso3, label;
    } cases[] = {
        {"Cat 1 - 6", L::German, "deu", "Katze 1 - 6"},
        {"Cat And Dog 49 - 54", L::German, "deu", "Katze und Hund 49 - 54"},
        {"Diano 43 - 48", L::Japanese, "jpn", "きょうりゅう 43 - 48"},
        {"Human 7 - 12", L::Arabic, "ara", "بشر 7 - 12"},
        {"Horse 31 - 36", L::English, "hin", "घोड़ा 31 - 36"},
        {"Horse 31 - 36", L::English, "eng", "Horse 31 - 36"},
        {"Horse 31 - 36", L::Icelandic, "isl", "Horse 31 - 36"},
        {"Catfish 1 - 6", L::German, "deu", "Catfish 1 - 6"},
        {"Cat", L::German, "deu", "Cat"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(albumLabel(c.page, c.language, c.iso3), c.label) << c.page;
}

}  // namespace
}  // namespace qv::test
