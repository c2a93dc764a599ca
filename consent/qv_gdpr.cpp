/*
 * Runs a consent dialog whose accept toggle decides which of two labels is shown and whether the
 * confirm control is active. awake settles the language and company name, which start then needs
 * to fill the texts. After that the toggle's listener drives the controls, while update watches
 * the back key to swap this dialog for the age gate's panel.
 */
#include "consent/qv_gdpr.h"

#include "consent/consent_texts.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/full_screen_menus.h"
#include "engine/platform/device.h"

namespace qv {

ENG_REGISTER(QVGDPR) {
    b.field("publisherPrivacyPage", &QVGDPR::publisherPrivacyPage)
        .field("affiliatedPrivacyPage", &QVGDPR::affiliatedPrivacyPage)
        .field("affiliatedCompanyName", &QVGDPR::affiliatedCompanyName)
        .field("mylanguage", &QVGDPR::mylanguage)
        .field("languageISO", &QVGDPR::languageISO)
        .field("debugOn", &QVGDPR::debugOn)
        .field("bubbleText", &QVGDPR::bubbleText)
        .field("AcceptButton", &QVGDPR::AcceptButton)
        .field("AcceptedButton", &QVGDPR::AcceptedButton)
        .field("OKButton", &QVGDPR::OKButton)
        .field("Policy", &QVGDPR::Policy)
        .field("myName", &QVGDPR::myName)
        .field("ageVerfication", &QVGDPR::ageVerfication)
        .field("acceptToggle", &QVGDPR::acceptToggle)
        .field("confirmControl", &QVGDPR::confirmControl)
        .message("OnClick", &QVGDPR::OnClick)
        .message("setLanguage", &QVGDPR::setLanguage);
}

std::string localeCode(bool debugOn, std::string_view tag) {
    std::string code = eng::Device::iso3Language();
    // An empty code becomes "eng", so the text lookup always receives a usable code; the tag
    // serves only as a log prefix.
    if (code.empty()) {
        if (debugOn)
            eng::log::info(std::string(tag) + ": No Language the locale has no three-letter code");
        code = "eng";
    }
    if (debugOn) eng::log::info(std::string(tag) + ": My Language " + code);
    return code;
}

void QVGDPR::awake() {
    mylanguage = eng::Device::systemLanguage();
    languageISO = localeCode(debugOn, "Rating");
    // myName is both input and result: it goes in as the publisher's name and is overwritten with
    // the chosen one. This has to precede fillTexts, which inserts it in place of "{name}".
    myName = companyNameFor(appIdentifier(), myName, affiliatedCompanyName);
}

void QVGDPR::start() {
    if (eng::Toggle* toggle = acceptToggle.get()) {
        // The listener holds a Ref instead of a bare this and tests it on each call, so a toggle
        // change that comes when the reference is empty does nothing.
        eng::Ref<QVGDPR> self(this);
        toggle->onValueChanged([self](bool on) {
            if (QVGDPR* d = self.get()) d->showAccepted(on);
        });
        // The listener hears only later changes, so the toggle's initial state is applied by hand;
        // otherwise the confirm control could start out of step with it.
        showAccepted(toggle->isOn);
    }
    fillTexts();
}

void QVGDPR::onEnable() {
    // Recorded at each enabling, not just the first, so a reopened dialog also ignores the back
    // key for that one frame.
    enabledFrame_ = eng::Time::frameCount();
}

void QVGDPR::showAccepted(bool accepted) {
    if (AcceptButton) AcceptButton->gameObject().setActive(!accepted);
    if (AcceptedButton) AcceptedButton->gameObject().setActive(accepted);
    if (confirmControl) confirmControl->setActive(accepted);
}

void QVGDPR::fillTexts() {
    const eng::TextRow<ConsentText>* texts = consentTexts().find(mylanguage, languageISO);
    if (!texts) return;
    if (bubbleText) bubbleText->text = withCompanyName((*texts)[ConsentText::Statement], myName);
    if (AcceptButton) AcceptButton->text = std::string((*texts)[ConsentText::Accept]);
    if (AcceptedButton) AcceptedButton->text = std::string((*texts)[ConsentText::Accepted]);
    if (OKButton) OKButton->text = std::string((*texts)[ConsentText::Confirm]);
    if (Policy) Policy->text = withCompanyName((*texts)[ConsentText::Policy], myName);
}

void QVGDPR::OnClick() {
    startRoutine(openPrivacyPage(publisherPrivacyPage, affiliatedPrivacyPage));
}

void QVGDPR::setLanguage(int) {
    // Overwrites the same two language fields that awake filled, so fillTexts needs no separate
    // test path. The int argument is ignored; rotation_ holds the position between calls.
    rotateConsentLanguage(rotation_, languageISO, mylanguage);
    fillTexts();
}

void QVGDPR::update() {
    // The press that opened this dialog is not also a press on it.
    if (eng::Time::frameCount() == enabledFrame_) return;
    if (!eng::FullScreenMenus::backKeyUp(gameObject())) return;
    // The gate's panel is shown before this object is switched off; without a wired panel the
    // dialog simply closes.
    if (ageVerfication) ageVerfication->setActive(true);
    gameObject().setActive(false);
}

}  // namespace qv
