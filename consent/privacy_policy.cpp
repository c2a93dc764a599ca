/*
 * Chooses a privacy page and a company name by searching the app identifier for known fragments,
 * and opens the page as an outward link. The identifier comes from the global state when that is
 * set, otherwise from the runtime. The button component feeds its own page fields into the same
 * path when clicked.
 */
#include "consent/privacy_policy.h"

#include "consent/consent_texts.h"
#include "engine/core/application.h"
#include "engine/gui/canvas.h"
#include "engine/platform/device.h"
#include "promo/outward_link.h"
#include "services/global_variables.h"

namespace qv {

const std::string& privacyPageFor(std::string_view appIdentifier, const std::string& publisherPage,
                                  const std::string& affiliatedPage) {
    const bool publisher = appIdentifier.find("com.quor") != std::string_view::npos ||
                           appIdentifier.find("ch.quor") != std::string_view::npos;
    // Returns a reference to one of the two arguments, so the caller's strings must outlive the
    // result; a temporary passed here would leave it dangling.
    return publisher ? publisherPage : affiliatedPage;
}

eng::Routine openPrivacyPage(const std::string& publisherPage, const std::string& affiliatedPage) {
    return openOutwardLink(privacyPageFor(appIdentifier(), publisherPage, affiliatedPage),
                           "privacy policy");
}

std::string companyNameFor(std::string_view appIdentifier, const std::string& publisherName,
                           const std::string& affiliatedName) {
    // The fallback differs from privacyPageFor: an identifier that matches no fragment gets the
    // publisher's name but the affiliated page.
    return appIdentifier.find("com.lanternix") != std::string_view::npos ? affiliatedName
                                                                         : publisherName;
}

std::string appIdentifier() {
    // The start-up driver's bundle identifier is the app's; without the global state (a scene
    // started on its own) the runtime's identifier stands in.
    if (const GlobalVariables* global = GlobalVariables::find();
        global && !global->global_app_build_id.empty())
        return global->global_app_build_id;
    return eng::Application::identifier();
}

}  // namespace qv

namespace qv {

ENG_REGISTER(PrivacyPolicyButton) {
    b.field("publisherPrivacyPage", &PrivacyPolicyButton::publisherPrivacyPage)
        .field("affiliatedPrivacyPage", &PrivacyPolicyButton::affiliatedPrivacyPage)
        .message("OnClick", &PrivacyPolicyButton::OnClick);
}

void PrivacyPolicyButton::start() {
    const eng::TextRow<ConsentText>* texts = consentTexts().forDevice();
    // The child count is tested before child(0) is taken, and without a text row the label keeps
    // the words set in the scene.
    if (!texts || transform().childCount() == 0) return;
    if (eng::Text* label = transform().child(0)->gameObject().getComponent<eng::Text>())
        label->text = std::string((*texts)[ConsentText::PrivacyEntry]);
}

void PrivacyPolicyButton::OnClick() {
    startRoutine(openPrivacyPage(publisherPrivacyPage, affiliatedPrivacyPage));
}

}  // namespace qv
