#pragma once
// The age settings of a banner ad request, from the player's year of birth and the app's family
// and child-directed flags (the age itself as consent/player_age.h has it). With age verification
// off only the family extra can appear.
#include "engine/platform/ads/ad_request.h"

namespace qv {

struct BannerAgeInput {
    bool familyApp = false;
    int birthYear = 1900;  // the year used without the global state
    bool ageVerification = false;
    bool childDirected = false;
    int consentStep = 0;  // "QVGDPRset"
    int currentYear = 0;
};

// Reads the global state object when it exists, else the defaults above; the consent step from
// the settings store, the current year from the device's calendar.
BannerAgeInput bannerAgeInputNow();

void addBannerAgeSettings(eng::ads::AdRequestBuilder& builder, const BannerAgeInput& in);

}  // namespace qv
