/*
 * Turns the player's age and the app's flags into settings of a banner ad request.
 * bannerAgeInputNow gathers the values, and addBannerAgeSettings works on that plain struct alone,
 * so its rules do not depend on the global state or the clock.
 */
#include "adnetworks/banner_age_request.h"

#include "engine/core/calendar.h"
#include "services/global_variables.h"

namespace qv {

BannerAgeInput bannerAgeInputNow() {
    BannerAgeInput in;
    if (const GlobalVariables* global = GlobalVariables::find()) {
        in.familyApp = global->familyApp;
        in.birthYear = global->ageVerifYear;
        in.ageVerification = global->ageVerification;
        in.childDirected = global->TagForChildDirectedTreatment;
    }
    in.currentYear = eng::DeviceClock::currentYear();
    return in;
}

void addBannerAgeSettings(eng::ads::AdRequestBuilder& builder, const BannerAgeInput& in) {
    // A difference of calendar years, which can be one too high before the birthday.
    const int age = in.currentYear - in.birthYear;
    if (in.familyApp) builder.addExtra("is_designed_for_families", "true");
    if (!in.ageVerification) return;
    // The two tags exclude each other, and childDirected wins at any age. A birth year of 2010 in
    // 2024 gives 14: the under-age-of-consent extra and, below, the rating "T".
    if (age < 13 || in.childDirected)
        builder.tagForChildDirectedTreatment(true);
    else if (age <= 15)
        builder.addExtra("tag_for_under_age_of_consent", "true");
    builder.addExtra("max_ad_content_rating", age < 7    ? "G"
                                              : age < 12 ? "PG"
                                              : age < 18 ? "T"
                                                         : "MA");
}

}  // namespace qv
