// The player's age from the stored year of birth, as the start-up, the ad orchestrator and the
// banners read it: which years are answers at all, the consent that comes due at 16, and what
// a banner request carries for each.
#include <gtest/gtest.h>

#include <algorithm>

#include "adnetworks/banner_age_request.h"
#include "consent/player_age.h"

namespace qv::test {
namespace {

constexpr int kYear = 2026;

struct AgeCase {
    int birthYear;
    int consentStep;
    std::optional<int> years;
    bool consentDue;
    bool under13;
    bool underAgeOfConsent;
    std::string_view rating;
};

const AgeCase kAges[] = {
    // Years outside 1900 … this year are no answer: a child, for every request.
    {0, 0, std::nullopt, false, true, true, "G"},
    {1, 1, std::nullopt, false, true, true, "G"},
    {-5, 1, std::nullopt, false, true, true, "G"},
    {1899, 1, std::nullopt, false, true, true, "G"},
    {kYear + 1, 2, std::nullopt, false, true, true, "G"},
    // The marker of a start without the age gate is an adult.
    {1900, 0, 126, false, false, false, "MA"},
    {kYear, 2, 0, false, true, true, "G"},
    {kYear - 7, 2, 7, false, true, true, "PG"},
    {kYear - 12, 2, 12, false, true, true, "T"},
    {kYear - 13, 2, 13, false, false, true, "T"},
    {kYear - 15, 2, 15, false, false, true, "T"},
    // Answered under 16, 16 now: consent was never asked.
    {kYear - 16, 2, 16, true, false, true, "T"},
    {kYear - 40, 2, 40, true, false, true, "MA"},
    {kYear - 16, 1, 16, false, false, false, "T"},
    {kYear - 18, 1, 18, false, false, false, "MA"},
};

TEST(PlayerAge, TheStoredYearGivesTheAgeOrNothing) {
    for (const AgeCase& c : kAges) {
        SCOPED_TRACE("born " + std::to_string(c.birthYear) + " step " +
                     std::to_string(c.consentStep));
        EXPECT_EQ(isKnownBirthYear(c.birthYear, kYear), c.years.has_value());
        const PlayerAge age = playerAge(c.birthYear, c.consentStep, kYear);
        EXPECT_EQ(age.years, c.years);
        EXPECT_EQ(age.consentDue, c.consentDue);
        EXPECT_EQ(age.under13(), c.under13);
        EXPECT_EQ(age.underAgeOfConsent(), c.underAgeOfConsent);
        EXPECT_EQ(age.maxAdContentRating(), c.rating);
    }
}

TEST(PlayerAge, ABannerRequestCarriesTheTagsOfTheAge) {
    for (const AgeCase& c : kAges) {
        SCOPED_TRACE("born " + std::to_string(c.birthYear) + " step " +
                     std::to_string(c.consentStep));
        BannerAgeInput in;
        in.ageVerification = true;
        in.birthYear = c.birthYear;
        in.consentStep = c.consentStep;
        in.currentYear = kYear;
        eng::ads::AdRequestBuilder builder;
        addBannerAgeSettings(builder, in);
        const eng::ads::AdRequest r = builder.build();
        EXPECT_EQ(r.childDirected.value_or(false), c.under13);
        const bool underAge =
            std::count(r.extras.begin(), r.extras.end(),
                       std::pair<std::string, std::string>{"tag_for_under_age_of_consent", "true"});
        EXPECT_EQ(underAge, c.underAgeOfConsent && !c.under13);
        EXPECT_EQ(r.extras.back(), (std::pair<std::string, std::string>{"max_ad_content_rating",
                                                                        std::string(c.rating)}));
    }
}

}  // namespace
}  // namespace qv::test
