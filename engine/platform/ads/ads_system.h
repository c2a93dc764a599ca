#pragma once
// The ads SDK stand-in's engine side: the fill policy, the events waiting for their frame, the
// log of loads with their requests, and the full-screen ad on show. A shown interstitial or
// rewarded video holds the app's pause (onApplicationPause(true)) until it is closed, by its
// close button or by closeShownAd() from a test or the headless player's script; on close the
// app resumes and the closed event comes, in the fill policy's close order (real devices do
// both). The rewarded video grants its reward once it has been up for kRewardedLengthSeconds.
// A full-screen ad loaded kExpirySeconds ago or more has expired and is not shown.
//
// Drawing, in display pixels (ad_display.h): while a full-screen ad is up, the object "Ad Screen"
// (kept across scene loads) carries an AdScreenView that draws it through the GUI, close button
// included; once a banner is visible, the object "Ad Banners" carries an AdBannerView that
// draws the visible banners as test banners and takes their taps.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/ads/ads.h"
#include "engine/platform/ads/fill_policy.h"
#include "engine/render/rect.h"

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
    AdSize size;
    int widthPixels, heightPixels;
    Rect rect;  // display pixels, top-left origin
    std::weak_ptr<BannerView> banner;
};

// The banner's place on a display of the given size: centred along the edge for Top and
// Bottom, in the corner, or in the middle.
Rect bannerRect(AdPosition position, int widthPixels, int heightPixels, int displayWidth,
                int displayHeight);

enum class AdEnding { StillUp, Closed, Destroyed };

// One full-screen ad that came on screen, for the player's report.
struct ShownAdRecord {
    AdKind kind;
    std::string unitId;
    std::string network;
    AdEnding ending = AdEnding::StillUp;
    bool clicked = false;
    bool rewarded = false;
};

// Banners that came on screen, by unit id, size (as the test banner prints it: a smart banner
// has one per display shape) and position: how often one became visible and was tapped.
struct BannerShownRecord {
    std::string unitId;
    std::string size;
    AdPosition position;
    int shown = 0;
    int taps = 0;
};

const char* kindName(AdKind kind);                  // "interstitial", "rewarded video", "banner"
const char* positionName(AdPosition position);      // "top", "bottom left", "center", ...
std::string describe(const ShownAdRecord& record);  // "closed, rewarded, clicked", ...

class AdsSystem : public Subsystem {
public:
    static constexpr double kRewardedLengthSeconds = 5;
    static constexpr const char* kRewardType = "Reward";
    static constexpr double kRewardAmount = 1;
    static constexpr double kExpirySeconds = 3600;
    static constexpr const char* kExpiredMessage = "Ad expired: it was loaded an hour ago or more";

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
    // A tap on a visible banner: opening, then left-application, in the next frame. A banner
    // loaded for a child-directed request leaves the app only through the app's own way out:
    // the tap goes to the handler with the ad's landing page, and the handler calls
    // bannerLeftApp once it has opened the page (without a handler such a tap opens nothing).
    bool clickBanner(BannerView& banner);
    using ChildDirectedClick =
        std::function<void(const std::shared_ptr<BannerView>& banner, std::string landingPage)>;
    void setChildDirectedClick(ChildDirectedClick handler) { childClick_ = std::move(handler); }
    void bannerLeftApp(BannerView& banner);
    static constexpr const char* kTestLandingPage =
        "https://developers.google.com/admob/android/test-ads";

    const std::vector<ShownAdRecord>& shownAds() const { return shownAds_; }
    const std::vector<BannerShownRecord>& bannersShown() const { return bannersShown_; }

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
    BannerShownRecord& bannerRecord(const BannerView& banner);
    void noteBanners();

    Engine& engine_;
    FillPolicy policy_;
    std::vector<AdLoadRecord> loads_;
    std::vector<Pending> pending_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::shared_ptr<RewardBasedVideoAd> rewarded_;
    std::weak_ptr<Ad> shown_;  // the full-screen ad that is up (or opening)
    AdScreen screen_{};
    bool closing_ = false;
    bool holding_ = false;                 // the opening came: the app is paused for this ad
    Ref<GameObject> view_;                 // the object that draws the shown ad
    Ref<GameObject> bannersView_;          // the object that draws the banners
    std::vector<ShownAdRecord> shownAds_;  // the last one is the shown ad's while one is up
    std::vector<BannerShownRecord> bannersShown_;
    ChildDirectedClick childClick_;
    void openView();
    void closeView();
    // Forgets the shown ad and takes its screen away; the app stays paused until releaseHold().
    void endShownAd(AdEnding ending);
    void releaseHold();
};

// Shorthands on the running engine's ads system, for tests and the player's script.
bool closeShownAd();
void setFillPolicy(FillPolicy policy);

}  // namespace eng::ads
