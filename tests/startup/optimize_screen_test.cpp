// The screen optimiser: the slow levels, the reduced resolution applied before the first game
// scene shows, the quality presets, the ten-frame check, the one background load, and later
// scenes re-applying the size.
#include <gtest/gtest.h>

#include "engine/gui/canvas.h"
#include "start_up_fixture.h"
#include "startup/event_system_check.h"

namespace qv::test {
namespace {

// Checks how a measured frame time selects a slow level, and how that level turns into a smaller
// screen size, a quality preset and a held-back background load. The engine's fixed frame step
// plays the device's speed: after ten frames the check stores its verdict and sizes, and the size
// is applied when the next scene takes over. GlobalVariables carries the original and reduced
// sizes to later scenes, and the static OptimizeScreen::async holds the one background load. Tests
// therefore set speed and hooks first, then call startUp(), then count frames.
TEST(SlowLevels, TheHighestMatchingLevelWins) {
    // Each entry holds the in-use switch, the frame time to exceed, the divider and the test
    // switch. The times rise with the index, and the result counts levels from 1.
    const SlowLevel all[4] = {{true, 0.04f, 1.5f, false},
                              {true, 0.05f, 2, false},
                              {true, 0.06f, 2, false},
                              {true, 0.07f, 2.5f, false}};
    struct Case {
        float dt;
        int level;
        float divider;
    };
    // 0.065 exceeds 0.04, 0.05 and 0.06 but not 0.07, which gives level 3 and divider 2. The limit
    // itself does not count: 0.04 gives level 0, and the divider is then 1, so a size divided by
    // it stays as it is.
    for (Case c : {Case{0.065f, 3, 2}, Case{0.08f, 4, 2.5f}, Case{0.045f, 1, 1.5f},
                   Case{0.04f, 0, 1}, Case{0.016f, 0, 1}}) {
        const SlowSelection s = selectSlowLevel(all, c.dt);
        EXPECT_EQ(s.level, c.level) << c.dt;
        EXPECT_FLOAT_EQ(s.divider, c.divider) << c.dt;
    }
    SlowLevel none[4] = {all[0], all[1], all[2], all[3]};
    for (SlowLevel& l : none) l.active = false;
    EXPECT_EQ(selectSlowLevel(none, 1.f).level, 0) << "no level in use: never slow";
    // This level is not in use and the frame time is 0, so the test switch overrides both
    // conditions.
    none[1].testFlag = true;
    EXPECT_EQ(selectSlowLevel(none, 0.f).level, 2) << "a test switch forces its level";
    // 0.065 would be level 3. With that one out of use the choice falls to the next lower match,
    // level 2 with its limit of 0.05.
    SlowLevel skipThree[4] = {all[0], all[1], all[2], all[3]};
    skipThree[2].active = false;
    EXPECT_EQ(selectSlowLevel(skipThree, 0.065f).level, 2);
}

// A device whose frames take `frameStep` seconds.
class Optimizer : public StartUpTest {
protected:
    void configure(eng::EngineConfig& config) override {
        StartUpTest::configure(config);
        // Written after the base has filled config, so the base cannot overwrite the step.
        config.frameStep = frameStep;
    }
    // The step is read while the engine is configured, so fresh() has to follow the change. Call
    // this before landscape() and startUp(), as what was set on the previous engine does not carry
    // over.
    void atFps(double fps) {
        frameStep = 1.0 / fps;
        fresh();
    }
    double frameStep = 1.0 / 60;
};

TEST_F(Optimizer, ASlowDeviceGetsTheFirstSceneAtTheReducedResolution) {
    struct Case {
        double fps;
        int width, height;
        bool slow;
    };
    // At 14 frames a second a frame takes 0.0714 s, above 0.07, so the divider is 2.5: 1920 / 2.5
    // = 768 and 1080 / 2.5 = 432. At 16 it takes 0.0625 s, above 0.06, and the divider 2 gives 960
    // x 540. At 60 no level matches.
    for (Case c :
         {Case{14, 768, 432, true}, Case{16, 960, 540, true}, Case{60, 1920, 1080, false}}) {
        SCOPED_TRACE(c.fps);
        atFps(c.fps);
        landscape();
        int widthAtActivation = 0;
        // The width is taken inside the load callback. Read later, it could not tell a size set
        // before the scene came up from one set just after.
        engine().scenes().onSceneLoaded([&widthAtActivation](eng::Scene& s) {
            if (s.name() == "home") widthAtActivation = eng::Screen::width();
        });
        startUp();
        ASSERT_TRUE(untilPictureShows());
        GlobalVariables* global = GlobalVariables::find();
        EXPECT_EQ(global->optimizeAppSlow, c.slow);
        EXPECT_EQ(driver()->StopShowingPread, false);
        EXPECT_TRUE(OptimizeScreen::async.get()) << "the first game scene is preloaded";
        EXPECT_EQ(eng::Screen::width(), 1920) << "nothing changes while the pre-ad shows";
        tapGui({960, 1000});
        ASSERT_TRUE(runUntil([this] { return sceneName() == "home"; }, 300));
        EXPECT_EQ(widthAtActivation, c.width) << "the size is set before the scene shows";
        EXPECT_EQ(eng::Screen::width(), c.width);
        EXPECT_EQ(eng::Screen::height(), c.height);
        EXPECT_EQ(global->optimizeOriginalWidth, 1920);
        EXPECT_EQ(global->optimizeOriginalHeight, 1080);
        EXPECT_EQ(global->newResolutionWidth, c.width);
        EXPECT_EQ(global->newResolutionHeight, c.height);
    }
}

TEST_F(Optimizer, QualityPresetByProcessorCount) {
    struct Case {
        int processors;
        bool low, middle, high;
        const char* preset;  // null: unchanged
    };
    // With 3 processors and only the low switch on, the preset stays, so 3 is no longer a low
    // device. With 8, the high switch gives "Good" whether the other two are on or off, and
    // without it nothing changes, as no row falls back to a lower preset.
    const Case cases[] = {
        {4, false, true, false, "Simple"}, {2, true, true, false, "Fastest"},
        {8, false, true, true, "Good"},    {8, false, false, true, nullptr},
        {3, true, false, false, nullptr},  {8, true, false, true, "Good"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.processors << " processors");
        fresh();
        eng::PlatformSystem::find()->profile().processorCount = c.processors;
        // "Beautiful" is not a preset that the optimiser is expected to choose here, so finding it
        // afterwards means that nothing was changed.
        eng::QualitySettings::setQualityLevel(eng::QualitySettings::indexOf("Beautiful"));
        configureOptimizer = [&c](OptimizeScreen& o) {
            o.androidLowActive = c.low;
            o.androidMiddleActive = c.middle;
            o.androidHighActive = c.high;
        };
        startUp();
        optimizer()->calculateOptimization();
        EXPECT_EQ(eng::QualitySettings::current().name, c.preset ? c.preset : "Beautiful");
    }
}

TEST_F(Optimizer, TheCheckRunsOnTheTenthFrameAndRemovesTheSpeedTestPieces) {
    atFps(14);
    setUpDriver = [](CallJavaBridge& d) { d.myPreADUrl = "/nothing.pl"; };
    startUp();
    // Made after the start and left without a reference in the check, which has to find it by its
    // name.
    eng::GameObject* pieces = engine().createObject(std::string(CheckOptimization::kPiecesName));
    auto* check = eng::find("Background Screen Optimizer")->getComponent<CheckOptimization>();
    ASSERT_TRUE(check->memoryFreed);
    // startUp() has already run the first of the ten frames. These make nine, and the single frame
    // below is the tenth.
    frames(8);
    EXPECT_FALSE(check->checkDone);
    EXPECT_FALSE(GlobalVariables::find()->optimizeAppSlow);
    frames(1);
    EXPECT_TRUE(GlobalVariables::find()->optimizeAppSlow);
    // The screen is upright here, 1080 wide, and 1/14 s selects the divider 2.5, so the width is
    // 432.
    EXPECT_EQ(optimizer()->calculatedWidth, 1080 / 2.5);
    // The objects go one frame after the verdict. The check component goes with its object, so the
    // pointer must not be used from here on.
    frames(1);
    EXPECT_FALSE(eng::find(CheckOptimization::kPiecesName));
    EXPECT_FALSE(eng::find("Background Screen Optimizer"));
    (void)pieces;
}

// The warm-up takes its memory on a load worker from the second frame on: the first frame does
// not wait for it, and the ten frames count from the frame after it has let the memory go.
TEST_F(Optimizer, TheMemoryWarmUpRunsBesideTheFramesAndTheCountStartsOnceItHasLetGo) {
    atFps(14);
    setUpDriver = [](CallJavaBridge& d) { d.myPreADUrl = "/nothing.pl"; };
    configureCheck = [](CheckOptimization& c) {
        c.ActiveMemoryCheck = true;
        c.preLoadMemoryMB = 4;
    };
    startUp();
    auto* check = eng::find("Background Screen Optimizer")->getComponent<CheckOptimization>();
    EXPECT_FALSE(check->memoryFreed) << "the first frame does not wait for the warm-up";
    // startUp() was frame 1, this is frame 2, and memoryFreed is set in frame 3. That frame is the
    // first of the ten: frames 4 to 11 pass without a check and frame 12 runs it.
    frames(1);
    EXPECT_FALSE(check->memoryFreed) << "the second frame begins it";
    frames(1);
    ASSERT_TRUE(check->memoryFreed);
    frames(8);
    EXPECT_FALSE(check->checkDone);
    frames(1);
    EXPECT_TRUE(GlobalVariables::find()->optimizeAppSlow)
        << "the check ran on the tenth counted frame";
}

TEST_F(Optimizer, NoCheckInThePostAdPass) {
    startUp();
    // In the second pass the memory step is never marked as finished, so the count does not begin.
    // The 20 frames below are twice what a running count would need.
    startUp();
    auto* check = eng::find("Background Screen Optimizer")->getComponent<CheckOptimization>();
    EXPECT_FALSE(check->memoryFreed);
    frames(20);
    EXPECT_FALSE(check->checkDone);
}

TEST_F(Optimizer, ASecondPreloadIsIgnored) {
    startUp();
    driver()->stopAllRoutines();
    optimizer()->LoadLevel(1);
    // Keeps the first operation itself, so the comparison after the second call shows that it was
    // not replaced by another one.
    const auto first = OptimizeScreen::async.get();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->allowSceneActivation) << "activation waits for the player";
    optimizer()->LoadLevel(2);
    EXPECT_EQ(OptimizeScreen::async.get(), first);
    // Enough frames for a load to finish. The scene stays because activation is still held back.
    frames(30);
    EXPECT_EQ(sceneName(), "PrePostAd");
}

// A later scene with an optimiser re-applies the stored size, or the original one when asked.
TEST_F(Optimizer, LaterScenesReapplyTheStoredSize) {
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "back to the original" : "the stored size");
        fresh();
        landscape();
        startUp();
        GlobalVariables* global = GlobalVariables::find();
        // Written by hand in place of a real check, so the test depends only on how a later scene
        // uses the stored values.
        global->optimizeAppSlow = true;
        global->optimizeOriginalWidth = 1920;
        global->optimizeOriginalHeight = 1080;
        global->newResolutionWidth = 960;
        global->newResolutionHeight = 540;
        driver()->stopAllRoutines();
        ASSERT_TRUE(engine().scenes().loadSceneNow("home"));
        // Registered once "home" is in, so a count of 0 means that the optimiser loaded nothing
        // further.
        int loads = 0;
        engine().scenes().onSceneLoaded([&loads](eng::Scene&) { ++loads; });
        OptimizeScreen::async = std::make_shared<eng::AsyncOperation>();
        // The screen starts reduced in this case. At 1920 already, a reset that did nothing would
        // pass as well.
        if (reset) eng::Screen::setResolution(960, 540, true);
        eng::GameObject* o = engine().createObject("Optimize Screen Resolution");
        // The object is off while the component is added, so that the flag is set before the
        // component starts to work.
        o->setActive(false);
        o->addComponent<OptimizeScreen>()->resetToOriginalResolution = reset;
        o->setActive(true);
        frames(10);
        EXPECT_EQ(eng::Screen::width(), reset ? 1920 : 960);
        EXPECT_EQ(eng::Screen::height(), reset ? 1080 : 540);
        EXPECT_EQ(loads, 0) << "only the resolution changes";
        EXPECT_EQ(sceneName(), "home");
        EXPECT_EQ(global->optimizeOriginalWidth, 1920) << "the original size is recorded once";
        EXPECT_EQ(global->newResolutionWidth, 960);
    }
}

