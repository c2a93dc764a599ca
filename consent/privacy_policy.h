#pragma once
// Which privacy-policy page an app opens: the publisher's for its own app identifiers
// ("com.quor", "ch.quor"), the affiliated label's for "com.lanternix" and for every other one.
// Pages are settings; they open as every outward link does, once the parental gate passed.
#include <string>
#include <string_view>

#include "engine/core/routine.h"

namespace qv {

inline constexpr std::string_view kPublisherPrivacyPage = "https://www.quorvel.com/privacy-policy";
inline constexpr std::string_view kAffiliatedPrivacyPage =
    "https://www.lanternix.com/privacy-policy";
inline constexpr std::string_view kPublisherCompanyName = "Quorvel";
inline constexpr std::string_view kAffiliatedCompanyName = "Lanternix";

const std::string& privacyPageFor(std::string_view appIdentifier, const std::string& publisherPage,
                                  const std::string& affiliatedPage);
// Opens the page for this app once the gate passed; a refused or empty page is logged.
eng::Routine openPrivacyPage(const std::string& publisherPage, const std::string& affiliatedPage);
// The company named in the consent texts: the affiliated label's for "com.lanternix" apps.
std::string companyNameFor(std::string_view appIdentifier, const std::string& publisherName,
                           const std::string& affiliatedName);
// The app identifier that the rules above test.
std::string appIdentifier();

}  // namespace qv

#include "engine/core/engine.h"

namespace qv {

// The age gate's link to the privacy policy; its label (the first child's text) reads the
// privacy entry's words of the device language where there are some.
class PrivacyPolicyButton : public eng::Component {
    ENG_COMPONENT(PrivacyPolicyButton, eng::Component)
public:
    std::string publisherPrivacyPage{kPublisherPrivacyPage};
    std::string affiliatedPrivacyPage{kAffiliatedPrivacyPage};
    void start() override;
    void OnClick();
};

}  // namespace qv
