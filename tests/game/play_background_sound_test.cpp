/*
 * Moves between two scenes that each bring a music player and checks that the first player
 * survives, takes over the newcomer's list and keeps sounding. The fixture's builders create a
 * fresh player on every load, so each visit() after the first sets off a handover. The surviving
 * player is reached through PlayBackgroundSound::Instance, and its source stays valid across
 * loads.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/play_background_sound.h"
#include "toy_fixture.h"

namespace qv {
namespace {

// "home" and "Album" each bring a music player with a list of their own.
class Music : public test::ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        // All home clips share the volume 0.6 and the album has 0.4, so the volume names the list
        // whichever clip was picked.
        for (int i = 0; i < 3; ++i)
            homeList_.push_back({clip("home " + std::to_string(i), 30), 0.6f});
        albumList_.push_back({clip("album", 30), 0.4f});
        builders_["home"] = [this] {
            make("Music")->addComponent<PlayBackgroundSound>()->Clips = homeList_;
        };
        builders_["Album"] = [this] {
            make("Music")->addComponent<PlayBackgroundSound>()->Clips = albumList_;
        };
    }
    void visit(const char* scene) {
        engine().scenes().loadSceneNow(scene);
        frames(2);
    }
    static bool inList(const std::vector<clsAudio>& list,
                       const std::shared_ptr<eng::AudioClip>& c) {
        for (const clsAudio& a : list)
            if (a.Ac == c) return true;
        return false;
    }

    std::vector<clsAudio> homeList_, albumList_;
};

TEST_F(Music, OnePlayerKeepsPlayingAndTakesEachScenesList) {
    visit("home");
    PlayBackgroundSound* player = PlayBackgroundSound::Instance.get();
    ASSERT_TRUE(player);
    eng::AudioSource& source = player->source();
    EXPECT_TRUE(inList(homeList_, source.clip));
    EXPECT_FLOAT_EQ(source.volume, 0.6f);
    EXPECT_TRUE(source.isPlaying());
    for (const char* scene : {"Album", "home", "Album"}) {
        SCOPED_TRACE(scene);
        visit(scene);
        EXPECT_EQ(PlayBackgroundSound::Instance.get(), player) << "the first player stays";
        EXPECT_EQ(engine().findComponents<PlayBackgroundSound>(true).size(), 1u)
            << "the newcomer removed itself";
        EXPECT_TRUE(inList(std::string(scene) == "Album" ? albumList_ : homeList_, source.clip));
        EXPECT_TRUE(source.isPlaying());
    }
    EXPECT_FLOAT_EQ(source.volume, 0.4f);
}

TEST_F(Music, ReenteringASceneWithTheSameListPicksAgain) {
    visit("home");
    eng::AudioSource& source = PlayBackgroundSound::Instance->source();
    std::set<const eng::AudioClip*> heard{source.clip.get()};
    // With the first visit this makes 21 picks from three clips; if each is equally likely, one
    // stays unheard in about 6 of 10,000 runs.
    for (int i = 0; i < 20; ++i) {
        visit("home");
        heard.insert(source.clip.get());
    }
    EXPECT_EQ(heard.size(), homeList_.size());
}

TEST_F(Music, AnEmptyListKeepsTheMusicGoing) {
    visit("home");
    auto playing = PlayBackgroundSound::Instance->source().clip;
    // Replaces the album's builder with one whose player has no clips.
    builders_["Album"] = [this] { make("Music")->addComponent<PlayBackgroundSound>(); };
    visit("Album");
    EXPECT_EQ(PlayBackgroundSound::Instance->source().clip, playing);
    EXPECT_TRUE(PlayBackgroundSound::Instance->source().isPlaying());
}

}  // namespace
}  // namespace qv
