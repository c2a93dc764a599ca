/*
 * Turns calls on ad objects into timed events on the engine clock. Load, show and destroy go to
 * the running AdsSystem, which puts its answers in pending_, and beginFrame() fires those that are
 * due. A full-screen ad goes from loaded_ to shown_ in show(), gets its view and the pause when
 * its queued opening fires, and ends through endShownAd() followed by releaseHold(). shown_ marks
 * the ad from show() on, while holding_ is set only once it has opened, so the two differ for
 * about a frame. Ads are held weakly here, apart from the rewarded video, so the app must keep its
 * own pointer.
 */
#include "engine/platform/ads/ads_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/full_screen_menus.h"
#include "engine/platform/ads/ad_banner_view.h"
#include "engine/platform/ads/ad_display.h"
#include "engine/platform/ads/ad_screen_view.h"
#include "engine/platform/platform.h"

namespace eng::ads {

// ---- requests ------------------------------------------------------------------------------

std::optional<std::string> AdRequest::extra(std::string_view key) const {
    // addExtra() overwrites a key in place, so in a request built by it the first match is the
    // only one.
    for (auto& [k, v] : extras)
        if (k == key) return v;
    return std::nullopt;
}

// Adding a key again changes its value and keeps its place: a=1, b=2, a=3 gives a=3, b=2.
AdRequestBuilder& AdRequestBuilder::addExtra(std::string key, std::string value) {
    for (auto& [k, v] : request_.extras)
        if (k == key) {
            v = std::move(value);
            return *this;
        }
    request_.extras.emplace_back(std::move(key), std::move(value));
    return *this;
}

AdRequestBuilder& AdRequestBuilder::tagForChildDirectedTreatment(bool childDirected) {
    request_.childDirected = childDirected;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::addTestDevice(std::string deviceId) {
    request_.testDevices.push_back(std::move(deviceId));
    return *this;
}

// ---- sizes ---------------------------------------------------------------------------------

const AdSize AdSize::SmartBanner{0, 0, true};
const AdSize AdSize::Banner{320, 50, false};

// 50 dp at 420 dpi is 50 × 420 / 160 = 131.25, so 131 pixels.
int dpToPixels(int dp, float dpi) {
    if (dpi <= 0) dpi = 160;
    return static_cast<int>(std::lround(dp * dpi / 160.0));
}

// Both limits are inclusive: 800 pixels at 320 dpi are exactly 400 dp and give 32, while 1920
// pixels at 480 dpi are 640 dp and give 50.
int smartBannerHeightDp(int screenHeightPixels, float dpi) {
    if (dpi <= 0) dpi = 160;
    double heightDp = screenHeightPixels * 160.0 / dpi;
    if (heightDp <= 400) return 32;
    if (heightDp <= 720) return 50;
    return 90;
}

int AdSize::widthPixels() const {
    AdDisplay d = AdDisplay::current();
    // The smart width is taken in pixels as it is, so it fills the display with no rounding by way
    // of dp.
    return smart ? d.width : dpToPixels(width, d.dpi);
}

int AdSize::heightPixels() const {
    AdDisplay d = AdDisplay::current();
    return dpToPixels(smart ? smartBannerHeightDp(d.height, d.dpi) : height, d.dpi);
}

// This text is also part of the key in bannerRecord(), so a change of format changes how showings
// are grouped. A display 1080 pixels wide at 420 dpi prints a width of 411.
std::string AdSize::describe() const {
    if (!smart) return std::to_string(width) + "x" + std::to_string(height);
    AdDisplay d = AdDisplay::current();
    int widthDp = static_cast<int>(std::lround(d.width * 160.0 / d.dpi));
    return "smart " + std::to_string(widthDp) + "x" +
           std::to_string(smartBannerHeightDp(d.height, d.dpi));
}

Rect bannerRect(AdPosition position, int widthPixels, int heightPixels, int displayWidth,
                int displayHeight) {
    const float w = static_cast<float>(widthPixels), h = static_cast<float>(heightPixels);
    // Rounded down to a whole pixel: 320 on a display of 1081 starts at 380, not 380.5. A banner
    // wider than the display gets a negative x and hangs over both sides.
    const float centreX = std::floor((static_cast<float>(displayWidth) - w) / 2);
    const float right = static_cast<float>(displayWidth) - w,
                bottom = static_cast<float>(displayHeight) - h;
    switch (position) {
        case AdPosition::Top:
            return {centreX, 0, w, h};
        case AdPosition::Bottom:
            return {centreX, bottom, w, h};
        case AdPosition::TopLeft:
            return {0, 0, w, h};
        case AdPosition::TopRight:
            return {right, 0, w, h};
        case AdPosition::BottomLeft:
            return {0, bottom, w, h};
        case AdPosition::BottomRight:
            return {right, bottom, w, h};
        case AdPosition::Center:
            // bottom is the free height left by the banner, so half of it centres the banner: 1920
            // - 50 = 1870 puts the top at 935.
            return {centreX, std::floor(bottom / 2), w, h};
    }
    return {centreX, bottom, w, h};
}

const char* kindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::RewardedVideo:
            return "rewarded video";
        case AdKind::Banner:
            return "banner";
    }
    return "ad";
}

