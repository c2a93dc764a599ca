/*
 * Drives the privacy settings menu: opening it hides other screen elements and forces the banner
 * flag on, and exit puts them back. Between the two, one of the menu, withdrawal and privacy
 * panels is shown at a time over a common background, and the back key steps from a panel to the
 * menu and from there out. Confirming the withdrawal erases the stored answers and loads scene 0.
 * Two small helpers hide an object from players who may not withdraw and pick a layout by screen
 * shape.
 */
#include "consent/qv_gdpr_settings.h"

#include "consent/consent_keys.h"
#include "consent/consent_texts.h"
#include "consent/player_age.h"
#include "consent/qv_gdpr.h"
#include "engine/core/bool_field.h"
#include "engine/core/calendar.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/settings.h"
#include "engine/input/full_screen_menus.h"
#include "engine/platform/device.h"
#include "engine/render/screen.h"
#include "services/global_variables.h"

namespace qv {

namespace {

// Looked up as a string in the ads manager's field table, so it must match the name registered
// there; a mismatch compiles and shows up only as a warning when the flag is set.
constexpr std::string_view kBannerFlag = "dontShowBannerNow";

}  // namespace

ENG_REGISTER(QVGDPRSettings) {
    b.field("publisherPrivacyPage", &QVGDPRSettings::publisherPrivacyPage)
        .field("affiliatedPrivacyPage", &QVGDPRSettings::affiliatedPrivacyPage)
        .field("affiliatedCompanyName", &QVGDPRSettings::affiliatedCompanyName)
        .field("mylanguage", &QVGDPRSettings::mylanguage)
        .field("languageISO", &QVGDPRSettings::languageISO)
        .field("debugOn", &QVGDPRSettings::debugOn)
        .field("myName", &QVGDPRSettings::myName)
        .field("wdTitle", &QVGDPRSettings::wdTitle)
        .field("wdText", &QVGDPRSettings::wdText)
        .field("wdYes", &QVGDPRSettings::wdYes)
        .field("wdNo", &QVGDPRSettings::wdNo)
        .field("wdPrivacyPolicy", &QVGDPRSettings::wdPrivacyPolicy)
        .field("wdTitleMenu", &QVGDPRSettings::wdTitleMenu)
        .field("mydontShowBannerNow", &QVGDPRSettings::mydontShowBannerNow)
        .field("Menu", &QVGDPRSettings::Menu)
        .field("withdrawPanel", &QVGDPRSettings::withdrawPanel)
        .field("backgroundPanel", &QVGDPRSettings::backgroundPanel)
        .field("privacyPanel", &QVGDPRSettings::privacyPanel)
        .field("settingsLabel", &QVGDPRSettings::settingsLabel)
        .message("activateSettings", &QVGDPRSettings::activateSettings)
        .message("activatePrivacyPanel", &QVGDPRSettings::activatePrivacyPanel)
        .message("activateWithdrawPanel", &QVGDPRSettings::activateWithdrawPanel)
        .message("OnClick", &QVGDPRSettings::OnClick)
        .message("exit", &QVGDPRSettings::exit)
        .message("Leave", &QVGDPRSettings::Leave)
        .message("setLanguage", &QVGDPRSettings::setLanguage);
}

ENG_REGISTER(deactivateWithdraw) {}

ENG_REGISTER(resolutionCheck) {
    b.field("Landscape", &resolutionCheck::Landscape)
        .field("Portrait", &resolutionCheck::Portrait)
        .field("Cube", &resolutionCheck::Cube);
}

std::optional<bool> QVGDPRSettings::bannerFlag(eng::GameObject& adsManager) {
    return eng::boolField(adsManager, kBannerFlag);
}

void QVGDPRSettings::setBannerFlag(eng::GameObject& adsManager, bool value) {
    if (!eng::setBoolField(adsManager, kBannerFlag, value))
        eng::log::warning("QVGDPRSettings: the ads manager has no bool field " +
                          std::string(kBannerFlag));
}

void QVGDPRSettings::awake() {
    mylanguage = eng::Device::systemLanguage();
    languageISO = localeCode(debugOn, "QVGDPRSettings");
    myName = companyNameFor(appIdentifier(), myName, affiliatedCompanyName);
}

void QVGDPRSettings::start() {
    fillSettingsLabel();
}

void QVGDPRSettings::fillSettingsLabel() {
    if (!settingsLabel) return;
    if (const eng::TextRow<ConsentText>* texts = consentTexts().find(mylanguage, languageISO))
        settingsLabel->text = std::string((*texts)[ConsentText::Settings]);
}

void QVGDPRSettings::show(eng::Ref<eng::GameObject>& object, bool on) {
    if (object) object->setActive(on);
}

void QVGDPRSettings::activateSettings() {
    if (debugOn) eng::log::info("QVGDPRSettings: activateSettings");
    // Each object found is kept in its slot so that exit can show it again. If the name isn't
    // found, the slot is left as it was and nothing is hidden.
    auto hide = [](eng::Ref<eng::GameObject>& slot, std::string_view name) {
        if (eng::GameObject* o = eng::find(name)) {
            slot = o;
            o->setActive(false);
        }
    };
    hide(shopspot, "Shop Spot Android");
    hide(appspot, "App Spot Android");
    hide(socialNetwork, "Social Networks");
    hide(myQuitMenu, "Quit Menu");
    if (eng::GameObject* ads = eng::find("QuorvelAdsManager")) {
        myQuorvelAdsManager = ads;
        if (std::optional<bool> flag = bannerFlag(*ads)) {
            // The old value is saved before the flag is forced to true. Opening and exit must
            // therefore alternate: a second opening without an exit would save the forced true as
            // the value to restore.
            mydontShowBannerNow = *flag;
            setBannerFlag(*ads, true);
        }
    }
    fillTexts();
    // Copied after fillTexts so that the menu's heading takes the translated title and not the
    // scene's.
    if (wdTitleMenu && wdTitle) wdTitleMenu->text = wdTitle->text;
    show(Menu, true);
    show(backgroundPanel, true);
    // Registers this object as the open full-screen menu; exit closes it with the same object, and
    // update asks for the back key under it.
    eng::FullScreenMenus::open(gameObject());
}

void QVGDPRSettings::activatePrivacyPanel() {
    // The background panel is left alone here and in activateWithdrawPanel; only exit hides it.
    show(withdrawPanel, false);
    show(Menu, false);
    show(privacyPanel, true);
}

void QVGDPRSettings::activateWithdrawPanel() {
    show(withdrawPanel, true);
    show(Menu, false);
    show(privacyPanel, false);
}

void QVGDPRSettings::exit() {
    show(shopspot, true);
    show(appspot, true);
    show(socialNetwork, true);
    // Writes back the saved value and not a plain false, so a banner that was already held off
    // before the menu opened stays held off.
    if (myQuorvelAdsManager) setBannerFlag(*myQuorvelAdsManager, mydontShowBannerNow);
    show(myQuitMenu, true);
    show(withdrawPanel, false);
    show(privacyPanel, false);
    show(Menu, false);
    show(backgroundPanel, false);
    eng::FullScreenMenus::close(gameObject());
}

void QVGDPRSettings::Leave() {
    // The menu is closed and the hidden elements are restored first, so the game's screen is back
    // in place whether or not the page opens.
    exit();
    startRoutine(openPrivacyPage(publisherPrivacyPage, affiliatedPrivacyPage));
}

void QVGDPRSettings::OnClick() {
    eng::Engine& engine = eng::Engine::current();
    // These objects persist across scene loads; moved into the active scene, they are unloaded
    // with it, and the start-up begins without their old state. Names that aren't found are
    // skipped.
    for (std::string_view name :
         {std::string_view("QuorvelAdsManager"), std::string_view("QuorvelVideoAds"),
          GlobalVariables::kObjectName})
        if (eng::GameObject* o = eng::find(name)) engine.scenes().moveToActiveScene(o);
    // All four keys go together, since a remaining consent step or age would let the start-up take
    // the player as having already answered. The deletions are saved before the scene load is
    // requested.
    for (std::string_view key : {consentKeys::kAgeSelection, consentKeys::kGDPRset,
                                 consentKeys::kAgeTag, consentKeys::kAgeVerification})
        eng::Settings::deleteKey(key);
    eng::Settings::save();
    engine.scenes().loadScene(0);
}

void QVGDPRSettings::update() {
    if (!eng::FullScreenMenus::backKeyUp(gameObject())) return;
    // One branch runs for each key release. From the withdrawal panel the first release shows the
    // menu again and the second calls exit; with none of the three active, nothing happens.
    if (Menu && Menu->activeSelf()) {
        exit();
    } else if (withdrawPanel && withdrawPanel->activeSelf()) {
        show(withdrawPanel, false);
        show(Menu, true);
    } else if (privacyPanel && privacyPanel->activeSelf()) {
        show(privacyPanel, false);
        show(Menu, true);
    }
}

void QVGDPRSettings::fillTexts() {
    const eng::TextRow<ConsentText>* texts = consentTexts().find(mylanguage, languageISO);
    if (!texts) return;
    if (wdTitle) wdTitle->text = std::string((*texts)[ConsentText::WithdrawTitle]);
    if (wdText) wdText->text = withCompanyName((*texts)[ConsentText::WithdrawQuestion], myName);
    if (wdYes) wdYes->text = std::string((*texts)[ConsentText::Yes]);
    if (wdNo) wdNo->text = std::string((*texts)[ConsentText::No]);
    if (wdPrivacyPolicy) wdPrivacyPolicy->text = std::string((*texts)[ConsentText::PrivacyEntry]);
}

void QVGDPRSettings::setLanguage(int) {
    // Both fills follow because the panel texts and the settings label read the same two language
    // fields.
    rotateConsentLanguage(rotation_, languageISO, mylanguage);
    fillTexts();
    fillSettingsLabel();
}

bool deactivateWithdraw::mayWithdraw(int year, int consentStep, int currentYear) {
    // Born in 2000 and asked in 2025, a player is 25: step 1 gives true, while step 2 sets
    // consentDue and gives false, because there is no consent to withdraw yet. An unknown year
    // also gives false.
    return !playerAge(year, consentStep, currentYear).underAgeOfConsent();
}

void deactivateWithdraw::start() {
    // Without the global state (a game scene started on its own) no year is known.
    const GlobalVariables* global = GlobalVariables::find();
    // Year 0 lies outside the known range, so a missing global state hides the object.
    const int year = global ? global->ageVerifYear : 0;
    if (!mayWithdraw(year, eng::Settings::getInt(consentKeys::kGDPRset, 0),
                     eng::DeviceClock::currentYear()))
        gameObject().setActive(false);
}

void resolutionCheck::update() {
    const float w = static_cast<float>(eng::Screen::width());
    // Height over width: 1080 x 1920 gives 1.78, portrait; 1920 x 1080 gives 0.56, landscape; 1536
    // x 2048 gives 1.33, which falls to Cube. A zero width counts as 1 and avoids the division.
    const float r = w > 0 ? static_cast<float>(eng::Screen::height()) / w : 1.f;
    const bool portrait = r >= 1.5f, landscape = !portrait && r <= 0.67f;
    // Set again on each update, so a rotated or resized screen changes the layout; the three
    // conditions exclude each other.
    if (Portrait) Portrait->setActive(portrait);
    if (Landscape) Landscape->setActive(landscape);
    if (Cube) Cube->setActive(!portrait && !landscape);
}

}  // namespace qv
