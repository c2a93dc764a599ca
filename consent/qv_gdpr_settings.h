#pragma once
// The privacy settings menu that the game scenes open from a settings control: an entry about
// privacy and an entry to withdraw the consent. While it is open the cross-promotion elements,
// the quit menu and the banner are held off and given back as they were. Withdrawing deletes
// the age and consent keys, lets the persistent framework objects go with the next load and
// restarts the start-up scene, which then asks for the age as on a first start.
// deactivateWithdraw hides the withdraw entry from players under 16 and players without a
// year; resolutionCheck shows the portrait, landscape or square layout for the screen.
#include <optional>
#include <string>

#include "consent/privacy_policy.h"
#include "engine/core/engine.h"
#include "engine/gui/canvas.h"
#include "engine/platform/device_profile.h"

namespace qv {

class QVGDPRSettings : public eng::Component {
    ENG_COMPONENT(QVGDPRSettings, eng::Component)
public:
    std::string publisherPrivacyPage{kPublisherPrivacyPage};
    std::string affiliatedPrivacyPage{kAffiliatedPrivacyPage};
    std::string affiliatedCompanyName{kAffiliatedCompanyName};
    eng::SystemLanguage mylanguage = eng::SystemLanguage::Unknown;
    std::string languageISO = "eng";
    bool debugOn = false;
    std::string myName{kPublisherCompanyName};
    eng::Ref<eng::Text> wdTitle, wdText, wdYes, wdNo, wdPrivacyPolicy, wdTitleMenu;
    eng::Ref<eng::GameObject> appspot, shopspot, socialNetwork, myQuorvelAdsManager, myQuitMenu;
    bool mydontShowBannerNow = false;
    eng::Ref<eng::GameObject> Menu, withdrawPanel, backgroundPanel, privacyPanel;
    // Scene wiring: the label of the control that opens the menu.
    eng::Ref<eng::Text> settingsLabel;

    void awake() override;
    void start() override;
    void update() override;

    void activateSettings();
    void activatePrivacyPanel();
    void activateWithdrawPanel();
    // The withdrawal's "yes".
    void OnClick();
    void exit();
    void Leave();
    void setLanguage(int type);

    // The ads manager's banner flag on its object, through the runtime's field table (the
    // manager is met by name only); nothing when the object has no such flag.
    static std::optional<bool> bannerFlag(eng::GameObject& adsManager);
    static void setBannerFlag(eng::GameObject& adsManager, bool value);

private:
    void fillTexts();
    void fillSettingsLabel();
    static void show(eng::Ref<eng::GameObject>& object, bool on);
    int rotation_ = -1;
};

class deactivateWithdraw : public eng::Component {
    ENG_COMPONENT(deactivateWithdraw, eng::Component)
public:
    // Whether a player born in `year` may withdraw in `currentYear`: 16 or more, with consent
    // asked (`consentStep` is "QVGDPRset"; player_age.h).
    static bool mayWithdraw(int year, int consentStep, int currentYear);
    void start() override;
};

class resolutionCheck : public eng::Component {
    ENG_COMPONENT(resolutionCheck, eng::Component)
public:
    eng::Ref<eng::GameObject> Landscape, Portrait, Cube;
    void update() override;
};

}  // namespace qv
