// The AdMob and Ad Exchange banner adapters on the ads stand-in: the age settings of their
// requests, their test forms, the unit ids, and how their native banner follows loads,
// failures, turns, scene loads, positions and the adapter's own end.
#include <gtest/gtest.h>

#include <cmath>

#include "adnetworks/banner_age_request.h"
#include "banner_fixture.h"
#include "engine/render/screen.h"

namespace qv::test {
namespace {

class BannerAdapters : public BannerRig {
protected:
    // A lone adapter of each network, as the ads manager's children are.
    void addAdapters() {
        eng::GameObject* parent = make("Adapters");
        adMob = make(std::string(QuorvelAdMobAndroidIOSAdapter::kObjectName), parent)
                    ->addComponent<QuorvelAdMobAndroidIOSAdapter>();
        adx = make(std::string(QuorvelAdxAdapter::kObjectName), parent)
                  ->addComponent<QuorvelAdxAdapter>();
        // One frame lets the adapters start, which is also when tests may rely on their default
        // ids.
        frames(1);
    }
    std::vector<QuorvelNetworkBannerAdapter*> both() { return {adMob, adx}; }
    // Searches from the newest record back, so a unit asked several times gives its latest
    // request. A unit without a record gives the empty request, which is static because the
    // function returns a reference.
    static const eng::ads::AdRequest& lastRequest(const std::string& unitId) {
        static eng::ads::AdRequest none;
        const auto& all = eng::ads::AdsSystem::find()->loads();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->unitId == unitId) return it->request;
        return none;
    }
};

// One row of expectations. yearsAgo is taken from kYear to get the birth year, so 12 gives 2014;
// the other fields are what the request must then carry.
struct AgeCase {
    int yearsAgo;
    bool childDirected;
    bool underAgeOfConsent;
    const char* rating;
};

TEST_F(BannerAdapters, RequestsCarryTheAgeSettingsOfTheBirthYear) {
    // The rows stand on both sides of each step: MA turns to T between 18 and 17, the consent tag
    // begins at 15 and ends at 13, child-directed begins at 12, T turns to PG at 11 and PG to G at
    // 6. At 12 the request is child-directed but still rated T.
    const AgeCase cases[] = {
        {30, false, false, "MA"}, {18, false, false, "MA"}, {17, false, false, "T"},
        {16, false, false, "T"},  {15, false, true, "T"},   {14, false, true, "T"},
        {13, false, true, "T"},   {12, true, false, "T"},   {11, true, false, "PG"},
        {8, true, false, "PG"},   {7, true, false, "PG"},   {6, true, false, "G"},
        {4, true, false, "G"}};
    addAdapters();
    for (const AgeCase& c : cases) {
        // The adapters are not made again between rows, so this also shows that the year is read
        // for each request and not kept from the start.
        global->ageVerifYear = kYear - c.yearsAgo;
        for (QuorvelNetworkBannerAdapter* adapter : both()) {
            SCOPED_TRACE(std::to_string(c.yearsAgo) + " years, " + adapter->type().name);
            adapter->ShowAd();
            const eng::ads::AdRequest& r = lastRequest(adapter->unitId());
            // A setting left out and one set to false count as equal here; the consent tag below
            // is checked for its presence only, not its value.
            EXPECT_EQ(r.childDirected.value_or(false), c.childDirected);
            EXPECT_EQ(r.extra("tag_for_under_age_of_consent").has_value(), c.underAgeOfConsent);
            EXPECT_EQ(r.extra("max_ad_content_rating").value_or(""), c.rating);
            EXPECT_FALSE(r.extra("is_designed_for_families").has_value());
            EXPECT_TRUE(r.testDevices.empty());
        }
    }
}

TEST_F(BannerAdapters, FamilyAndChildFlagsAndAgeVerificationOff) {
    // The first two rows have verification off: the birth year of an eight-year-old and the child
    // flag then have no effect, and no rating is sent. In the last row the child flag makes a
    // request child-directed although the player is 30.
    const struct {
        bool family, verification, childTag;
        int yearsAgo;
        std::vector<std::string> extras;
        bool childDirected;
    } cases[] = {
        {true, false, false, 8, {"is_designed_for_families"}, false},
        {false, false, true, 8, {}, false},
        {true, true, false, 30, {"is_designed_for_families", "max_ad_content_rating"}, false},
        {false, true, true, 30, {"max_ad_content_rating"}, true},
    };
    addAdapters();
    for (const auto& c : cases) {
        global->familyApp = c.family;
        global->ageVerification = c.verification;
        global->TagForChildDirectedTreatment = c.childTag;
        global->ageVerifYear = kYear - c.yearsAgo;
        for (QuorvelNetworkBannerAdapter* adapter : both()) {
            SCOPED_TRACE(adapter->type().name);
            adapter->ShowAd();
            const eng::ads::AdRequest& r = lastRequest(adapter->unitId());
            std::vector<std::string> keys;
            for (const auto& [key, value] : r.extras) keys.push_back(key);
            // Compares the whole list in order, so an additional key fails, and so does a rating
            // placed before the family key.
            EXPECT_EQ(keys, c.extras);
            EXPECT_EQ(r.childDirected.value_or(false), c.childDirected);
        }
    }
}

// A plain TEST without the rig, because the rig's SetUp would create the very global state that
// has to be absent here.
TEST(BannerAgeSettings, WithoutTheGlobalStateTheYearIs1900AndVerificationOff) {
    eng::Engine engine;
    const BannerAgeInput in = bannerAgeInputNow();
    EXPECT_EQ(in.birthYear, 1900);
    EXPECT_FALSE(in.ageVerification);
    eng::ads::AdRequestBuilder builder;
    addBannerAgeSettings(builder, in);
    EXPECT_TRUE(builder.build().extras.empty());
    EXPECT_FALSE(builder.build().childDirected.has_value());
}

TEST_F(BannerAdapters, TestModeRequestsCarryOnlyTheNetworksTestForm) {
    // Outside test mode a child flag and an age of 8 with verification on would make the request
    // child-directed and rated, so the empty fields below show that test mode skips the age
    // settings.
    global->TagForChildDirectedTreatment = true;
    global->ageVerifYear = kYear - 8;
    eng::GameObject* parent = make("Adapters");
    // The parent stays inactive while the test flags are set, so the adapters find them in place
    // when they start. Set after the start, they could come too late for the unit id.
    parent->setActive(false);
    adMob = make("AdMobBanner Android IOS", parent)->addComponent<QuorvelAdMobAndroidIOSAdapter>();
    adMob->testAdMob = true;
    adx = make("AdxBanner", parent)->addComponent<QuorvelAdxAdapter>();
    adx->testAdx = true;
    parent->setActive(true);
    frames(1);
    EXPECT_EQ(adx->unitId(), QuorvelAdxAdapter::kTestId);
    adMob->ShowAd();
    adx->ShowAd();
    const eng::ads::AdRequest& a = lastRequest(adMob->unitId());
    EXPECT_EQ(a.testDevices,
              std::vector<std::string>{std::string(QuorvelAdMobAndroidIOSAdapter::kTestDeviceId)});
    EXPECT_TRUE(a.extras.empty());
    EXPECT_FALSE(a.childDirected.has_value());
    const eng::ads::AdRequest& x = lastRequest(adx->unitId());
    EXPECT_EQ(x.extras, (std::vector<std::pair<std::string, std::string>>{{"color_bg", "FF0000"}}));
    EXPECT_FALSE(x.childDirected.has_value());
    EXPECT_TRUE(x.testDevices.empty());
}

TEST_F(BannerAdapters, AStoreBuildUsesItsOwnAdMobIdWhenOneIsSet) {
    // A store id counts only if the build id contains the store's name and the id is not empty;
    // otherwise the Android id is used, as in the second row. The third build id names two stores,
    // and Huawei goes before Amazon.
    const struct {
        std::string build, amazon, samsung, huawei, expected;
    } cases[] = {
        {"com.x.samsung", "", "samsung-id", "", "samsung-id"},
        {"com.x.samsung", "", "", "", "android-id"},
        {"amazon.huawei", "amazon-id", "", "huawei-id", "huawei-id"},
        {"amazon", "amazon-id", "samsung-id", "huawei-id", "amazon-id"},
        {"google", "amazon-id", "samsung-id", "huawei-id", "android-id"},
    };
    addAdapters();
    // Set after addAdapters, because the start fills empty ids with the default. Only ids emptied
    // afterwards, as the loop does, can show the fall back to this one.
    adMob->adMobPublisherId = "android-id";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.build);
        global->global_app_build_id = c.build;
        adMob->adMobPublisherIdAmazon = c.amazon;
        adMob->adMobPublisherIdSamsung = c.samsung;
        adMob->adMobPublisherIdHuawei = c.huawei;
        // unitId works from the current build id and fields at each call, so no restart is needed
        // between rows.
        EXPECT_EQ(adMob->unitId(), c.expected);
    }
}

