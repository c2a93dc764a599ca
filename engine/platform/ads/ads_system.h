#pragma once
// The ads SDK stand-in's engine side: the fill policy, the events waiting for their frame, the
// log of loads with their requests, and the full-screen ad on show. A shown interstitial or
// rewarded video holds the app's pause (onApplicationPause(true)) until it is closed, by its
// close button or by closeShownAd() from a test or the headless player's script; on close the
// app resumes first, then the closed event comes, as after a real ad's screen. The rewarded
// video grants its reward once it has been up for kRewardedLengthSeconds.
//
// Drawing: while a full-screen ad is up, the object "Ad Screen" (kept across scene loads)
// carries an AdScreenView that draws it through the GUI, close button included. Banners are
// drawn by whoever reads visibleBanners().
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/ads/ads.h"
#include "engine/platform/ads/fill_policy.h"

namespace eng::ads {

struct AdLoadRecord {
    AdKind kind;
    std::string unitId;
    AdRequest request;
    double time = 0;  // engine clock
    int frame = 0;
};

struct AdScreen {
    AdKind kind;
    std::string network;  // "Ad Exchange" for unit ids that begin with "/", else "AdMob"
    std::string unitId;
    double shownAt = 0;
    bool rewardGranted = false;
};

struct BannerScreen {
    std::string unitId;
    AdPosition position;
    int widthPixels, heightPixels;
};

class AdsSystem : public Subsystem {
public:
    static constexpr double kRewardedLengthSeconds = 5;
    static constexpr const char* kRewardType = "Reward";
    static constexpr double kRewardAmount = 1;

    explicit AdsSystem(Engine& engine);
    static AdsSystem* find();

    void setFillPolicy(FillPolicy policy) { policy_ = std::move(policy); }
    const FillPolicy& fillPolicy() const { return policy_; }
    const std::vector<AdLoadRecord>& loads() const { return loads_; }

    std::optional<AdScreen> shownAd() const;
    std::vector<BannerScreen> visibleBanners() const;
    // Closes the full-screen ad (in the next frame). False when none is up.
    bool closeShownAd();
    // A tap on the shown ad's content: left-application comes in the next frame.
    bool clickShownAd();

    const std::shared_ptr<RewardBasedVideoAd>& rewardedVideo() const { return rewarded_; }

    void beginFrame() override;

    // Used by the ad objects.
    void load(Ad& ad, const AdRequest& request);
    void show(Ad& ad);
    void destroyed(Ad& ad);
    void bannerCreated(const std::shared_ptr<BannerView>& banner) { banners_.push_back(banner); }

private:
    struct Pending {
        std::weak_ptr<Ad> ad;
        double due;
        int queuedFrame;
        std::function<void(Ad&)> fire;
    };
    void queue(Ad& ad, double delay, std::function<void(Ad&)> fire);

    Engine& engine_;
    FillPolicy policy_;
    std::vector<AdLoadRecord> loads_;
    std::vector<Pending> pending_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::shared_ptr<RewardBasedVideoAd> rewarded_;
    std::weak_ptr<Ad> shown_;   // the full-screen ad that is up (or opening)
    AdScreen screen_{};
    bool closing_ = false;
    bool holding_ = false;  // the opening came: the app is paused for this ad
    Ref<GameObject> view_;  // the object that draws the shown ad
    void openView();
    void closeView();
    void endShownAd();
};

// Shorthands on the running engine's ads system, for tests and the player's script.
bool closeShownAd();
void setFillPolicy(FillPolicy policy);

}  // namespace eng::ads
