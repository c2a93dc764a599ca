// The prank display components: digit displays, frame animations, aspect fitting and
// stretching, the text tool, and the sound, vibration and removal parts of items.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/handheld.h"
#include "engine/audio/audio_source.h"
#include "engine/core/settings.h"
#include "engine/render/screen.h"
#include "prank/prank_controller.h"
#include "prank/prank_frame_animation.h"
#include "prank/prank_item_helpers.h"
#include "prank/prank_menu_labels.h"
#include "prank/prank_screen_fit.h"
#include "prank/prank_settings.h"
#include "prank/prank_sounds.h"
#include "prank/prank_text_tool.h"
#include "prank_fixture.h"

namespace QuorvelPrank::test {
namespace {

using eng::Settings;

// Fixture for the display parts. A digit is recognised by the material its place carries, compared
// by identity with the ten digit materials.
class PrankDisplay : public PrankTest {
protected:
    // The digit a place shows, -1 when hidden.
    int shownDigit(PrankFontNumbers* d, int place) {
        auto* r = d->childTransforms[place]->getComponent<eng::MeshRenderer>();
        if (!r->enabled()) return -1;
        for (int i = 0; i < 10; ++i)
            if (r->sharedMaterial() == digits_[i]) return i;
        // Visible, but with none of the ten materials. -2 differs from the value for hidden, so
        // neither an expected digit nor an expected gap can match it.
        return -2;
    }
    // 4800 samples at 48000 per second make 0.1 s of silence, which is enough because the tests
    // count plays and do not look at the sound.
    std::shared_ptr<eng::AudioClip> clip(const std::string& name) {
        return eng::AudioClip::create(name, std::vector<float>(4800, 0.f), 1, 48000);
    }
};

TEST_F(PrankDisplay, DigitsAreClampedWrittenRightAlignedAndCentredWithoutLeadingZeros) {
    struct Case {
        int places, number;
        bool zeros;
        // 0 sets no limit of its own, and the number of places then decides: 150 in two places
        // becomes 99. With a max of 20, 42 becomes 20. The lower bound is 0, so -4 becomes 0.
        int max;
        int expectedNumber;
        std::vector<int> digits;  // per place, -1 hidden
        // Neighbouring digits stand 0.6 of a width apart, centred on 0: 42 in three places hides
        // place 0 and puts places 1 and 2 at -0.3 and 0.3. A single digit stands at 0.
        std::vector<float>
            xInWidths;  // per visible place from the gap on, in digit widths; empty: authored
    };
    const Case cases[] = {
        {2, 7, true, 0, 7, {0, 7}, {}},
        {2, 7, false, 0, 7, {-1, 7}, {0.f}},
        {2, 150, true, 0, 99, {9, 9}, {}},
        {2, -4, false, 0, 0, {-1, 0}, {0.f}},
        {3, 42, false, 0, 42, {-1, 4, 2}, {-0.3f, 0.3f}},
        {3, 5, false, 0, 5, {-1, -1, 5}, {0.f}},
        {3, 42, false, 20, 20, {-1, 2, 0}, {-0.3f, 0.3f}},
        {2, 42, false, 0, 42, {4, 2}, {-0.3f, 0.3f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.places << " places, " << c.number << (c.zeros ? " with" : " without")
                     << " zeros, max " << c.max);
        PrankFontNumbers* d = display("Display", c.places, c.number, c.zeros, c.max);
        frames(1);
        EXPECT_EQ(d->number, c.expectedNumber);
        for (int p = 0; p < c.places; ++p)
            EXPECT_EQ(shownDigit(d, p), c.digits[p]) << "place " << p;
        const float w = d->childTransforms[0]->transform().localScale.x;
        for (size_t i = 0; i < c.xInWidths.size(); ++i) {
            // The expected list starts at the first visible place, so hidden ones are skipped:
            // with a gap of 1, entry 0 belongs to place 1.
            int place = d->leadingGap() + static_cast<int>(i);
            EXPECT_NEAR(d->childTransforms[place]->transform().localPosition.x, c.xInWidths[i] * w,
                        1e-4f)
                << "place " << place;
        }
        if (c.zeros) {
            EXPECT_FLOAT_EQ(d->childTransforms[1]->transform().localPosition.x, 0.5f) << "authored";
        }
        // Removed at once so that the next case does not run beside this display.
        engine().destroyImmediate(&d->gameObject());
    }
}

TEST_F(PrankDisplay, ADisplayTakesTheDigitsOfTheOneItClonesAndRecentresWhenTheNumberShrinks) {
    PrankFontNumbers* source = display("Source", 2, 0);
    PrankFontNumbers* d = display("Clone", 3, 123, false);
    // Empties the clone's own ten digit fields through member pointers, so the digits it shows
    // have to come from the source.
    for (int i = 0; i < 10; ++i) d->*digitField(i) = nullptr;
    d->cloneFontNumbers = source;
    frames(1);
    EXPECT_EQ(shownDigit(d, 0), 1);
    // The limit follows the clone's own three places and not the source's two, which would give
    // 99.
    EXPECT_EQ(d->maxNumber, 999);
    d->number = 8;
    frames(1);
    // From 123 to 8 the gap grows from 0 to 2, and the one digit left moves to the centre.
    EXPECT_EQ(d->leadingGap(), 2);
    EXPECT_NEAR(d->childTransforms[2]->transform().localPosition.x, 0, 1e-4f);
}

class PrankAnimation : public PrankDisplay {
protected:
    // Names the textures by level and frame, both counted from 0, so that tests can read the
    // playing order from names: L1F0 is the first frame of the second level.
    PrankFrameAnimation* animation(int levels, int framesPerLevel) {
        auto* a = make("Animation")->addComponent<PrankFrameAnimation>();
        for (int l = 0; l < levels; ++l) {
            PrankAnimationLevel level;
            for (int f = 0; f < framesPerLevel; ++f) {
                auto t = std::make_shared<eng::Texture>(2, 2);
                t->name = std::string("L")
                              .append(std::to_string(l))
                              .append("F")
                              .append(std::to_string(f));
                level.levelAnimationFrames.push_back(t);
            }
            a->animFramesLevels.push_back(level);
        }
        return a;
    }
};

TEST_F(PrankAnimation, LoopingThroughLevelsPlaysEachLevelThenWrapsToTheFirst) {
    PrankFrameAnimation* a = animation(3, 2);
    a->framesPerSecond = 10;
    a->loop = a->changeLevelInLoop = true;
    a->playAnimation = true;
    frames(1);
    std::vector<std::string> seen;
    // Looks once per engine frame and notes a name when it changes, as one picture may stay for
    // several frames. Seven entries are 3 levels of 2 pictures plus the return to the first. The
    // limit of 600 ends the loop if playback stalls, and the comparison then fails.
    for (int i = 0; i < 600 && seen.size() < 7; ++i) {
        std::string name = a->_currentFrame ? a->_currentFrame->name : "none";
        if (seen.empty() || seen.back() != name) seen.push_back(name);
        frames(1);
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"L0F0", "L0F1", "L1F0", "L1F1", "L2F0", "L2F1", "L0F0"}));
}

TEST_F(PrankAnimation, WithoutLoopItStopsOnTheLastFrameAndALevelChangeShowsItsFirstFrame) {
    PrankFrameAnimation* a = animation(2, 3);
    a->playAnimation = true;
    seconds(1);
    // Playback ends inside level 0: without loop it does not go on to level 1.
    EXPECT_EQ(a->_currentFrame->name, "L0F2");
    EXPECT_FALSE(a->playAnimation);
    // Playback has stopped by now, so the new level's first picture appears through the level
    // change itself.
    a->currentLevel = 7;  // clamped to the last level
    frames(1);
    EXPECT_EQ(a->currentLevel, 1);
    EXPECT_EQ(a->_currentFrame->name, "L1F0");
}

TEST_F(PrankAnimation, TheFrameIsCentredOnTheScreenOrOnThePlacedTouchWithTheHeightFlipped) {
    eng::Screen::state().width = 1080;
    eng::Screen::state().height = 1920;
    PrankFrameAnimation* a = animation(1, 1);
    // Half extents as fractions of the screen: the width is 2 x 0.25 x 1080 = 540 and the height 2
    // x 0.1 x 1920 = 384, which leaves 270 at the left and 768 at the top.
    a->size = {0.25f, 0.1f};
    frames(1);
    EXPECT_EQ(a->drawRect(), (eng::Rect{270, 768, 540, 384})) << "centred";
    auto* s = a->gameObject().addComponent<PrankTemplateSettings>();
    s->screenTouchPos = {300, 400, 0};  // from the bottom left
    // No frame runs between these changes and the checks, so drawRect() has to work from the
    // current settings.
    EXPECT_EQ(a->drawRect(), (eng::Rect{270, 768, 540, 384})) << "an item not placed stays centred";
    s->mustBePlaced = true;
    // Left = 300 - 1080 x 0.25; top = 1920 - 1920 x 0.1 - 400.
    EXPECT_EQ(a->drawRect(), (eng::Rect{30, 1328, 540, 384}));
}

TEST_F(PrankDisplay, TheAspectFitterKeepsTheDesignShapeOnEveryScreen) {
    // s is the screen's width over height divided by the design's 2 / 3. Below 1 the view keeps
    // the full width and takes the height s; the spare 1 - s times heightKoefficient becomes y, as
    // in 0.15625 x 0.5 = 0.078125. Above 1 the width is 1 / s and the side bands are equal: (1 - 8
    // / 9) / 2 = 1 / 18.
    struct Case {
        int width, height;
        float heightKoefficient;
        eng::Rect viewport;
    };
    const Case cases[] = {
        {1080, 1920, 1, {0, 0.15625f, 1, 0.84375f}},  // s = 0.84375
        {720, 1280, 1, {0, 0.15625f, 1, 0.84375f}},
        {1080, 1920, 0.5f, {0, 0.078125f, 1, 0.84375f}},
        {640, 960, 1, {0, 0, 1, 1}},
        {1536, 2048, 1, {1.f / 18, 0, 8.f / 9, 1}},  // s = 1.125: bands at the sides
        {2048, 1536, 1, {0.25f, 0, 0.5f, 1}},        // s = 2
    };
    // One fitter serves all the cases, so it has to follow a change of screen while running.
    auto* fit = camera_->addComponent<PrankCameraRatio>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " x " << c.height << " k " << c.heightKoefficient);
        eng::Screen::state().width = c.width;
        eng::Screen::state().height = c.height;
        fit->heightKoefficient = c.heightKoefficient;
        frames(1);
        const eng::Rect r = camera()->rect;
        EXPECT_NEAR(r.x, c.viewport.x, 1e-5f);
        EXPECT_NEAR(r.y, c.viewport.y, 1e-5f);
        EXPECT_NEAR(r.width, c.viewport.width, 1e-5f);
        EXPECT_NEAR(r.height, c.viewport.height, 1e-5f);
    }
}