TEST_F(BannerAdapters, EmptyIdsTakeThePublishersDefaults) {
    // No id is set before the start, so what the fields hold afterwards are the defaults. The
    // Samsung id takes the Android default as well.
    addAdapters();
    EXPECT_EQ(adMob->adMobPublisherId, QuorvelAdMobAndroidIOSAdapter::kDefaultAndroidId);
    EXPECT_EQ(adMob->adMobPublisherIdSamsung, QuorvelAdMobAndroidIOSAdapter::kDefaultAndroidId);
    EXPECT_EQ(adMob->adMobPublisherIdIOS, QuorvelAdMobAndroidIOSAdapter::kDefaultIOSId);
    EXPECT_EQ(adx->adxPublisherId, QuorvelAdxAdapter::kDefaultAndroidId);
}

TEST_F(BannerAdapters, AFailedLoadDestroysTheBannerAndAnswersErrorUntilTheNextShow) {
    fill(adMobId(), false);
    fill(adxId(), false);
    addAdapters();
    for (QuorvelNetworkBannerAdapter* adapter : both()) {
        SCOPED_TRACE(adapter->type().name);
        adapter->ShowAd();
        // A second owner of the view: the adapter lets go of its own pointer on failure, and the
        // test must still ask whether the view was destroyed.
        std::shared_ptr<eng::ads::BannerView> native = adapter->bannerView;
        ASSERT_TRUE(native);
        // "adNotOK" is the answer while a load is open, "error" the one after a failure. The error
        // stays, here for a second, until ShowAd opens a new load and the answer is "adNotOK"
        // again.
        EXPECT_EQ(adapter->CheckAd(), "adNotOK");
        ASSERT_TRUE(runUntil([&] { return adapter->error; }));
        EXPECT_TRUE(native->isDestroyed());
        EXPECT_FALSE(adapter->bannerView);
        EXPECT_FALSE(adapter->bannerCreated);
        seconds(1);
        EXPECT_EQ(adapter->CheckAd(), "error");
        adapter->ShowAd();
        EXPECT_EQ(adapter->CheckAd(), "adNotOK");
    }
}

