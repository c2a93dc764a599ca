#pragma once
// The player's age: the one place that turns a year of birth into an age, for the start-up,
// the ad orchestrator and the banners.
//
// - A year of birth is known when it lies in 1900 … this calendar year. Anything else (none, 0,
//   1, −5, a year to come) is unknown: the start-up drops it and the age gate asks again, and a
//   request made meanwhile is tagged as for a child.
// - 1900 is the marker the start-up writes when the age gate is not shown: a known year, an
//   adult.
// - The age is whole calendar years: this year − the year of birth (no month or day).
// - A player who answered under 16 ("QVGDPRset" = 2) and is 16 or more now was never asked for
//   consent: `consentDue` holds, the start-up shows the consent dialog as for a new adult, and
//   until it is answered requests carry the under-age tag.
#include <optional>
#include <string_view>

namespace qv {

inline constexpr int kNoAgeGateYear = 1900;

struct PlayerAge {
    std::optional<int> years;  // nothing: the year of birth is unknown
    bool consentDue = false;

    // Unknown counts as a child.
    bool under13() const { return !years || *years < 13; }
    // Under 16, or 16 with the consent dialog still due.
    bool underAgeOfConsent() const { return !years || *years < 16 || consentDue; }
    // Known and `minimum` years or more; unknown never is.
    bool atLeast(int minimum) const { return years && *years >= minimum; }
    // The ad request's "max_ad_content_rating": G under 7 (and unknown), PG under 12, T under 18,
    // else MA.
    std::string_view maxAdContentRating() const;
};

bool isKnownBirthYear(int year, int currentYear);
// `consentStep` is the value of "QVGDPRset".
PlayerAge playerAge(int birthYear, int consentStep, int currentYear);
// By the device's calendar, with the consent step read from the settings store.
PlayerAge playerAgeNow(int birthYear);
// The stored year of birth ("QVAVerification") by the device's calendar.
PlayerAge storedPlayerAge();

}  // namespace qv