const char* positionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "top";
        case AdPosition::Bottom:
            return "bottom";
        case AdPosition::TopLeft:
            return "top left";
        case AdPosition::TopRight:
            return "top right";
        case AdPosition::BottomLeft:
            return "bottom left";
        case AdPosition::BottomRight:
            return "bottom right";
        case AdPosition::Center:
            return "center";
    }
    return "?";
}

std::string describe(const ShownAdRecord& record) {
    std::string text;
    switch (record.ending) {
        case AdEnding::StillUp:
            text = "still up";
            break;
        case AdEnding::Closed:
            text = "closed";
            break;
        case AdEnding::Destroyed:
            text = "destroyed while up";
            break;
    }
    if (record.rewarded) text += ", rewarded";
    if (record.clicked) text += ", clicked";
    return text;
}

// ---- ad objects ----------------------------------------------------------------------------

void Ad::startLoad(const AdRequest& request) {
    if (auto* s = AdsSystem::find())
        s->load(*this, request);
    else
        log::warning("ads: no ads system installed; load of " + unitId_ + " dropped");
}

void Ad::startShow() {
    if (auto* s = AdsSystem::find())
        s->show(*this);
    else
        log::warning("ads: no ads system installed; show of " + unitId_ + " dropped");
}

// The token goes up so that a load still under way finds itself outdated. The flags change before
// the system is told, and a second call does nothing.
void Ad::markDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = false;
    ++loadToken_;
    if (auto* s = AdsSystem::find()) s->destroyed(*this);
}

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string unitId) {
    // The constructor is private, which rules out make_shared. The ad has to be owned by a
    // shared_ptr, because queue() reaches it through weak_from_this().
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unitId)));
}

std::shared_ptr<RewardBasedVideoAd> RewardBasedVideoAd::instance() {
    if (auto* s = AdsSystem::find()) return s->rewardedVideo();
    log::warning("ads: no ads system installed; the rewarded video will not load");
    // Without a system each call makes a separate object, so handlers added to one are not on the
    // next.
    return std::make_shared<RewardBasedVideoAd>();
}

void RewardBasedVideoAd::load(const AdRequest& request, std::string unitId) {
    // The id must be in place before startLoad(), which reads it from the ad for the load record
    // and the fill policy.
    setUnitId(std::move(unitId));
    startLoad(request);
}

std::shared_ptr<BannerView> BannerView::create(std::string unitId, AdSize size,
                                               AdPosition position) {
    std::shared_ptr<BannerView> banner(new BannerView(std::move(unitId), size, position));
    // The system keeps a weak pointer: once the caller drops the banner it is no longer drawn or
    // counted.
    if (auto* s = AdsSystem::find()) s->bannerCreated(banner);
    return banner;
}

// ---- the system ----------------------------------------------------------------------------

namespace {

std::string networkFor(const std::string& unitId) {
    return unitId.starts_with('/') ? "Ad Exchange" : "AdMob";
}

// Each hold must be matched by one release; holding_ in AdsSystem keeps the pair together.
void holdPause(Engine& engine, bool hold) {
    if (auto* p = PlatformSystem::find()) {
        if (hold)
            p->holdPause();
        else
            p->releasePause();
    } else {
        engine.setPaused(hold);
    }
}

}  // namespace

