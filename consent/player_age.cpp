/*
 * Turns a year of birth into an age and the consent flag derived from it; the shorter calls only
 * supply the device's year and the stored settings to playerAge.
 */
#include "consent/player_age.h"

#include "consent/consent_keys.h"
#include "engine/core/calendar.h"
#include "engine/core/settings.h"

namespace qv {

std::string_view PlayerAge::maxAdContentRating() const {
    if (!years || *years < 7) return "G";
    if (*years < 12) return "PG";
    if (*years < 18) return "T";
    return "MA";
}

bool isKnownBirthYear(int year, int currentYear) {
    return year >= kNoAgeGateYear && year <= currentYear;
}

PlayerAge playerAge(int birthYear, int consentStep, int currentYear) {
    PlayerAge age;
    if (!isKnownBirthYear(birthYear, currentYear)) return age;
    // Born in 2010, a player counts as 15 throughout 2025, before and after the birthday; the
    // marker 1900 gives 125, an adult for each rating and age check.
    age.years = currentYear - birthYear;
    age.consentDue = consentStep == 2 && *age.years >= consentKeys::kConsentAge;
    return age;
}

PlayerAge playerAgeNow(int birthYear) {
    return playerAge(birthYear, eng::Settings::getInt(consentKeys::kGDPRset, 0),
                     eng::DeviceClock::currentYear());
}

PlayerAge storedPlayerAge() {
    return playerAgeNow(eng::Settings::getInt(consentKeys::kAgeVerification, 0));
}

}  // namespace qv
