/*
 * Builds the list of birth years, records the tapped one and turns it into a stored age and
 * consent state. The two halves share no pointer to the choice: a tap writes the pending year to
 * the settings store, and the confirm control reads it back and checks it again. From there an age
 * below the limit is stored at once, while an older one goes through the dialog and is stored by
 * its confirmation. In both cases the keys are written before the year is copied to the global
 * object and the age log is sent.
 */
#include "consent/age_gate.h"

#include "consent/age_log.h"
#include "consent/consent_keys.h"
#include "consent/player_age.h"
#include "engine/core/application.h"
#include "engine/core/calendar.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/input/full_screen_menus.h"
#include "services/global_variables.h"

namespace qv {

namespace {

constexpr std::string_view kDriverObject = "PreAd";
constexpr std::string_view kGateObject = "Quorvel Age Verification";

eng::Color withAlpha(eng::Color c, float alpha) {
    c.a = alpha;
    return c;
}

// Reads the year back from the settings store, so it has to run after kAgeVerification is written.
// Without a GlobalVariables object it does nothing.
void copyYearToGlobal() {
    if (GlobalVariables* global = GlobalVariables::find())
        global->ageVerifYear = eng::Settings::getInt(consentKeys::kAgeVerification, 0);
}

}  // namespace

ENG_REGISTER(CellYear) {
    b.field("year", &CellYear::year)
        .field("text", &CellYear::text)
        .field("image", &CellYear::image)
        .message("OnClick", &CellYear::OnClick);
}

// The cells, the last cell and the instance are not registered: awake and start fill them at run
// time.
ENG_REGISTER(AgeModule) {
    b.field("settingsKeyTag", &AgeModule::settingsKeyTag)
        .field("content", &AgeModule::content)
        .field("cellTemplate", &AgeModule::cellTemplate)
        .field("playButton", &AgeModule::playButton)
        .field("scrollbar", &AgeModule::scrollbar)
        .field("currentYear", &AgeModule::currentYear);
}

ENG_REGISTER(PlayButton) {
    b.field("GDPR", &PlayButton::GDPR)
        .message("OnClick", &PlayButton::OnClick)
        .message("OnClickAfterGDPR", &PlayButton::OnClickAfterGDPR);
}

// The choice is saved before the module is looked up, so it is kept even when no AgeModule exists
// to highlight it.
void CellYear::OnClick() {
    eng::Settings::setInt(consentKeys::kAgeSelection, year);
    eng::Settings::save();
    AgeModule* module = AgeModule::Instance();
    if (!module) return;
    module->highlight(*this);
    if (module->playButton) module->playButton->setActive(true);
}

// For 2025 the result is 100 / 125 = 0.8. The check against 1901 also keeps the divisor at 1 or
// more.
std::optional<float> AgeModule::startScrollValue(int year) {
    if (year < consentKeys::kFirstYear) return std::nullopt;
    return 100.f / static_cast<float>(year - 1900);
}

// Publishes the instance that CellYear::OnClick reaches, and hides the confirm control until a tap
// shows it.
void AgeModule::awake() {
    instance = this;
    cells.clear();
    if (playButton) playButton->setActive(false);
}

void AgeModule::start() {
    currentYear = eng::DeviceClock::currentYear();
    // The start-up switches the gate on for every launch; a returning player who has answered
    // both steps never sees it (nor has the back key quit through it). A stored year that is no
    // year of birth is no answer: the start-up drops it and the gate asks again.
    if (isKnownBirthYear(eng::Settings::getInt(consentKeys::kAgeVerification, 0), currentYear) &&
        eng::Settings::getInt(consentKeys::kGDPRset, 0) != 0)
        if (eng::GameObject* gate = eng::find(kGateObject)) gate->setActive(false);
    // Hiding the gate above does not end start, so the list is built either way and is there if
    // showGateAgain brings the gate back.
    if (!cellTemplate || !content) {
        eng::log::warning(
            "AgeModule: no year-cell template or list container; the list stays empty");
        return;
    }
    eng::Engine& engine = eng::Engine::current();
    // Keeps the template itself from showing as a row. Each clone is switched on at the end of its
    // round, after its year and label are set.
    cellTemplate->setActive(false);
    // Counts down with both ends included: 2025 gives 125 cells, and a current year before 1901
    // gives none.
    for (int year = currentYear; year >= consentKeys::kFirstYear; --year) {
        eng::GameObject* cell =
            engine.instantiate(*cellTemplate, &content->gameObject().transform());
        cell->setName("YEAR " + std::to_string(year));
        cell->transform().localScale = cellTemplate->transform().localScale;
        CellYear* c = cell->getComponent<CellYear>();
        // Uses the template's own CellYear when it has one, so a row does not end up with two.
        if (!c) c = cell->addComponent<CellYear>();
        c->year = year;
        c->image = cell->getComponent<eng::Image>();
        if (cell->transform().childCount() > 0)
            if (eng::Text* label =
                    cell->transform().child(0)->gameObject().getComponent<eng::Text>()) {
                c->text = label;
                label->text = std::to_string(year);
            }
        cell->setActive(true);
        cells.emplace_back(c);
        cellYear = c;
    }
    if (const std::optional<float> value = startScrollValue(currentYear); value && scrollbar)
        scrollbar->setValue(*value);
}

void AgeModule::onEnable() {
    // update compares against this frame number, so a back press in the frame that enabled the
    // gate is ignored.
    enabledFrame_ = eng::Time::frameCount();
}

void AgeModule::update() {
    // The back press that brought the gate back from the consent dialog does not also quit.
    if (eng::Time::frameCount() != enabledFrame_ && eng::FullScreenMenus::backKeyUp(gameObject()))
        eng::Application::quit();
}

// Resetting every cell first means that the previous choice need not be remembered. The chosen
// cell is painted last because the loop resets it too.
void AgeModule::highlight(const CellYear& chosen) {
    for (const eng::Ref<CellYear>& ref : cells) {
        CellYear* cell = ref.get();
        if (!cell) continue;
        if (eng::Image* i = cell->image.get())
            i->color = withAlpha(eng::Color::white(), i->color.a);
        if (eng::Text* t = cell->text.get()) t->color = withAlpha(eng::Color::black(), t->color.a);
    }
    if (eng::Image* i = chosen.image.get()) i->color = withAlpha({0, 0, 1, 1}, i->color.a);
    if (eng::Text* t = chosen.text.get()) t->color = withAlpha(eng::Color::white(), t->color.a);
}

// A missing key reads as 0 and fails the lower bound. The upper bound comes from the clock at the
// time of the press, not from the list.
std::optional<int> PlayButton::pendingYear() {
    const int year = eng::Settings::getInt(consentKeys::kAgeSelection, 0);
    if (year < consentKeys::kFirstYear || year > eng::DeviceClock::currentYear()) {
        eng::log::warning("PlayButton: the pending year " + std::to_string(year) +
                          " is not one of the list's; the age gate is asked again");
        return std::nullopt;
    }
    return year;
}

// Undoes the switch to the dialog made in OnClick: the dialog goes off, and the gate and this
// control's parent come back on.
void PlayButton::showGateAgain() {
    if (GDPR) GDPR->setActive(false);
    if (eng::GameObject* gate = eng::find(kGateObject)) gate->setActive(true);
    if (eng::Transform* parent = transform().parent()) parent->gameObject().setActive(true);
}

void PlayButton::OnClick() {
    if (confirmed_) return;
    const std::optional<int> selection = pendingYear();
    if (!selection) {
        showGateAgain();
        return;
    }
    // Only the years are subtracted, without month or day. In 2025, 2010 gives 15 and skips the
    // dialog, while 2009 gives 16 and opens it.
    const int age = eng::DeviceClock::currentYear() - *selection;
    if (age < consentKeys::kConsentAge) {
        confirmed_ = true;
        eng::Settings::setInt(consentKeys::kGDPRset, 2);
        eng::Settings::setInt(consentKeys::kAgeVerification, *selection);
        eng::Settings::save();
        copyYearToGlobal();
        QVAgeLog::send();
        if (GDPR) GDPR->setActive(false);
        // The driver is told only on this branch; the dialog's confirmation sends it no message.
        if (eng::GameObject* driver = eng::find(kDriverObject)) driver->sendMessage("ageVerif");
        return;
    }
    // Nothing is stored yet and confirmed_ stays false, since OnClickAfterGDPR on this same
    // component would otherwise return at once.
    if (GDPR) GDPR->setActive(true);
    if (eng::Transform* parent = transform().parent()) parent->gameObject().setActive(false);
}

void PlayButton::OnClickAfterGDPR() {
    if (confirmed_) return;
    // Consent without an age would leave the start-up waiting for a year for ever.
    const std::optional<int> selection = pendingYear();
    if (!selection) {
        showGateAgain();
        return;
    }
    confirmed_ = true;
    // The year is saved before the consent state. If the app ends between the two saves, the store
    // holds a year without consent, and start leaves the gate on because it needs both.
    eng::Settings::setInt(consentKeys::kAgeVerification, *selection);
    eng::Settings::save();
    eng::Settings::setInt(consentKeys::kGDPRset, 1);
    eng::Settings::save();
    copyYearToGlobal();
    QVAgeLog::send();
    if (GDPR) GDPR->setActive(false);
}

}  // namespace qv
