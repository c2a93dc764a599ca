/*
 * Looks up both the limit and the stored age on each call, so a changed setting counts at once.
 */
#include "promo/rating_age.h"

#include "consent/player_age.h"
#include "services/global_variables.h"

namespace qv {

int minimumRatingAge() {
    const GlobalVariables* global = GlobalVariables::find();
    return global ? global->minimumRatingAge : GlobalVariables::kDefaultMinimumRatingAge;
}

bool ratingMayAsk() {
    return storedPlayerAge().atLeast(minimumRatingAge());
}

}  // namespace qv
