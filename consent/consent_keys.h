#pragma once
// The settings-store keys of the age and consent flow, and the age rule they serve.
#include <string_view>

namespace qv::consentKeys {

// The year last tapped in the gate's list; only a pending choice until it is confirmed.
inline constexpr std::string_view kAgeSelection = "QVmyAgeSelection";
// The confirmed year of birth (0 or missing: not established; 1900: adult by default).
inline constexpr std::string_view kAgeVerification = "QVAVerification";
// The consent step: 0 open, 1 done through the dialog, 2 under 16 (dialog skipped).
inline constexpr std::string_view kGDPRset = "QVGDPRset";
inline constexpr std::string_view kAgeTag = "QV_AGE_TAG";

// Players of this age or more see the consent dialog.
inline constexpr int kConsentAge = 16;
// The list's first year; a confirmed year must lie from here up to the current year.
inline constexpr int kFirstYear = 1901;

}  // namespace qv::consentKeys