TEST_F(Optimizer, TheImmediateCheckSwitchesAGameSceneOfASlowDevice) {
    atFps(14);
    landscape();
    // The game scene is entered directly, without the start-up scene and its driver. The size
    // therefore has to change in the scene that is already showing.
    ASSERT_TRUE(engine().scenes().loadSceneNow("home"));
    frames(3);
    eng::GameObject* o = engine().createObject("Optimize Screen Resolution");
    // A Ref and not a raw pointer, so the check a frame later can tell whether the component still
    // exists.
    eng::Ref<OptimizeScreen> optimizer(o->addComponent<OptimizeScreen>());
    o->addComponent<StartOptimization>();
    frames(1);
    ASSERT_TRUE(optimizer);
    EXPECT_TRUE(optimizer->optimizeAppSlow);
    frames(10);
    EXPECT_EQ(eng::Screen::width(), 768);
    EXPECT_EQ(eng::Screen::height(), 432);
}

TEST_F(Optimizer, TheLoadingIndicatorShowsWhileTheSceneLoadsAndAFewFramesMore) {
    startUp();
    driver()->stopAllRoutines();
    auto* indicator = eng::find("Loading Indicator")->getComponent<loadingActivityIndicator>();
    ASSERT_FALSE(indicator->enabled()) << "off until the next scene loads";
    driver()->myloadLevel();
    EXPECT_TRUE(indicator->enabled());
    // The load does not begin within the call to myloadLevel(), so the test waits for it before
    // looking at the indicator.
    ASSERT_TRUE(runUntil([this] { return engine().scenes().isLoading(); }, 60));
    frames(1);
    EXPECT_TRUE(indicator->ObjectActive);
    EXPECT_TRUE(loadingActivityIndicator::dontShowBannerLoading.get());
    ASSERT_TRUE(runUntil([this] { return sceneName() == "home"; }, 200));
    // The load has ended: three frames on, the indicator is off and banners may load again.
    frames(3);
    EXPECT_FALSE(indicator->ObjectActive);
    EXPECT_FALSE(loadingActivityIndicator::dontShowBannerLoading.get());

    // One second is 60 frames at this step. After 2 frames the timer holds the indicator on, and
    // after 72 it has run out.
    indicator->loadingTimer(1);
    frames(2);
    EXPECT_TRUE(indicator->ObjectActive) << "kept on by the timer";
    frames(70);
    EXPECT_FALSE(indicator->ObjectActive);
}

TEST_F(Optimizer, TheEventSystemGuardWaitsAFifthOfASecond) {
    for (bool present : {false, true}) {
        fresh();
        if (present) engine().createObject("Scene Events")->addComponent<eng::EventSystem>();
        eng::GameObject* own = engine().createObject("Own Events");
        own->addComponent<eng::EventSystem>();
        // Off at the start, so the guard is the one that may switch it on.
        own->setActive(false);
        engine().createObject("Guard")->addComponent<eventSystemCheck>()->myEventSystem = own;
        // 6 frames are 0.1 s, before the guard decides. The 12 that follow make 0.3 s, past the
        // 0.2 s limit, and by then it has switched its own event system on only if the scene had
        // none.
        frames(6);
        EXPECT_FALSE(own->activeSelf());
        frames(12);
        EXPECT_EQ(own->activeSelf(), !present);
    }
}

}  // namespace
}  // namespace qv::test