TEST_F(PrankDisplay, StretchersFillTheScreenAndOnlyTheFirstScalesTheCamera) {
    eng::Screen::state().width = 1080;
    eng::Screen::state().height = 1920;
    eng::GameObject* back = make("Background");
    back->transform().localScale = {6.4f, 9.6f, 1};
    back->addComponent<PrankStretchToFillScreen>();
    // The first stretcher gets a frame to itself before the second exists, so that it is the one
    // that becomes instance and scales the camera.
    frames(1);
    eng::GameObject* second = make("Overlay");
    second->transform().localScale = {1, 2, 3};
    second->addComponent<PrankStretchToFillScreen>();
    frames(2);
    EXPECT_FLOAT_EQ(camera()->orthographicSize, 4.8f * 2);
    const glm::vec3 s = back->transform().localScale;
    EXPECT_FLOAT_EQ(s.x,
                    10.8f);  // the camera's view is 2 x 9.6 high and 9.6 x 1080 / 1920 x 2 wide
    EXPECT_FLOAT_EQ(s.y, 19.2f);
    // The overlay grows by the same factors as the background, 10.8 / 6.4 = 1.6875 and 19.2 / 9.6
    // = 2, so its y goes from 2 to 4 while z stays 3.
    EXPECT_EQ(second->transform().localScale, glm::vec3(1.6875f, 4, 3));
    EXPECT_EQ(PrankStretchToFillScreen::instance.get(),
              back->getComponent<PrankStretchToFillScreen>());
}