AdsSystem::AdsSystem(Engine& engine)
    : engine_(engine), rewarded_(std::make_shared<RewardBasedVideoAd>()) {}

AdsSystem* AdsSystem::find() {
    Engine* e = Engine::currentOrNull();
    // Null both when no engine is running and when the engine has no ads system, so callers must
    // check.
    return e ? e->subsystem<AdsSystem>() : nullptr;
}

// The frame number makes even a delay of 0 wait: an event queued in frame 10 fires in frame 11 at
// the earliest. The weak pointer lets an ad die with events still pending, and those are then
// dropped.
void AdsSystem::queue(Ad& ad, double delay, std::function<void(Ad&)> fire) {
    pending_.push_back({ad.weak_from_this(), engine_.clock().now() + delay,
                        engine_.time().frameCount, std::move(fire)});
}

void AdsSystem::load(Ad& ad, const AdRequest& request) {
    if (ad.destroyed_) {
        log::warning("ads: load of a destroyed ad (" + ad.unitId_ + ")");
        return;
    }
    // A reload takes away the ad already loaded at once, so show() is refused until the new answer
    // comes.
    ad.loaded_ = false;
    // With two loads in a row the tokens are 1 and 2; the first answer compares 1 with 2 and
    // returns without an event.
    uint64_t token = ++ad.loadToken_;
    loads_.push_back(
        {ad.kind_, ad.unitId_, request, engine_.clock().now(), engine_.time().frameCount});
    if (ad.kind_ == AdKind::Banner)
        static_cast<BannerView&>(ad).childDirected_ = request.childDirected.value_or(false);
    // Copied here and into the callback, so a policy set later does not change a load already
    // under way.
    AdFill fill = policy_.forUnit(ad.unitId_);
    // An empty id fails whatever the policy says, but still after the policy's latency.
    if (ad.unitId_.empty()) fill = {false, fill.latencySeconds, "Ad unit id is empty"};
    queue(ad, fill.latencySeconds, [token, fill](Ad& a) {
        if (a.loadToken_ != token) return;
        if (fill.fill) {
            a.loaded_ = true;
            // The hour until expiry runs from the answer, not from the request.
            a.loadedAt_ = Engine::current().clock().now();
            a.onAdLoaded.raise();
        } else {
            a.onAdFailedToLoad.raise(fill.failureMessage.empty() ? "No fill" : fill.failureMessage);
        }
    });
}

void AdsSystem::show(Ad& ad) {
    if (ad.kind_ == AdKind::Banner) return;
    if (!ad.loaded_) {
        log::warning("ads: show of " + ad.unitId_ + " before it has loaded");
        return;
    }
    // shown_ is set before the opening fires, so a second show() in the same frame is refused too.
    // The refused ad keeps its loaded_ and can be shown later.
    if (!shown_.expired()) {
        log::warning("ads: show of " + ad.unitId_ + " while another ad is up");
        return;
    }
    ad.loaded_ = false;  // one load, one show
    const double now = engine_.clock().now();
    // Loaded at 100 s, an ad can be shown until just before 3700 s; at 3700 the difference is 3600
    // and it has expired.
    if (now - ad.loadedAt_ >= kExpirySeconds) {
        log::warning("ads: " + std::string(kindName(ad.kind_)) + " " + ad.unitId_ +
                     " not shown: it was loaded " +
                     std::to_string(static_cast<int>((now - ad.loadedAt_) / 60)) +
                     " minutes ago and has expired; load a new one");
        queue(ad, 0, [](Ad& a) { a.onAdFailedToLoad.raise(kExpiredMessage); });
        return;
    }
    shown_ = ad.weak_from_this();
    screen_ = {ad.kind_, networkFor(ad.unitId_), ad.unitId_, now, false};
    closing_ = false;
    // If the ad is destroyed before this fires, beginFrame() skips it: no record, no view and no
    // pause. Opening handlers run with the view already up and before the pause is taken.
    queue(ad, 0, [this](Ad& a) {
        // The reward count-down starts here, not at the call to show().
        screen_.shownAt = engine_.clock().now();
        holding_ = true;
        shownAds_.push_back({a.kind_, a.unitId_, screen_.network});
        openView();
        a.onAdOpening.raise();
        holdPause(engine_, true);
    });
}

