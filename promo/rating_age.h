#pragma once
// Who the rating prompts may ask: a player of the global state's `minimumRatingAge` or more by
// the stored year of birth. A child never sees a rating question, a rate-now dialog or the
// feedback box, and neither does a player whose year of birth is unknown (not given yet, or a
// stored value that is no year): in a children's app the unknown player counts as a child, as
// the ad requests take it. The year 1900 that the start-up stores when the app asks no age
// counts as an adult's.
namespace qv {

// The global state's setting, or the default when there is no global state object.
int minimumRatingAge();
bool ratingMayAsk();

}  // namespace qv