TEST_F(PrankDisplay, ButtonSoundsFollowSoundsActiveAndAnimationsPlayRegardless) {
    struct Case {
        std::function<void()> store;
        bool sound;
        const char* warning;
    };
    // A missing setting counts as on. A stored value other than 0 or 1 is reported and reset to 1,
    // and the sound plays.
    const Case cases[] = {
        {[] {}, true, nullptr},
        {[] { Settings::setInt(kSoundsActiveKey, 1); }, true, nullptr},
        {[] { Settings::setInt(kSoundsActiveKey, 0); }, false, nullptr},
        {[] { Settings::setInt(kSoundsActiveKey, 7); }, true,
         "SoundsActive held '7', neither 0 nor 1; reset to 1"},
        {[] { Settings::setString(kSoundsActiveKey, "off"); }, true, "SoundsActive held 'off'"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, because a setting or a captured warning from an earlier one could
        // otherwise satisfy a later check.
        Settings::deleteAll();
        eng::log::clearCaptured();
        c.store();
        eng::GameObject* b = make("Button");
        auto* companion = b->addComponent<PrankAnimationSoundController>();
        // The two delays differ so that the check at 0.15 s falls between them: the bounce, due at
        // 0.1 s, has begun and the click, due at 0.2 s, has not. By 0.25 s both are due.
        companion->audioController.push_back({clip("click"), 0.2f});
        auto bounce = std::make_shared<eng::AnimationClip>();
        bounce->name = "Bounce";
        bounce->length = 1;
        companion->animationController.push_back({bounce, 0.1f});
        frames(1);
        b->sendMessage("ButtonActionStart");
        auto* source = b->getComponent<eng::AudioSource>();
        seconds(0.15);
        auto* anim = b->getComponent<eng::Animation>();
        ASSERT_NE(anim, nullptr);
        EXPECT_TRUE(anim->isPlaying("Bounce"));
        EXPECT_TRUE(!source || source->oneShotCount() == 0) << "the sound waits its 0.2 s";
        seconds(0.1);
        // Fetched again because the test adds no source itself: one may appear as late as the
        // first sound, and a button without one counts as silent.
        source = b->getComponent<eng::AudioSource>();
        EXPECT_EQ(source && source->oneShotCount() == 1, c.sound);
        if (c.warning) {
            EXPECT_TRUE(eng::log::contains(c.warning));
            EXPECT_EQ(Settings::getInt(kSoundsActiveKey), 1);
        }
        engine().destroyImmediate(b);
    }
}

TEST_F(PrankDisplay, ARandomSoundPlaysItsMainClipOnceAndOneOfItsListAtEachTouch) {
    auto* item = make("Scream")->addComponent<PrankRandomSound>();
    item->mainSound = clip("scream");
    item->randomList = {clip("a"), clip("b")};
    frames(1);
    auto* source = item->getComponent<eng::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->oneShotCount(), 1);
    // Either clip of the list adds one play, so the count is the same whichever is drawn.
    tap(screenOf({0, 0}));
    EXPECT_EQ(source->oneShotCount(), 2);
}