bool AdsSystem::closeShownAd() {
    auto ad = shown_.lock();
    if (!ad || closing_) return false;
    // shown_ stays set until the queued close fires, so this flag is what turns away a second
    // close, a click or a reward in between.
    closing_ = true;
    queue(*ad, 0, [this](Ad& a) {
        // Read once before any handler runs: a closed handler that switched the order to
        // ResumeFirst would otherwise get the event twice.
        const bool closedFirst = policy_.closeOrder == CloseOrder::ClosedFirst;
        // Clears shown_ before the closed event, so its handler may show the next ad. That ad's
        // opening waits for a later frame, so releaseHold() below still ends the old pause.
        endShownAd(AdEnding::Closed);
        if (closedFirst) a.onAdClosed.raise();
        releaseHold();
        if (!closedFirst) a.onAdClosed.raise();
    });
    return true;
}

bool AdsSystem::clickShownAd() {
    auto ad = shown_.lock();
    if (!ad || closing_) return false;
    // Before the opening this ad has no record yet, and back() would be the previous ad's.
    if (holding_ && !shownAds_.empty()) shownAds_.back().clicked = true;
    queue(*ad, 0, [](Ad& a) { a.onAdLeavingApplication.raise(); });
    return true;
}

bool AdsSystem::clickBanner(BannerView& banner) {
    if (!banner.isVisible()) return false;
    // Counted even if the child-directed branch below then opens nothing.
    ++bannerRecord(banner).taps;
    if (banner.childDirected_) {
        if (childClick_)
            childClick_(std::static_pointer_cast<BannerView>(banner.shared_from_this()),
                        kTestLandingPage);
        else
            log::warning("ads: a child-directed banner was tapped with no way out set; it stays");
        return true;
    }
    bannerLeftApp(banner);
    return true;
}

void AdsSystem::bannerLeftApp(BannerView& banner) {
    // Both events sit in one entry, so they come in the same frame, in this order.
    queue(banner, 0, [](Ad& a) {
        a.onAdOpening.raise();
        a.onAdLeavingApplication.raise();
    });
}

void AdsSystem::destroyed(Ad& ad) {
    // Matches an ad still waiting to open as well as one on screen. Neither gets a closed event.
    if (shown_.lock().get() == &ad) {
        endShownAd(AdEnding::Destroyed);
        releaseHold();
    }
}

// The ad screen goes, as when an ad activity finishes; the app resumes in releaseHold().
void AdsSystem::endShownAd(AdEnding ending) {
    // Reads holding_, so this must run before releaseHold() clears it. An ad that ends before it
    // opened has no record, and the previous one must stay as it is.
    if (holding_ && !shownAds_.empty()) shownAds_.back().ending = ending;
    shown_.reset();
    closing_ = false;
    closeView();
}

void AdsSystem::releaseHold() {
    // An ad destroyed before its opening took no pause, so there is none to give back.
    if (holding_) {
        holding_ = false;
        holdPause(engine_, false);
    }
}

void AdsSystem::openView() {
    GameObject* o = engine_.createObject("Ad Screen");
    engine_.scenes().dontDestroyOnLoad(o);
    o->addComponent<AdScreenView>();
    view_ = Ref<GameObject>(o);
    // Paired with the close in closeView(), which has to come before the object is destroyed.
    FullScreenMenus::open(*o);
}

void AdsSystem::closeView() {
    // Empty when the ad ended before its opening.
    if (view_) {
        FullScreenMenus::close(*view_);
        engine_.destroy(view_.get());
    }
    view_ = nullptr;
}

std::optional<AdScreen> AdsSystem::shownAd() const {
    // screen_ keeps its old values after an ad has gone, so shown_ decides. An ad counts as shown
    // from show() on, before its view exists.
    if (shown_.expired()) return std::nullopt;
    return screen_;
}

