/*
 * Clicks the home button next to a toy and checks where the game goes for combinations of the
 * button's album flag, a new or old toy, and an ad object that is there or not. A click loads the
 * toy's album page, loads home, or asks for an ad and stays put until the answer arrives. The fake
 * ad object answers only on finish(), so the waiting can be checked before the move to home.
 */
#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "game/album.h"
#include "game/load_main_scene.h"
#include "toy_fixture.h"

namespace qv::test {

// Stands in for the ad orchestrator: remembers who asked and answers when told.
class FakeAdOrchestrator : public eng::Component {
    ENG_COMPONENT(FakeAdOrchestrator, eng::Component)
public:
    eng::Ref<eng::GameObject> asker;
    int requests = 0;
    void QuorvelShowVideoAd(eng::Ref<eng::GameObject> replyTo) {
        asker = replyTo;
        ++requests;
    }
    // Before any request asker is empty and nothing is sent.
    void finish() {
        if (asker) asker->sendMessage("QuorvelVideoAdFinished", 1);
    }
};

ENG_REGISTER(FakeAdOrchestrator) {
    // The button cannot know this test class; the message name is its only way in.
    b.message("QuorvelShowVideoAd", &FakeAdOrchestrator::QuorvelShowVideoAd);
}

namespace {

using eng::Settings;

class HomeButton : public ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        ScretchProgress::b4 = true;
    }
    // Runs the background load to its end.
    void settle() { frames(30); }
};

TEST_F(HomeButton, LeadsToTheNewToysPageOrHomeAfterAnAd) {
    struct Case {
        bool isLoadAmbum;
        bool newToy;
        bool adsPresent;
        const char* scene;  // right after the click
        int adRequests;
    };
    const Case cases[] = {
        {true, true, true, "Human 19 - 24", 0},  // straight to the album, no ad
        {true, true, false, "Human 19 - 24", 0},
        {true, false, true, "test", 1},  // waits for the ad
        {false, true, true, "test", 1},
        {true, false, false, "home", 0},  // no orchestrator: home at once
        {false, true, false, "home", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.isLoadAmbum << c.newToy << c.adsPresent);
        engine().scenes().loadSceneNow("test");
        // Earlier rows leave toy 21 saved as collected and perhaps as newest, which would make it
        // old here.
        Settings::deleteAll();
        if (!c.newToy) Settings::setInt(album::collectedKey(21), 1);
        FakeAdOrchestrator* ads = nullptr;
        if (c.adsPresent) {
            auto* object = make("QuorvelVideoAds");
            ads = object->addComponent<FakeAdOrchestrator>();
            engine().scenes().dontDestroyOnLoad(object);
        }
        makeToy(21);
        auto* button = make("Home")->addComponent<LoadMianScene>();
        button->isLoadAmbum = c.isLoadAmbum;
        frames(2);
        button->OnClick();
        settle();
        EXPECT_EQ(sceneName(), c.scene);
        EXPECT_EQ(ads ? ads->requests : 0, c.adRequests);
        const bool toAlbum = c.isLoadAmbum && c.newToy;
        EXPECT_EQ(Settings::getInt(album::kCurrentKey, 0), toAlbum ? 21 : 0);
        if (ads && c.adRequests) {
            EXPECT_EQ(ads->asker.get(), &button->gameObject());
            ads->finish();
            settle();
            EXPECT_EQ(sceneName(), "home");
        }
        // The object survives scene loads, so it must be removed by hand or the next row without
        // ads would still find it.
        if (ads) engine().destroyImmediate(&ads->gameObject());
    }
}

}  // namespace
}  // namespace qv::test