TEST_F(PrankDisplay, AVibratingItemVibratesOnceAndAKeyRemovesTheItem) {
    eng::GameObject* item = make("Shock");
    item->addComponent<PrankVibrate>();
    item->addComponent<PrankDestroyOnReturn>()->keyCodesForDestroy = {eng::KeyCode::Escape};
    // Three frames, so that a vibration repeated in each frame would be counted 3 times.
    frames(3);
    EXPECT_EQ(eng::Handheld::vibrationCount(), 1);
    eng::scriptedInput()->keyDown(eng::KeyCode::Escape);
    frames(1);
    EXPECT_NE(engine().find("Shock"), nullptr) << "only the release removes it";
    eng::scriptedInput()->keyUp(eng::KeyCode::Escape);
    frames(1);
    EXPECT_EQ(engine().find("Shock"), nullptr);
}

TEST_F(PrankDisplay, MenuLabelsReachTheTextToolOnceAFrameAtTheirAnchors) {
    auto* tool = make("Text")->addComponent<PrankTextTool>();
    auto* labels = make("Labels")->addComponent<Prank>();
    eng::GameObject* start = make("Start Label");
    start->transform().localPosition = {0.5f, -3, 0};
    labels->buttonStartLabel = start;
    labels->pageNumberLabel = make("Page Label");
    labels->textColor = eng::Color{0.1f, 0.2f, 0.3f, 1};
    frames(3);
    // Labels piling up over the three frames would give six entries. The page number comes first
    // although its label was set last, and a wrong list stops the test before the entries at index
    // 1 are read.
    ASSERT_EQ(tool->labels, (std::vector<std::string>{"1/1", "Start Prank"}));
    EXPECT_EQ(tool->positions[1], glm::vec2(0.5f, -3));
    EXPECT_EQ(tool->fontSizes[1], 55);
    EXPECT_EQ(tool->alignments[0], eng::TextAnchor::UpperRight);
    EXPECT_EQ(tool->colors[1], labels->textColor);
    EXPECT_TRUE(Prank::IsPrankMenuActive());
    labels->areButtonLabelsEnabled = false;
    frames(1);
    EXPECT_EQ(tool->labels, (std::vector<std::string>{"1/1"}));
    // Hiding the text tool is enough to end the menu's active state, though the object with the
    // labels stays active.
    tool->gameObject().setActive(false);
    frames(2);
    EXPECT_FALSE(Prank::IsPrankMenuActive());
}

}  // namespace
}  // namespace QuorvelPrank::test