// The manager asks for the status each frame; a turn or a scene load recreates the banner
// once, not every frame after.
TEST_F(BannerAdapters, ATurnOrASceneLoadRecreatesTheBannerOnce) {
    auto& scenes = engine().scenes();
    scenes.registerBuilder("next", [](eng::Engine&) {});
    scenes.setBuildList({"start", "next"});
    scenes.registerBuilder("start", [](eng::Engine&) {});
    addAdapters();
    scenes.dontDestroyOnLoad(&adx->gameObject());
    scenes.dontDestroyOnLoad(&global->gameObject());
    for (QuorvelNetworkBannerAdapter* adapter : both()) {
        SCOPED_TRACE(adapter->type().name);
        adapter->ShowAd();
        ASSERT_TRUE(runUntil([&] { return adapter->CheckAd() == "adOK"; }));
        // Counted after the first banner has loaded, so each later step is measured against a
        // settled state: the turn must give before + 1 and the scene load before + 2.
        const size_t before = loadsOf(adapter->unitId()).size();
        for (int i = 0; i < 5; ++i) {
            adapter->CheckAd();
            frames(1);
        }
        EXPECT_EQ(loadsOf(adapter->unitId()).size(), before) << "nothing changed: no new banner";

        eng::Screen::setOrientation(eng::ScreenOrientation::LandscapeLeft);
        for (int i = 0; i < 5; ++i) {
            adapter->CheckAd();
            frames(1);
        }
        EXPECT_EQ(loadsOf(adapter->unitId()).size(), before + 1) << "one new banner for the turn";
        EXPECT_EQ(adapter->myOrientation, "Landscape");

        // For the second adapter "next" is already the current scene; loading it again still
        // counts as a scene load and must bring a new banner.
        scenes.loadSceneNow("next");
        for (int i = 0; i < 5; ++i) {
            adapter->CheckAd();
            frames(1);
        }
        EXPECT_EQ(loadsOf(adapter->unitId()).size(), before + 2) << "one new banner for the scene";
        // Back to portrait, or the second adapter would see no turn when the loop sets landscape
        // again.
        eng::Screen::setOrientation(eng::ScreenOrientation::Portrait);
        adapter->CheckAd();
    }
}

