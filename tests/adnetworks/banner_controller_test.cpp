// Each scene's banner controller tells the ads manager, when its scene becomes the active one,
// whether banners show there and on which edge.
#include <gtest/gtest.h>

#include "banner_fixture.h"

namespace qv::test {
namespace {

// Builds each scene with a controller taken from placements and familyOff, so a test fills these
// first and then loads a scene.
class BannerController : public BannerRig {
protected:
    void SetUp() override {
        BannerRig::SetUp();
        auto& scenes = engine().scenes();
        scenes.setBuildList({"PrePostAd", "home", "test"});
        for (const char* name : {"PrePostAd", "home", "test"}) {
            const std::string scene = name;
            // The builder runs at each load and reads the members through this, so a change to
            // them counts from the next load on. The name is captured by value because the loop
            // variable is gone by then.
            scenes.registerBuilder(scene, [this, scene](eng::Engine& e) {
                // A scene without an entry gets no controller. count is used because indexing
                // would add a default entry.
                if (placements.count(scene) == 0) return;
                eng::GameObject* o = e.createObject("Banner Controller");
                // Inactive until both fields are set, so the controller does not start with its
                // default placement.
                o->setActive(false);
                auto* controller = o->addComponent<QuorvelBannerController>();
                controller->adPlacement = placements[scene];
                controller->DeactivateOnFamilyApp = familyOff;
                o->setActive(true);
            });
        }
        fill(adxId(), true, 0.1);
        addManager();
        scenes.dontDestroyOnLoad(&manager->gameObject());
        scenes.dontDestroyOnLoad(&global->gameObject());
    }
    std::map<std::string, myPlacement> placements;
    bool familyOff = false;
};

TEST_F(BannerController, EachSceneSetsTheEdgeOrHidesTheBanners) {
    placements = {{"home", myPlacement::Top}, {"test", myPlacement::NoBanner}};
    engine().scenes().loadSceneNow("home");
    ASSERT_TRUE(runUntil([&] { return visible().size() == 1; }));
    EXPECT_EQ(visible()[0].position, eng::ads::AdPosition::Top);
    EXPECT_EQ(adMob->placement, 0);
    // For the same top edge the house ad holds 1 where the adapters hold 0, so the two numbers
    // must not be compared or copied across.
    EXPECT_EQ(house->placement, 1);
    EXPECT_TRUE(banner->MiddleTop);
    EXPECT_EQ(windows->alignement, "top");

    engine().scenes().loadSceneNow("test");
    frames(2);
    EXPECT_TRUE(manager->dontShowBannerNow);
    EXPECT_TRUE(visible().empty());
    EXPECT_EQ(adx->placement, 0) << "nobanner only hides";

    // The loaded scene keeps its old controller; the new edge takes effect with the load below.
    placements["home"] = myPlacement::Bottom;
    engine().scenes().loadSceneNow("home");
    ASSERT_TRUE(runUntil([&] { return visible().size() == 1; }));
    EXPECT_FALSE(manager->dontShowBannerNow);
    EXPECT_EQ(visible()[0].position, eng::ads::AdPosition::Bottom);
    EXPECT_TRUE(banner->MiddleBottom);
    EXPECT_FALSE(banner->MiddleTop);
}

TEST_F(BannerController, SetPlacementMovesOrHidesWithinTheScene) {
    placements = {{"home", myPlacement::Bottom}};
    engine().scenes().loadSceneNow("home");
    ASSERT_TRUE(runUntil([&] { return visible().size() == 1; }));
    eng::GameObject* controller = eng::find("Banner Controller");
    ASSERT_TRUE(controller);
    controller->sendMessage("SetPlacement", std::string("nobanner"));
    frames(2);
    EXPECT_TRUE(visible().empty());
    // An unknown word changes nothing, so the placement from the last known one stays.
    controller->sendMessage("SetPlacement", std::string("sideways"));
    EXPECT_EQ(controller->getComponent<QuorvelBannerController>()->adPlacement,
              myPlacement::NoBanner);
    controller->sendMessage("SetPlacement", std::string("top"));
    ASSERT_TRUE(runUntil([&] { return visible().size() == 1; }));
    EXPECT_EQ(visible()[0].position, eng::ads::AdPosition::Top);
}

TEST_F(BannerController, AFamilyAppNeverShowsABannerWhereTheControllerSaysSo) {
    global->familyApp = true;
    familyOff = true;
    placements = {{"home", myPlacement::Bottom}};
    engine().scenes().loadSceneNow("home");
    seconds(3);
    EXPECT_TRUE(visible().empty());
    EXPECT_TRUE(manager->dontShowBannerNow);
    // The same app without the switch on the controller shows banners.
    familyOff = false;
    // home must be built anew for its controller to get the changed switch. The scene between has
    // no controller of its own.
    engine().scenes().loadSceneNow("test");
    engine().scenes().loadSceneNow("home");
    EXPECT_TRUE(runUntil([&] { return visible().size() == 1; }));
}

}  // namespace
}  // namespace qv::test
