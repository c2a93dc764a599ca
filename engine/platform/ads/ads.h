#pragma once
// The mobile ads SDK stand-in: interstitials, the one shared rewarded video and banners, with
// the loaded, failed-to-load, opening, closed, left-application and rewarded events. Events come
// on the main thread at the start of a later frame, never inside the call that caused them.
// Whether a load fills, how long it takes and its failure text come from the fill policy
// (ads_system.h). A shown interstitial or rewarded video pauses the app until it is closed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/platform/ads/ad_request.h"

namespace eng::ads {

// Handlers of one event. A handler added with an owner (a component, an object) is dropped once
// the owner is destroyed, so a handler never runs on a dead component.
template <class... A>
class AdEvent {
public:
    using Handler = std::function<void(A...)>;
    void add(Handler handler) { slots_.push_back({Ref<Object>(), false, std::move(handler)}); }
    void add(const Object* owner, Handler handler) {
        slots_.push_back({Ref<Object>(owner), true, std::move(handler)});
    }
    void clear() { slots_.clear(); }
    size_t size() const { return slots_.size(); }
    void raise(A... args) {
        std::erase_if(slots_, [](const Slot& s) { return s.owned && !s.owner; });
        auto slots = slots_;  // a handler may add or clear handlers
        for (auto& s : slots)
            if (!s.owned || s.owner) s.handler(args...);
    }

private:
    struct Slot {
        Ref<Object> owner;
        bool owned;
        Handler handler;
    };
    std::vector<Slot> slots_;
};

enum class AdKind { Interstitial, RewardedVideo, Banner };

class AdsSystem;

// What the ad types share: a unit id, a load state and the five common events.
class Ad : public std::enable_shared_from_this<Ad> {
public:
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    AdKind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    bool isLoaded() const { return loaded_; }
    bool isDestroyed() const { return destroyed_; }

    AdEvent<> onAdLoaded;
    AdEvent<std::string> onAdFailedToLoad;  // the failure message
    AdEvent<> onAdOpening;
    AdEvent<> onAdClosed;
    AdEvent<> onAdLeavingApplication;

protected:
    Ad(AdKind kind, std::string unitId) : kind_(kind), unitId_(std::move(unitId)) {}
    void startLoad(const AdRequest& request);
    void startShow();
    void markDestroyed();
    void setUnitId(std::string unitId) { unitId_ = std::move(unitId); }

private:
    friend class AdsSystem;
    AdKind kind_;
    std::string unitId_;
    bool loaded_ = false;
    bool destroyed_ = false;
    double loadedAt_ = 0;     // engine clock; a full-screen ad expires an hour later
    uint64_t loadToken_ = 0;  // a newer load or a destroy voids the answer of an older load
};

class InterstitialAd : public Ad {
public:
    static std::shared_ptr<InterstitialAd> create(std::string unitId);
    void load(const AdRequest& request) { startLoad(request); }
    // Nothing (with a warning) unless loaded; one load shows once. An ad loaded an hour ago or
    // more has expired: it is not shown and fails with "Ad expired" in a later frame.
    void show() { startShow(); }
    void destroy() { markDestroyed(); }

private:
    explicit InterstitialAd(std::string unitId) : Ad(AdKind::Interstitial, std::move(unitId)) {}
};

// The one rewarded video of the run; it takes its unit id with each load.
class RewardBasedVideoAd : public Ad {
public:
    static std::shared_ptr<RewardBasedVideoAd> instance();
    void load(const AdRequest& request, std::string unitId);
    // As the interstitial's: once per load, and not once the load has expired.
    void show() { startShow(); }

    AdEvent<std::string, double> onAdRewarded;  // reward type and amount

    explicit RewardBasedVideoAd() : Ad(AdKind::RewardedVideo, {}) {}
};

// Where the SDK puts a banner on the display: centred horizontally at the top or bottom edge,
// in a corner, or in the middle.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner size in density-independent pixels; the smart banner spans the display's width and
// takes its height from the display's height (below).
struct AdSize {
    int width = 0;
    int height = 0;
    bool smart = false;

    static const AdSize SmartBanner;
    static const AdSize Banner;  // 320 x 50

    // The size in display pixels on the current display (AdDisplay).
    int widthPixels() const;
    int heightPixels() const;
    // As the test banner prints it: "320x50", or "smart 411x90" (dp).
    std::string describe() const;
    bool operator==(const AdSize&) const = default;
};

// Smart banner height in dp by the display's height in dp: up to 400 dp 32, up to 720 dp 50,
// above 90. Pixels = dp × dpi / 160 (dpi 0 reads as 160); the width is the display's width.
int smartBannerHeightDp(int screenHeightPixels, float dpi);
// Whether a full-screen ad (an interstitial or the rewarded video) is on screen now.
bool fullScreenAdShowing();
int dpToPixels(int dp, float dpi);

class BannerView : public Ad {
public:
    static std::shared_ptr<BannerView> create(std::string unitId, AdSize size, AdPosition position);
    void load(const AdRequest& request) { startLoad(request); }
    void show() { hidden_ = false; }
    void hide() { hidden_ = true; }
    void destroy() { markDestroyed(); }

    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    // Shown on the screen: loaded, not hidden, not destroyed.
    bool isVisible() const { return isLoaded() && !hidden_ && !isDestroyed(); }

private:
    BannerView(std::string unitId, AdSize size, AdPosition position)
        : Ad(AdKind::Banner, std::move(unitId)), size_(size), position_(position) {}
    friend class AdsSystem;
    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
    bool onScreen_ = false;       // visible in the last frame: a new showing counts once
    bool childDirected_ = false;  // its last load was tagged child-directed
};

}  // namespace eng::ads
