/*
 * Runs one banner network at a time and decides on each update whether to keep it, replace it or
 * take everything off screen. restartList parses the priority text into codes, startFrom picks the
 * first one not backing off, and checkAds removes the other banners and starts that network.
 * update then reads its status through activeStatus and leads back to startFrom or restartList.
 * While readyToShowAds is false this loop stands still until a scene load or a call from outside
 * starts it. Rotation runs on game time, grace and back-off on real time.
 */
#include "adnetworks/quorvel_ads_manager.h"

#include <algorithm>

#include "adnetworks/admob_banner_adapter.h"
#include "adnetworks/adx_banner_adapter.h"
#include "adnetworks/banner_priority_text.h"
#include "adnetworks/quorvel_banner.h"
#include "adnetworks/quorvel_house_ad.h"
#include "adnetworks/windows_adapters.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/core/persistent_object.h"
#include "engine/gui/gui.h"
#include "engine/platform/ads/ads_system.h"
#include "promo/outward_link.h"
#include "services/global_variables.h"
#include "services/qv_network.h"

namespace qv {

ENG_REGISTER(QuorvelAdsManager) {
    b.field("debug", &QuorvelAdsManager::debug)
        .field("printDebugLog", &QuorvelAdsManager::printDebugLog)
        .field("printDebugStreamer", &QuorvelAdsManager::printDebugStreamer)
        .field("testNoNetwork", &QuorvelAdsManager::testNoNetwork)
        .field("showTestGUIButtons", &QuorvelAdsManager::showTestGUIButtons)
        .field("secondsToWaitCheck", &QuorvelAdsManager::secondsToWaitCheck)
        .field("myAdsPriorityList", &QuorvelAdsManager::myAdsPriorityList)
        .field("listReceived", &QuorvelAdsManager::listReceived)
        .field("priorityAdsProviderCodeArray", &QuorvelAdsManager::priorityAdsProviderCodeArray)
        .field("dontShowBannerOnLevel", &QuorvelAdsManager::dontShowBannerOnLevel)
        .field("dontShowBannerNow", &QuorvelAdsManager::dontShowBannerNow)
        .field("showHouseAdBanner", &QuorvelAdsManager::showHouseAdBanner)
        .field("levelNoAds", &QuorvelAdsManager::levelNoAds)
        .field("activateAdmob", &QuorvelAdsManager::activateAdmob)
        .field("activateAdx", &QuorvelAdsManager::activateAdx)
        .field("activateQuorvel", &QuorvelAdsManager::activateQuorvel)
        .field("activateHouseAd", &QuorvelAdsManager::activateHouseAd)
        .field("activeBanner", &QuorvelAdsManager::activeBanner)
        .field("readyToShowAds", &QuorvelAdsManager::readyToShowAds)
        .message("checkBanner", &QuorvelAdsManager::checkBanner)
        .message("checkAds", &QuorvelAdsManager::checkAds)
        .message("removeAllAds", &QuorvelAdsManager::removeAllAds)
        .message("deactivateAds", &QuorvelAdsManager::deactivateAds)
        .message("activateAds", &QuorvelAdsManager::activateAds)
        .message("ShouldIBeActive", &QuorvelAdsManager::ShouldIBeActive);
}

namespace {

double realNow() {
    return eng::Time::realtimeSinceStartup();
}

float gameNow() {
    return static_cast<float>(eng::Time::time());
}

template <class T>
T* child(eng::Component& self, std::string_view name) {
    eng::Transform* t = self.transform().find(name);
    return t ? t->gameObject().getComponent<T>() : nullptr;
}

}  // namespace

void QuorvelAdsManager::awake() {
    // A later copy of the object stops here, before it subscribes or replaces the tap callback.
    // Its kept_ stays false, so checkBanner and onDestroy leave the first manager's work alone.
    if (!eng::keepFirstAcrossScenes(*this)) return;
    kept_ = true;
    adMob_ =
        child<QuorvelAdMobAndroidIOSAdapter>(*this, QuorvelAdMobAndroidIOSAdapter::kObjectName);
    adx_ = child<QuorvelAdxAdapter>(*this, QuorvelAdxAdapter::kObjectName);
    banner_ = child<QuorvelBanner>(*this, QuorvelBanner::kObjectName);
    houseAd_ = child<QuorvelHouseAd>(*this, QuorvelHouseAd::kObjectName);
    windows_ = child<QuorvelWindowsPhoneAdapter>(*this, QuorvelWindowsPhoneAdapter::kObjectName);
    eng::Ref<QuorvelAdsManager> self(this);
    // A scene that refused banners leaves readyToShowAds false, so each scene load tries again.
    sceneLoaded_ = eng::Engine::current().scenes().onSceneLoaded([self](eng::Scene&) {
        if (QuorvelAdsManager* manager = self.get()) manager->checkBanner();
    });
    if (auto* ads = eng::ads::AdsSystem::find())
        ads->setChildDirectedClick(
            [self](const std::shared_ptr<eng::ads::BannerView>& banner, std::string page) {
                if (QuorvelAdsManager* manager = self.get())
                    manager->startRoutine(manager->leaveThroughGate(banner, std::move(page)));
            });
}

// Waits frame by frame for the gate's decision and ends when the link does not open. The banner is
// held weakly, so the wait does not keep it alive, and the ads system hears of the departure only
// if the banner still exists.
eng::Routine QuorvelAdsManager::leaveThroughGate(std::weak_ptr<eng::ads::BannerView> banner,
                                                 std::string page) {
    const OutwardLink link("QuorvelAdsManager: a child-directed banner");
    while (!link.decided()) co_await eng::NextFrame{};
    if (!link.open(page)) co_return;
    if (auto shown = banner.lock())
        if (auto* ads = eng::ads::AdsSystem::find()) ads->bannerLeftApp(*shown);
}

QuorvelAdMobAndroidIOSAdapter* QuorvelAdsManager::adMob() const {
    return adMob_.get();
}
QuorvelAdxAdapter* QuorvelAdsManager::adx() const {
    return adx_.get();
}
QuorvelBanner* QuorvelAdsManager::serverBanner() const {
    return banner_.get();
}
QuorvelHouseAd* QuorvelAdsManager::houseAd() const {
    return houseAd_.get();
}
QuorvelWindowsPhoneAdapter* QuorvelAdsManager::windowsBanner() const {
    return windows_.get();
}

void QuorvelAdsManager::onDestroy() {
    if (sceneLoaded_) eng::Engine::current().scenes().unsubscribe(sceneLoaded_);
    sceneLoaded_ = 0;
    // Only the kept manager set this callback; a discarded copy that cleared it would take it away
    // from the manager still running.
    if (kept_)
        if (auto* ads = eng::ads::AdsSystem::find()) ads->setChildDirectedClick({});
}

void QuorvelAdsManager::log(const std::string& line) const {
    if (debug || printDebugLog) eng::log::info("QuorvelAdsManager: " + line);
}

bool QuorvelAdsManager::levelWithoutBanner() const {
    const int index = eng::Engine::current().scenes().activeScene().buildIndex();
    return std::find(dontShowBannerOnLevel.begin(), dontShowBannerOnLevel.end(), index) !=
           dontShowBannerOnLevel.end();
}

bool QuorvelAdsManager::bannersAllowed() const {
    // No banner is asked for before the age gate has given the player's age.
    const GlobalVariables* global = GlobalVariables::find();
    const bool ageKnown = global && global->ageVerifYear > 0;
    return !dontShowBannerNow && !levelWithoutBanner() && ageKnown;
}

bool QuorvelAdsManager::suppressed() const {
    return dontShowBannerLoading.get() || !bannersAllowed();
}

void QuorvelAdsManager::checkBanner() {
    if (!kept_ || readyToShowAds) return;
    if (bannersAllowed()) restartList();
}

// Starts again at the top of the list. With seven entries in the provider table, the default text
// gives codes 7, 1 and 2 first, which are case 6 (Ad Exchange), case 0 (AdMob) and case 1 (server
// banner). When banners are refused or the text holds no code, readyToShowAds stays false and
// update idles.
void QuorvelAdsManager::restartList() {
    readyToShowAds = false;
    if (!listReceived) {
        myAdsPriorityList = std::string(kDefaultBannerPriorityText);
        listReceived = true;
    }
    localAdsPriorityList = parseBannerPriorityText(myAdsPriorityList);
    actualPriorityBannerPosition = 0;
    if (!bannersAllowed()) return;
    if (localAdsPriorityList.empty()) {
        eng::log::warning("QuorvelAdsManager: the priority text \"" +
                          eng::log::outside(myAdsPriorityList) + "\" names no network: no banner");
        return;
    }
    resting_ = !startFrom(0);
    readyToShowAds = true;
    waitTimeToChangeAd = gameNow() + secondsToWaitCheck;
}

namespace {
// Code 1 is case 0, and a code beyond the table falls back to case 0: with seven entries, code 9
// gives 8, which is above 6. The size is made signed before the subtraction, so an empty table
// compares with -1 and not with a huge unsigned number. checkAds maps codes the same way.
int caseOf(int code, size_t codeTable) {
    const int selected = code - 1;
    return selected > static_cast<int>(codeTable) - 1 ? 0 : selected;
}
}  // namespace

bool QuorvelAdsManager::backingOff(int networkCase) const {
    if (networkCase < 0 || networkCase > 6) return false;
    return realNow() < retryAt_[static_cast<size_t>(networkCase)];
}

bool QuorvelAdsManager::startFrom(int position) {
    const int count = static_cast<int>(localAdsPriorityList.size());
    for (int p = position; p < count; ++p) {
        const int code = localAdsPriorityList[static_cast<size_t>(p)];
        if (backingOff(caseOf(code, priorityAdsProviderCodeArray.size()))) continue;
        actualPriorityBannerPosition = p;
        checkAds(code);
        return true;
    }
    return false;
}

void QuorvelAdsManager::failed(int networkCase) {
    // "No network" leaves the case before it in charge: its status is not a failure of its own.
    if (networkCase < 0 || networkCase > 6 || networkCase == 4) return;
    double& backOff = backOff_[static_cast<size_t>(networkCase)];
    // With the default rotation of 60 s the waits run 5, 10, 20, 40 and then 60, as 80 is cut. The
    // inner max keeps the cap from falling below the grace period when secondsToWaitCheck is under
    // 5.
    backOff = backOff == 0
                  ? kGraceSeconds
                  : std::min(backOff * 2, std::max<double>(secondsToWaitCheck, kGraceSeconds));
    retryAt_[static_cast<size_t>(networkCase)] = realNow() + backOff;
    log("network case " + std::to_string(networkCase) + " failed; skipped for " +
        std::to_string(static_cast<int>(backOff)) + " s");
}

// Only cases 0, 1 and 6 start anything. If AdMob or Ad Exchange is switched off or absent,
// activeStatus gives an empty text, which update counts as a failure at once, so the walk moves on
// without a grace period.
void QuorvelAdsManager::checkAds(int code) {
    int selected = code - 1;
    if (selected > static_cast<int>(priorityAdsProviderCodeArray.size()) - 1) selected = 0;
    if (selected < 0 || selected > 6) return;
    readyToShowAds = false;
    // A network started now is on screen until the next removal, also when it started while
    // banners are held off (a scene behind the loading indicator).
    levelNoAds = false;
    // Case 4 has no status of its own: activeBanner keeps the earlier case, while startedCase_
    // becomes 4 so that failed() sets no back-off for either.
    if (selected != 4) activeBanner = selected;
    startedCase_ = selected;
    log("network case " + std::to_string(selected));
    switch (selected) {
        case 0:
            if (activateAdmob && !eng::Application::isWindowsStore() && adMob_) {
                removeAllAds("admob");
                adMob_->ShowAd();
            }
            break;
        case 1:
            if (activateQuorvel && banner_) {
                removeAllAds("quorvel");
                // The removal above spares this banner, so its old flags are cleared here; a
                // leftover adOK would pass for success of the new picture.
                banner_->error = false;
                banner_->adOK = false;
                banner_->createBanner();
            }
            break;
        case 6:
            if (activateAdx && adx_) {
                removeAllAds("adx");
                adx_->ShowAd();
            }
            break;
        default:
            break;
    }
    readyToShowAds = true;
}

std::string QuorvelAdsManager::activeStatus() {
    switch (activeBanner) {
        case 0:
            return activateAdmob && adMob_ ? adMob_->CheckAd() : "";
        case 1:
            return banner_ ? banner_->CheckAd() : "";
        case 5:
            return "OSnotSupported";
        case 6:
            return activateAdx && adx_ ? adx_->CheckAd() : "";
        default:
            return "";
    }
}

void QuorvelAdsManager::update() {
    if (!readyToShowAds) return;
    // Zero makes the rotation due, so the first adOK after the hold restarts the list. The server
    // banner depends on this: a removal hides it but leaves its adOK set.
    if (dontShowBannerNow || dontShowBannerLoading.get()) waitTimeToChangeAd = 0;
    if (suppressed()) {
        // levelNoAds lets the removal run once per hold. checkAds clears it, so a network started
        // during the hold is removed by the next update.
        if (!levelNoAds) removeAllAds("all");
        levelNoAds = true;
        return;
    }
    levelNoAds = false;
    const bool offline = testNoNetwork || !QVNetwork::QVOnline();
    if (offline) {
        // The flag is set even without a house ad child, so the removal does not repeat on each
        // update; adOK, activateAds or a placement change clears it.
        if (!showHouseAdBanner && activateHouseAd) {
            removeAllAds("all");
            showHouseAdBanner = true;
            if (houseAd_) houseAd_->createBanner();
            log("offline: house banner");
        }
        return;
    }
    if (resting_) {
        // Every network is backing off; the walk starts again once the first may be asked.
        if (std::any_of(retryAt_.begin(), retryAt_.end(),
                        [](double at) { return at > 0 && realNow() >= at; }))
            restartList();
        return;
    }
    const std::string status = activeStatus();
    // The grace period starts at the first adNotOK and later ones do not extend it: begun at 100
    // s, it runs out once the clock passes 105 s. An error, an unsupported system or an empty
    // status fails without this wait.
    if (status == "adNotOK" && giveTheAdSomeTime == 0)
        giveTheAdSomeTime = realNow() + kGraceSeconds;
    const bool failed = (status == "adNotOK" && realNow() > giveTheAdSomeTime) ||
                        status == "OSnotSupported" || status == "error" || status.empty();
    if (failed) {
        giveTheAdSomeTime = 0;
        // startedCase_ takes the back-off, not activeBanner, as the two differ for case 4. The
        // local flag hides the method of the same name, hence the this->.
        this->failed(startedCase_);
        waitTimeToChangeAd = gameNow() + secondsToWaitCheck;
        // Past the end of the list the walk begins again at the top, where restartList sets
        // resting_ if every listed network is backing off.
        if (!startFrom(actualPriorityBannerPosition + 1)) restartList();
        return;
    }
    if (status == "adOK") {
        // Only cases 0, 1 and 6 can answer adOK, so the index stays within the seven entries.
        backOff_[static_cast<size_t>(activeBanner)] = 0;
        retryAt_[static_cast<size_t>(activeBanner)] = 0;
        if (houseAd_) houseAd_->showHouseAdBanner = false;
        showHouseAdBanner = false;
        giveTheAdSomeTime = 0;
        if (gameNow() > waitTimeToChangeAd) {
            waitTimeToChangeAd = gameNow() + secondsToWaitCheck;
            restartList();
        }
    }
}

// Spares the named network and passes over those whose activate flag is off; "all" matches no name
// and so spares none. The server banner is only hidden: its adOK stays, and clearing loadingStatus
// keeps a picture still on its way from appearing later.
void QuorvelAdsManager::removeAllAds(std::string noRemove) {
    if (noRemove != "admob" && activateAdmob && adMob_) adMob_->RemoveAd();
    if (noRemove != "adx" && activateAdx && adx_) adx_->RemoveAd();
    if (houseAd_) houseAd_->showHouseAdBanner = false;
    if (noRemove != "quorvel" && activateQuorvel && banner_) {
        banner_->error = false;
        banner_->showBanner = false;
        banner_->loadingStatus = false;
    }
}

void QuorvelAdsManager::deactivateAds() {
    removeAllAds("all");
    readyToShowAds = false;
}

void QuorvelAdsManager::activateAds() {
    showHouseAdBanner = false;
    // A grace period begun before the pause must not count against the network started now.
    giveTheAdSomeTime = 0;
    actualPriorityBannerPosition = 0;
    waitTimeToChangeAd = gameNow() + secondsToWaitCheck;
    restartList();
}

void QuorvelAdsManager::ShouldIBeActive(std::string adSystem) {
    if (adSystem == "admob" && activeBanner != 0 && adMob_) adMob_->RemoveAd();
    if (adSystem == "adx" && activeBanner != 6 && adx_) adx_->RemoveAd();
}

void QuorvelAdsManager::setAdapterPositions(const std::string& position) {
    if (windows_) windows_->SetPosition(position);
    if (adx_) adx_->SetPosition(position);
    if (adMob_) adMob_->SetPosition(position);
    if (houseAd_) houseAd_->SetPosition(position);
}

void QuorvelAdsManager::onGUI() {
    if (!showTestGUIButtons) return;
    eng::GUI::setDepth(-1100000);
    if (eng::GUI::button({250, 261, 90, 60}, testNoNetwork ? "Network ON" : "Network OFF"))
        testNoNetwork = !testNoNetwork;
    const struct {
        float y;
        const char* label;
        bool* flag;
        bool on;
        const char* line;
    } buttons[] = {{661, "Activate ADMOB", &activateAdmob, true, "Admob activated"},
                   {721, "DEACTIVATE ADMOB", &activateAdmob, false, "Admob DEactivated"},
                   {861, "Activate ADX", &activateAdx, true, "Adx activated"},
                   {921, "DEACTIVATE ADX", &activateAdx, false, "Adx DEactivated"}};
    for (const auto& b : buttons)
        if (eng::GUI::button({350, b.y, 150, 60}, b.label)) {
            // This has to come before the flag changes, since removeAllAds skips a network that is
            // switched off and its banner would stay on screen.
            removeAllAds("all");
            *b.flag = b.on;
            eng::log::info(b.line);
        }
}

}  // namespace qv
