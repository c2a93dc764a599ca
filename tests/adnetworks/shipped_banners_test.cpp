// The banners as the shipped scenes set them up: the ads manager of the start-up scene with its
// five networks and the shipped house banners, kept once across loads, and one controller in
// every game scene.
#include <gtest/gtest.h>

#include "adnetworks/quorvel_ads_manager.h"
#include "adnetworks/quorvel_banner.h"
#include "adnetworks/quorvel_house_ad.h"
#include "engine/platform/ads/ads_system.h"
#include "game/shipped_scene.h"

namespace qv::test {
namespace {

TEST_F(SceneFiles, TheStartUpSceneCarriesTheAdsManagerWithItsNetworksAndHouseBanners) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("PrePostAd"));
    EXPECT_EQ(errors(), std::vector<std::string>{});
    frames(1);
    // The Ref turns false when its object is destroyed, so the check after the scene changes can
    // tell whether this very manager survived; a plain pointer would dangle.
    eng::Ref<QuorvelAdsManager> manager(engine().findComponent<QuorvelAdsManager>(true));
    ASSERT_TRUE(manager);
    EXPECT_TRUE(manager->adMob() && manager->adx() && manager->serverBanner() &&
                manager->houseAd() && manager->windowsBanner());
    EXPECT_EQ(manager->priorityAdsProviderCodeArray.size(), 7u)
        << "Ad Exchange's code 7 is in the table";
    // The list holds scene indices, and 0 is the start-up scene.
    EXPECT_NE(
        std::find(manager->dontShowBannerOnLevel.begin(), manager->dontShowBannerOnLevel.end(), 0),
        manager->dontShowBannerOnLevel.end())
        << "no banner in the start-up scene";
    const QuorvelHouseAd& house = *manager->houseAd();
    ASSERT_GE(house.houseAdBanner.size(), 2u);
    EXPECT_TRUE(house.usable());
    for (const auto& picture : house.houseAdBanner) {
        EXPECT_EQ(picture->width(), 320);
        EXPECT_EQ(picture->height(), 50);
    }
    for (const auto& link : house.houseAdBannerLink)
        EXPECT_TRUE(link.starts_with("com.quorvel.")) << link;

    ASSERT_TRUE(engine().scenes().loadSceneNow("home"));
    frames(1);
    // Loading the start-up scene again brings a second manager with it. The newcomer has to give
    // way within two frames: the Ref proves that the first one stayed, the count that no other
    // did.
    ASSERT_TRUE(engine().scenes().loadSceneNow("PrePostAd"));
    frames(2);
    EXPECT_TRUE(manager);
    EXPECT_EQ(engine().findComponents<QuorvelAdsManager>(true).size(), 1u);
}

// A first start waits on the age gate: no banner is asked for meanwhile.
TEST_F(SceneFiles, AFreshStartWithTheAgeGateOpenLoadsNoBanner) {
    ASSERT_TRUE(engine().scenes().loadSceneNow("PrePostAd"));
    seconds(15);
    eng::GameObject* gate = engine().find("Age Panel");
    ASSERT_TRUE(gate && gate->activeInHierarchy()) << "the gate asks for the year of birth";
    // The list of loads is checked as well as the visible banners, because a banner requested but
    // not yet shown would otherwise go unnoticed.
    for (const auto& load : eng::ads::AdsSystem::find()->loads())
        EXPECT_NE(load.kind, eng::ads::AdKind::Banner) << load.unitId;
    EXPECT_TRUE(eng::ads::AdsSystem::find()->visibleBanners().empty());
    EXPECT_FALSE(engine().findComponent<QuorvelAdsManager>(true)->readyToShowAds);
}

TEST_F(SceneFiles, EveryGameSceneHasOneBannerControllerAtTheBottom) {
    const auto& list = engine().scenes().buildList();
    // Without a second scene the loop below would have no rounds and the test would pass without
    // checking anything.
    ASSERT_GT(list.size(), 1u);
    // Starts at 1 because index 0 is the start-up scene, which shows no banner.
    for (size_t i = 1; i < list.size(); ++i) {
        SCOPED_TRACE(list[i]);
        ASSERT_TRUE(engine().scenes().loadSceneNow(list[i]));
        const auto controllers = engine().findComponents<QuorvelBannerController>(true);
        // Exactly one is required: with none the scene would have nothing to set its placement,
        // and two could ask for different places.
        ASSERT_EQ(controllers.size(), 1u);
        EXPECT_EQ(controllers[0]->adPlacement, myPlacement::Bottom);
    }
}

}  // namespace
}  // namespace qv::test