TEST_F(BannerAdapters, NoBannerOnlyHidesAndANewPlaceMakesANewBanner) {
    addAdapters();
    for (QuorvelNetworkBannerAdapter* adapter : both()) {
        SCOPED_TRACE(adapter->type().name);
        adapter->ShowAd();
        ASSERT_TRUE(runUntil([&] { return adapter->CheckAd() == "adOK"; }));
        std::shared_ptr<eng::ads::BannerView> native = adapter->bannerView;
        adapter->SetPosition("nobanner");
        EXPECT_EQ(adapter->bannerView, native);
        EXPECT_FALSE(native->isVisible());
        // Placement 1 is the bottom edge and 0 the top. Hiding leaves the number as it was, so the
        // edge is remembered, and the status stays "adOK" because a hidden banner is still a
        // loaded one.
        EXPECT_EQ(adapter->placement, 1);
        EXPECT_EQ(adapter->CheckAd(), "adOK");

        adapter->SetPosition("bottom");
        EXPECT_EQ(adapter->bannerView, native) << "the same place: nothing to do";
        // A real change of edge replaces the view instead of moving it, so the old one must be
        // destroyed or two banners would exist.
        adapter->SetPosition("top");
        EXPECT_EQ(adapter->placement, 0);
        ASSERT_TRUE(adapter->bannerView);
        EXPECT_NE(adapter->bannerView, native);
        EXPECT_TRUE(native->isDestroyed());
        EXPECT_EQ(adapter->bannerView->position(), eng::ads::AdPosition::Top);
        adapter->SetPosition("bottom");
    }
}

TEST_F(BannerAdapters, OnlyAdExchangeAsksAgainOnRefresh) {
    addAdapters();
    for (QuorvelNetworkBannerAdapter* adapter : both()) {
        adapter->ShowAd();
        ASSERT_TRUE(runUntil([&] { return adapter->CheckAd() == "adOK"; }));
    }
    // Both counts are taken after both banners have loaded, so the only thing that can change them
    // is the two refresh calls, whose requests are recorded at once.
    const size_t adMobBefore = loadsOf(adMobId()).size(), adxBefore = loadsOf(adxId()).size();
    adMob->RefreshAd();
    adx->RefreshAd();
    EXPECT_EQ(loadsOf(adMobId()).size(), adMobBefore);
    EXPECT_EQ(loadsOf(adxId()).size(), adxBefore + 1);
}

// The consent withdrawal destroys the ads manager with its children: their banners go too.
TEST_F(BannerAdapters, AnAdapterThatIsDestroyedDestroysItsBanner) {
    addAdapters();
    // The views are held here because the adapters are gone by the time of the check and can no
    // longer be asked for them.
    std::vector<std::shared_ptr<eng::ads::BannerView>> natives;
    for (QuorvelNetworkBannerAdapter* adapter : both()) {
        adapter->ShowAd();
        natives.push_back(adapter->bannerView);
    }
    // Both banners must be up first, otherwise the empty screen at the end would prove nothing.
    ASSERT_TRUE(runUntil([&] { return visible().size() == 2; }));
    engine().destroy(eng::find("Adapters"));
    frames(2);
    for (const auto& native : natives) EXPECT_TRUE(native->isDestroyed());
    EXPECT_TRUE(visible().empty());
}

TEST_F(BannerAdapters, TheAdExchangeBandIsNeverNaN) {
    addAdapters();
    adx->ShowAd();
    // usesPixels marks the formats whose band comes from their height in pixels times the render
    // scale: the smart banner and one with a height of 0. The fixed 320 by 50 format grows with
    // the screen width instead, so a width of 640 gives 50 * 640 / 320 = 100.
    const struct {
        eng::ads::AdSize format;
        bool usesPixels;
    } cases[] = {
        {eng::ads::AdSize::SmartBanner, true}, {{320, 0, false}, true}, {{320, 50, false}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format.describe());
        // band is worked out from these fields at each call, so setting them is enough and no
        // banner has to be loaded again.
        adx->bannerFormat = c.format;
        for (int placement : {0, 1}) {
            adx->placement = placement;
            const eng::Rect band = adx->band();
            EXPECT_TRUE(std::isfinite(band.height) && std::isfinite(band.y));
            EXPECT_EQ(band.width, eng::Screen::width());
            if (c.usesPixels)
                EXPECT_FLOAT_EQ(band.height, static_cast<float>(c.format.heightPixels()) *
                                                 eng::Screen::renderScale());
            else
                EXPECT_FLOAT_EQ(band.height,
                                50.f * static_cast<float>(eng::Screen::width()) / 320.f);
            // y counts from the top edge. At the bottom a band of 100 on a screen 1280 high starts
            // at 1180; at the top it starts at 0.
            EXPECT_FLOAT_EQ(band.y, placement == 1
                                        ? static_cast<float>(eng::Screen::height()) - band.height
                                        : 0.f);
        }
    }
}

}  // namespace
}  // namespace qv::test
