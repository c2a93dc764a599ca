/*
 * Collects the player's age data from the global state, the settings and the clock, then turns it
 * into tags on an ad request. Reading and tagging are separate steps, so the tagging depends on
 * its input alone.
 */
#include "adnetworks/banner_age_request.h"

#include "consent/consent_keys.h"
#include "consent/player_age.h"
#include "engine/core/calendar.h"
#include "engine/core/settings.h"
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
    in.consentStep = eng::Settings::getInt(consentKeys::kGDPRset, 0);
    in.currentYear = eng::DeviceClock::currentYear();
    return in;
}

void addBannerAgeSettings(eng::ads::AdRequestBuilder& builder, const BannerAgeInput& in) {
    if (in.familyApp) builder.addExtra("is_designed_for_families", "true");
    if (!in.ageVerification) return;
    const PlayerAge age = playerAge(in.birthYear, in.consentStep, in.currentYear);
    // The child-directed tag wins over the extra for the age of consent, so a request gets at most
    // one of the two here; the content rating follows in either case.
    if (age.under13() || in.childDirected)
        builder.tagForChildDirectedTreatment(true);
    else if (age.underAgeOfConsent())
        builder.addExtra("tag_for_under_age_of_consent", "true");
    builder.addExtra("max_ad_content_rating", std::string(age.maxAdContentRating()));
}

}  // namespace qv
