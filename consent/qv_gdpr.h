#pragma once
// The first-start consent dialog that a player of 16 or more sees after the age gate: the
// consent statement, an accept toggle that enables the confirm control, and the privacy
// paragraph that opens the privacy policy. Texts follow the device language, a Hindi locale
// ("hin") wins over it, and a language without texts keeps the scene's texts. The confirm
// control runs PlayButton.OnClickAfterGDPR (age_gate.h); the back key returns to the gate with
// the pending year kept.
#include <string>

#include "consent/privacy_policy.h"
#include "engine/core/engine.h"
#include "engine/gui/canvas.h"
#include "engine/gui/toggle.h"
#include "engine/platform/device_profile.h"

namespace qv {

// The locale's three-letter code, "eng" when the device has none; shared by the consent texts.
std::string localeCode(bool debugOn, std::string_view tag);

class QVGDPR : public eng::Component {
    ENG_COMPONENT(QVGDPR, eng::Component)
public:
    std::string publisherPrivacyPage{kPublisherPrivacyPage};
    std::string affiliatedPrivacyPage{kAffiliatedPrivacyPage};
    std::string affiliatedCompanyName{kAffiliatedCompanyName};
    eng::SystemLanguage mylanguage = eng::SystemLanguage::Unknown;
    std::string languageISO = "eng";
    bool debugOn = false;
    eng::Ref<eng::Text> bubbleText, AcceptButton, AcceptedButton, OKButton, Policy;
    std::string myName{kPublisherCompanyName};
    eng::Ref<eng::GameObject> ageVerfication;  // the age gate's panel
    // Scene wiring: the accept toggle and the confirm control it enables.
    eng::Ref<eng::Toggle> acceptToggle;
    eng::Ref<eng::GameObject> confirmControl;

    void awake() override;
    void start() override;
    void onEnable() override;
    void update() override;

    // Opens the privacy policy.
    void OnClick();
    // Translation test aid: the next language of the rotation, and the texts again.
    void setLanguage(int type);
    void fillTexts();

private:
    void showAccepted(bool accepted);
    int rotation_ = -1;
    int enabledFrame_ = -1;
};

}  // namespace qv
