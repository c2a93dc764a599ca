#pragma once
// The cheering words of the play scene in the device's language: five for the foil coming off,
// five for the egg splitting, five for the toy. English first; a language without a row keeps
// the words the scene gives.
#include <string_view>

#include "engine/platform/text_table.h"

namespace qv {

enum class PraiseStage { FoilOff, Split, Toy };

inline constexpr int kPraiseWordsPerStage = 5;

// By stage, five each, named by their English words.
enum class PraiseWord {
    Super,
    WellDone,
    Shiny,
    YouDidIt,
    Hooray,
    Great,
    Crack,
    Wow,
    Amazing,
    Yummy,
    ASurprise,
    LookAtThat,
    SoCute,
    Fantastic,
    NewFriend,
    Count
};

const eng::TextTable<PraiseWord>& praiseWords();
// The n-th word (0 to 4) of a stage.
std::string_view praiseWord(const eng::TextRow<PraiseWord>& row, PraiseStage stage, int n);

}  // namespace qv
