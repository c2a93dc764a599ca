/*
 * Bridges the game and the Windows ad code through plain callbacks and a few status flags. On
 * start the ids and the size for the running platform are copied into wpApplicationId, wpAdUnitId,
 * width and height. After that, show, refresh, remove and position calls turn into events, and
 * each event hands over the adapter itself so that a handler can read those values. Failures come
 * back the other way, as text in ErrorReceived, which update picks up. The flags _bannerCreated,
 * adOK and error link the two directions and decide which events may still be raised.
 */
#include "adnetworks/windows_adapters.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"

namespace qv {

ENG_REGISTER(QuorvelWindowsPhoneAdapter) {
    b.field("wpApplicationIdWSA", &QuorvelWindowsPhoneAdapter::wpApplicationIdWSA)
        .field("wpAdUnitIdWSA", &QuorvelWindowsPhoneAdapter::wpAdUnitIdWSA)
        .field("wpApplicationIdPhone", &QuorvelWindowsPhoneAdapter::wpApplicationIdPhone)
        .field("wpAdUnitIdPhone", &QuorvelWindowsPhoneAdapter::wpAdUnitIdPhone)
        .field("widthWSA", &QuorvelWindowsPhoneAdapter::widthWSA)
        .field("heightWSA", &QuorvelWindowsPhoneAdapter::heightWSA)
        .field("widthPhone", &QuorvelWindowsPhoneAdapter::widthPhone)
        .field("heightPhone", &QuorvelWindowsPhoneAdapter::heightPhone)
        .field("ErrorReceived", &QuorvelWindowsPhoneAdapter::ErrorReceived)
        .field("adAlignement", &QuorvelWindowsPhoneAdapter::adAlignement)
        .field("DebugOn", &QuorvelWindowsPhoneAdapter::DebugOn)
        .field("test", &QuorvelWindowsPhoneAdapter::test)
        .message("ShowAd", &QuorvelWindowsPhoneAdapter::ShowAd)
        .message("RefreshAd", &QuorvelWindowsPhoneAdapter::RefreshAd)
        .message("RemoveAd", &QuorvelWindowsPhoneAdapter::RemoveAd)
        .message("SetPosition", &QuorvelWindowsPhoneAdapter::SetPosition);
}

ENG_REGISTER(QuorvelWindowsInterstitialAdapter) {}

void QuorvelWindowsPhoneAdapter::raise(const AdapterEvent& event) {
    // An event without a subscriber is an empty std::function, and calling it would throw
    // std::bad_function_call.
    if (event) event(*this);
}

void QuorvelWindowsPhoneAdapter::syncAlignement() {
    // The enum value is the index into the name table, so both must keep the same order: right is
    // 2 and gives "right". adAlignement is a registered field that can change without this call,
    // which is why the text is renewed before a change of alignment is raised.
    alignement =
        std::string(eng::EnumNames<placementEnum>::names[static_cast<size_t>(adAlignement)]);
}

void QuorvelWindowsPhoneAdapter::start() {
    syncAlignement();
    raise(displayAdsEvent);
    raise(hideAdsEvent);
    const struct {
        std::string* id;
        std::string_view fallback, what;
    } ids[] = {
        {&wpAdUnitIdPhone, kDefaultPhoneUnitId, "NO Ad-Unit-ID FOR Windows Ads on Windows Phone"},
        {&wpApplicationIdPhone, kDefaultPhoneAppId,
         "NO Application-ID FOR Windows Ads on Windows Phone"},
        {&wpAdUnitIdWSA, kDefaultWSAUnitId, "NO Ad-Unit-ID FOR Windows Ads on Windows WSA"},
        {&wpApplicationIdWSA, kDefaultWSAAppId,
         "NO Application-ID FOR Windows Ads on Windows WSA"}};
    // The table holds pointers to the members, so a fallback is written straight into the field.
    // Ids that are already set are kept.
    for (const auto& entry : ids) {
        if (!entry.id->empty()) continue;
        *entry.id = std::string(entry.fallback);
        if (DebugOn)
            eng::log::warning(std::string(entry.what) + " FOUND!!!! - Setting id to standard id.");
    }
    // This choice is made once, after the fallbacks are in place. Later changes to the
    // per-platform fields no longer reach width, height or the two ids in use.
    const bool store = eng::Application::isWindowsStore();
    wpApplicationId = store ? wpApplicationIdWSA : wpApplicationIdPhone;
    wpAdUnitId = store ? wpAdUnitIdWSA : wpAdUnitIdPhone;
    width = store ? widthWSA : widthPhone;
    height = store ? heightWSA : heightPhone;
    // Test ids come last so that they win over configured and fallback ids alike; the size stays
    // that of the platform.
    if (test) {
        wpApplicationId = std::string(kTestAppId);
        wpAdUnitId = std::string(kTestUnitId);
    }
}

void QuorvelWindowsPhoneAdapter::createBanner() {
    // No method here clears this flag again, not even RemoveAd, so it means that a banner was once
    // asked for, not that one is visible.
    _bannerCreated = true;
    syncAlignement();
    raise(changeAlignementEvent);
    raise(displayAdsEvent);
    // Success is assumed as soon as the events are raised; a failure shows up later through
    // ErrorReceived.
    adOK = true;
}

void QuorvelWindowsPhoneAdapter::ShowAd() {
    error = adOK = false;
    createBanner();
}

void QuorvelWindowsPhoneAdapter::RefreshAd() {
    error = false;
    // Unlike ShowAd, a refresh leaves adOK true for the handlers if a banner was already created.
    // Both calls end with it true.
    adOK = _bannerCreated;
    createBanner();
}

void QuorvelWindowsPhoneAdapter::RemoveAd() {
    error = adOK = false;
    if (_bannerCreated) raise(hideAdsEvent);
}

std::string QuorvelWindowsPhoneAdapter::CheckAd() const {
    if (eng::Application::isEditor()) return "adNotOK";
    // error has to be tested first: update sets it without clearing adOK, so after a failed banner
    // both are true.
    return error ? "error" : adOK ? "adOK" : "adNotOK";
}

void QuorvelWindowsPhoneAdapter::SetPosition(std::string position) {
    if (position == "top" || position == "bottom") {
        adAlignement = position == "top" ? placementEnum::top : placementEnum::bot;
        syncAlignement();
        if (adOK && !error) {
            raise(changeAlignementEvent);
            raise(displayAdsEvent);
        }
    }
    // Runs for unknown positions too. After RemoveAd, for example, adOK is false and
    // _bannerCreated true, so SetPosition("top") only stores the placement and hides the banner
    // again; the next createBanner uses the new placement.
    if ((error || !adOK) && _bannerCreated) raise(hideAdsEvent);
}

void QuorvelWindowsPhoneAdapter::update() {
    if (ErrorReceived.empty()) return;
    if (_bannerCreated) raise(hideAdsEvent);
    if (DebugOn) eng::log::info("WindowsBanner: " + ErrorReceived);
    // Clearing the text makes each report count once, while error stays set until ShowAd,
    // RefreshAd or RemoveAd.
    ErrorReceived.clear();
    error = true;
}

void QuorvelWindowsPhoneAdapter::onGUI() {
    if (!test || eng::GUI::isLayoutPass()) return;
    const int touches = eng::Input::touchCount();
    if (touches == 3) raise(hideAdsEvent);
    if (touches == 2) raise(displayAdsEvent);
    if (eng::Input::getKeyDown(eng::KeyCode::A)) raise(displayAdsEvent);
    if (eng::Input::getKeyDown(eng::KeyCode::Q)) raise(hideAdsEvent);
    if (eng::Input::getKeyDown(eng::KeyCode::C)) raise(setIdEvent);
    const struct {
        eng::KeyCode key;
        placementEnum to;
    } arrows[] = {{eng::KeyCode::UpArrow, placementEnum::top},
                  {eng::KeyCode::DownArrow, placementEnum::bot},
                  {eng::KeyCode::RightArrow, placementEnum::right},
                  {eng::KeyCode::LeftArrow, placementEnum::left}};
    for (const auto& a : arrows)
        if (eng::Input::getKeyDown(a.key)) {
            adAlignement = a.to;
            syncAlignement();
            raise(changeAlignementEvent);
        }
    // W wins if both keys go down together. Both sides change by the same amount, so 480 x 80
    // becomes 490 x 90 and the proportions shift.
    const int step = eng::Input::getKeyDown(eng::KeyCode::W)   ? 10
                     : eng::Input::getKeyDown(eng::KeyCode::S) ? -10
                                                               : 0;
    if (step != 0) {
        width += step;
        height += step;
        raise(resizeAdsEvent);
    }
}

}  // namespace qv
