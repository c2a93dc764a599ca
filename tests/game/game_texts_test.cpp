// The play scene's cheering words by stage, and the album overview's page labels: a page name keeps
// its toy numbers with its kind said in the language.
#include <gtest/gtest.h>

#include "game/album_labels.h"
#include "game/praise_words.h"

namespace qv::test {
namespace {

using L = eng::SystemLanguage;

TEST(GameTexts, AStagesWordsAreItsFiveInOrder) {
    const eng::TextRow<PraiseWord>& english = praiseWords().orFirst(L::English, "eng");
    EXPECT_EQ(praiseWord(english, PraiseStage::FoilOff, 0), "Super!");
    EXPECT_EQ(praiseWord(english, PraiseStage::Split, 1), "Crack!");
    EXPECT_EQ(praiseWord(english, PraiseStage::Toy, 4), "Yay, a new friend!");
    EXPECT_EQ(praiseWords().find(L::Icelandic, "isl"), nullptr) << "the scene's words stand";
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