std::vector<BannerScreen> AdsSystem::visibleBanners() const {
    std::vector<BannerScreen> out;
    const AdDisplay display = AdDisplay::current();
    for (auto& weak : banners_)
        if (auto b = weak.lock(); b && b->isVisible()) {
            // Worked out again on each call, so the sizes follow a change of the display.
            const int w = b->size().widthPixels(), h = b->size().heightPixels();
            out.push_back({b->unitId(), b->position(), b->size(), w, h,
                           bannerRect(b->position(), w, h, display.width, display.height), b});
        }
    return out;
}

// The reference points into a vector that may grow on the next call, so use it at once. A smart
// banner gets a new record when its described size changes.
BannerShownRecord& AdsSystem::bannerRecord(const BannerView& banner) {
    const std::string size = banner.size().describe();
    for (auto& r : bannersShown_)
        if (r.unitId == banner.unitId() && r.size == size && r.position == banner.position())
            return r;
    return bannersShown_.emplace_back(BannerShownRecord{banner.unitId(), size, banner.position()});
}

// Counts each banner that has come on screen since the last frame, and puts up the object
// that draws banners when there is one to draw.
void AdsSystem::noteBanners() {
    bool anyVisible = false;
    for (auto& weak : banners_) {
        auto b = weak.lock();
        if (!b) continue;
        const bool visible = b->isVisible();
        // Counts the change from unseen to visible. Hiding and showing again between two frames
        // adds nothing, but a reload that fills does, as the banner is unloaded for at least one
        // frame.
        if (visible && !b->onScreen_) ++bannerRecord(*b).shown;
        b->onScreen_ = visible;
        anyVisible |= visible;
    }
    if (anyVisible && !bannersView_) {
        GameObject* o = engine_.createObject("Ad Banners");
        engine_.scenes().dontDestroyOnLoad(o);
        o->addComponent<AdBannerView>();
        bannersView_ = Ref<GameObject>(o);
    }
}

void AdsSystem::beginFrame() {
    // Expired pointers are tested first, since lock() on one gives null.
    std::erase_if(banners_, [](auto& b) { return b.expired() || b.lock()->isDestroyed(); });
    noteBanners();
    double now = engine_.clock().now();
    int frame = engine_.time().frameCount;
    // Opened at 20 s, the video grants its reward in the first frame at 25 s or later. A close
    // requested before that frame forfeits it.
    if (auto ad = shown_.lock(); ad && holding_ && !closing_ &&
                                 ad->kind_ == AdKind::RewardedVideo && !screen_.rewardGranted &&
                                 now - screen_.shownAt >= kRewardedLengthSeconds) {
        // Set before the event is raised, so the reward is granted once per showing.
        screen_.rewardGranted = true;
        if (!shownAds_.empty()) shownAds_.back().rewarded = true;
        rewarded_->onAdRewarded.raise(kRewardType, kRewardAmount);
    }
    // Only events queued before this frame, in the order they were queued.
    std::vector<Pending> due;
    // Due events are moved out before any fires, because handlers may load or show ads and so add
    // to pending_. Of two events due in the same frame, the one queued first fires first, even if
    // its due time is later.
    for (size_t i = 0; i < pending_.size();) {
        if (pending_[i].queuedFrame < frame && pending_[i].due <= now + 1e-9) {
            due.push_back(std::move(pending_[i]));
            pending_.erase(pending_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Checked just before each call, as an earlier handler in this batch may have destroyed or
    // dropped the ad. The locked pointer keeps the ad alive through its own callback.
    for (auto& p : due)
        if (auto ad = p.ad.lock(); ad && !ad->destroyed_) p.fire(*ad);
}

bool fullScreenAdShowing() {
    auto* s = AdsSystem::find();
    return s && s->shownAd().has_value();
}

bool closeShownAd() {
    auto* s = AdsSystem::find();
    return s && s->closeShownAd();
}

// Replaces the whole policy. Loads under way keep their old answer, but the new close order also
// applies to an ad already up.
void setFillPolicy(FillPolicy policy) {
    if (auto* s = AdsSystem::find())
        s->setFillPolicy(std::move(policy));
    else
        log::warning("ads: no ads system installed; fill policy dropped");
}

}  // namespace eng::ads
