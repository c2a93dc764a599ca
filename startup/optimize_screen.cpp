/*
 * Judges whether the device is slow from its frame time, derives a smaller resolution from that
 * verdict, and switches the screen to it around the loading of a scene. calculateOptimization
 * stores a size and starts a held background load; LoadLevelAndOptimize later picks up both and
 * ends in sceneSwitch, the routine that resizes the screen and then lets the scene activate.
 * optimizeScreenResolutionNow measures and goes straight to sceneSwitch, and awake does the same
 * with sizes kept in GlobalVariables. The static async operation is shared by all instances, while
 * the verdict and both resolutions pass from scene to scene through GlobalVariables. A load
 * started with activation held back stays pending until sceneSwitch releases it.
 */
#include "startup/optimize_screen.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/platform/device.h"
#include "engine/render/screen.h"
#include "services/global_variables.h"
#include "startup/call_java_bridge.h"
#include "startup/loading_activity_indicator.h"

namespace qv {

namespace {

const char* kTestFlagWarning =
    "testSlowVersion is still active for test in Optimize Screen Resolution!!!!";

// The scenes are recognised by name. In them awake goes back to the original size instead of the
// reduced one, and sceneSwitch may load a scene again although an earlier load has finished.
bool isStartUpOrVideoScene() {
    const std::string& scene = eng::Engine::current().scenes().activeScene().name();
    return scene == "PrePostAd" || scene == "VideoAd";
}

// The rectangle of a spinner picture centred on `centre`, a fifth of its fitted size.
eng::Rect spinnerRect(const eng::Texture& picture, float width, float height) {
    // An empty picture gives an empty rectangle, which also keeps the divisions below from
    // dividing by zero.
    if (picture.width() <= 0 || picture.height() <= 0) return {};
    // The smaller of the two ratios makes the whole picture fit. A 256 x 256 picture on 1920 x
    // 1080 gives p = min(4.21875, 7.5) = 4.21875, so w and h are 1080 / 5 = 216 and the rectangle
    // starts at (852, 432).
    const float p = std::min(height / static_cast<float>(picture.height()),
                             width / static_cast<float>(picture.width()));
    const float w = static_cast<float>(picture.width()) * p / 5,
                h = static_cast<float>(picture.height()) * p / 5;
    return {width / 2 - w / 2, height / 2 - h / 2, w, h};
}

}  // namespace

// The loop does not stop at the first match: a later level overwrites an earlier one, so the order
// of the array decides, not the size of the thresholds. With the default levels, dt = 0.055 passes
// 0.04 and 0.05 but not 0.06 and gives level 2 with divider 2. A dt equal to a threshold does not
// exceed it. With no match the result stays level 0 with divider 1, which leaves a size unchanged.
SlowSelection selectSlowLevel(const SlowLevel (&levels)[4], float dt) {
    SlowSelection s;
    for (int k = 0; k < 4; ++k)
        if ((levels[k].active && dt > levels[k].deltaTime) || levels[k].testFlag) {
            s.level = k + 1;
            s.divider = levels[k].divider;
        }
    return s;
}

// The static async and the spinner's private rotAngle_ and savedTime_ are not registered here.
ENG_REGISTER(OptimizeScreen) {
    b.field("optimizeAppSlow", &OptimizeScreen::optimizeAppSlow)
        .field("resetToOriginalResolution", &OptimizeScreen::resetToOriginalResolution)
        .field("myOriginalWidth", &OptimizeScreen::myOriginalWidth)
        .field("myOriginalHeight", &OptimizeScreen::myOriginalHeight)
        .field("androidLowActive", &OptimizeScreen::androidLowActive)
        .field("androidMiddleActive", &OptimizeScreen::androidMiddleActive)
        .field("androidHighActive", &OptimizeScreen::androidHighActive)
        .field("androidLowProcessors", &OptimizeScreen::androidLowProcessors)
        .field("androidMiddleProcessors", &OptimizeScreen::androidMiddleProcessors)
        .field("androidLowQualitySettingName", &OptimizeScreen::androidLowQualitySettingName)
        .field("androidMiddleQualitySettingName", &OptimizeScreen::androidMiddleQualitySettingName)
        .field("androidHighQualitySettingName", &OptimizeScreen::androidHighQualitySettingName)
        .field("activateLevel1", &OptimizeScreen::activateLevel1)
        .field("activateLevel2", &OptimizeScreen::activateLevel2)
        .field("activateLevel3", &OptimizeScreen::activateLevel3)
        .field("activateLevel4", &OptimizeScreen::activateLevel4)
        .field("level1DeltaTime", &OptimizeScreen::level1DeltaTime)
        .field("level2DeltaTime", &OptimizeScreen::level2DeltaTime)
        .field("level3DeltaTime", &OptimizeScreen::level3DeltaTime)
        .field("level4DeltaTime", &OptimizeScreen::level4DeltaTime)
        .field("level1ResolutionDivider", &OptimizeScreen::level1ResolutionDivider)
        .field("level2ResolutionDivider", &OptimizeScreen::level2ResolutionDivider)
        .field("level3ResolutionDivider", &OptimizeScreen::level3ResolutionDivider)
        .field("level4ResolutionDivider", &OptimizeScreen::level4ResolutionDivider)
        .field("level1DeltaTime_IOS", &OptimizeScreen::level1DeltaTime_IOS)
        .field("level2DeltaTime_IOS", &OptimizeScreen::level2DeltaTime_IOS)
        .field("level3DeltaTime_IOS", &OptimizeScreen::level3DeltaTime_IOS)
        .field("level4DeltaTime_IOS", &OptimizeScreen::level4DeltaTime_IOS)
        .field("level1ResolutionDivider_IOS", &OptimizeScreen::level1ResolutionDivider_IOS)
        .field("level2ResolutionDivider_IOS", &OptimizeScreen::level2ResolutionDivider_IOS)
        .field("level3ResolutionDivider_IOS", &OptimizeScreen::level3ResolutionDivider_IOS)
        .field("level4ResolutionDivider_IOS", &OptimizeScreen::level4ResolutionDivider_IOS)
        .field("level1DeltaTime_WP8", &OptimizeScreen::level1DeltaTime_WP8)
        .field("level2DeltaTime_WP8", &OptimizeScreen::level2DeltaTime_WP8)
        .field("level3DeltaTime_WP8", &OptimizeScreen::level3DeltaTime_WP8)
        .field("level4DeltaTime_WP8", &OptimizeScreen::level4DeltaTime_WP8)
        .field("level1ResolutionDivider_WP8", &OptimizeScreen::level1ResolutionDivider_WP8)
        .field("level2ResolutionDivider_WP8", &OptimizeScreen::level2ResolutionDivider_WP8)
        .field("level3ResolutionDivider_WP8", &OptimizeScreen::level3ResolutionDivider_WP8)
        .field("level4ResolutionDivider_WP8", &OptimizeScreen::level4ResolutionDivider_WP8)
        .field("level1MemoryUnder", &OptimizeScreen::level1MemoryUnder)
        .field("level2MemoryUnder", &OptimizeScreen::level2MemoryUnder)
        .field("level3MemoryUnder", &OptimizeScreen::level3MemoryUnder)
        .field("level4MemoryUnder", &OptimizeScreen::level4MemoryUnder)
        .field("testSlowVersionLevel1", &OptimizeScreen::testSlowVersionLevel1)
        .field("testSlowVersionLevel2", &OptimizeScreen::testSlowVersionLevel2)
        .field("testSlowVersionLevel3", &OptimizeScreen::testSlowVersionLevel3)
        .field("testSlowVersionLevel4", &OptimizeScreen::testSlowVersionLevel4)
        .field("debugShowSpeed", &OptimizeScreen::debugShowSpeed)
        .field("showOptimize", &OptimizeScreen::showOptimize)
        .field("RemoveGUI", &OptimizeScreen::RemoveGUI)
        .field("optimizeScreenGUIDepth", &OptimizeScreen::optimizeScreenGUIDepth)
        .field("backgroundTexture", &OptimizeScreen::backgroundTexture)
        .field("loadImage", &OptimizeScreen::loadImage)
        .field("GUIwidth", &OptimizeScreen::GUIwidth)
        .field("GUIheight", &OptimizeScreen::GUIheight)
        .field("calculatedWidth", &OptimizeScreen::calculatedWidth)
        .field("calculatedHeight", &OptimizeScreen::calculatedHeight)
        .field("levelNumber", &OptimizeScreen::levelNumber)
        .field("isloading", &OptimizeScreen::isloading);
}

// Packs the separate level fields into the array that selectSlowLevel walks; index 0 is level 1.
// It reads the plain fields, so on iOS and Windows Store the platform's values count once awake
// has copied them.
void OptimizeScreen::levels(SlowLevel (&out)[4]) const {
    out[0] = {activateLevel1, level1DeltaTime, level1ResolutionDivider, testSlowVersionLevel1};
    out[1] = {activateLevel2, level2DeltaTime, level2ResolutionDivider, testSlowVersionLevel2};
    out[2] = {activateLevel3, level3DeltaTime, level3ResolutionDivider, testSlowVersionLevel3};
    out[3] = {activateLevel4, level4DeltaTime, level4ResolutionDivider, testSlowVersionLevel4};
}

// Test switches count here, so a forced level supplies its divider even when the measured dt is
// below each threshold.
SlowSelection OptimizeScreen::selectLevel(float dt) const {
    SlowLevel l[4];
    levels(l);
    return selectSlowLevel(l, dt);
}

// sceneSwitch asks this before it resizes: with all four levels off, the scene still activates but
// the resolution stays.
bool OptimizeScreen::anyLevelActive() const {
    return activateLevel1 || activateLevel2 || activateLevel3 || activateLevel4;
}

bool OptimizeScreen::anyTestFlag() const {
    return testSlowVersionLevel1 || testSlowVersionLevel2 || testSlowVersionLevel3 ||
           testSlowVersionLevel4;
}

// Works on a local copy with the test switches cleared, so the answer depends on the measured time
// alone and the component's own switches stay as they are.
bool OptimizeScreen::anyThresholdExceeded(float dt) const {
    SlowLevel l[4];
    levels(l);
    for (SlowLevel& level : l) level.testFlag = false;
    return selectSlowLevel(l, dt).level > 0;
}

bool OptimizeScreen::backgroundLoadPresent() {
    const std::shared_ptr<eng::AsyncOperation>& op = async.get();
    if (!op) return false;
    // A finished load still counts while the active scene has a build index other than 0. With
    // index 0 active, a finished load counts as absent, so callers may start a new one.
    return !op->isDone() || eng::Engine::current().scenes().activeScene().buildIndex() != 0;
}

void OptimizeScreen::awake() {
    GUIwidth = static_cast<float>(eng::Screen::width());
    GUIheight = static_cast<float>(eng::Screen::height());
    const eng::Platform platform = eng::Application::platform();
    // The platform's thresholds and dividers overwrite the plain fields, so the rest of the class
    // needs no platform checks. This must come before the first measurement. On other platforms
    // the plain values stay as set.
    if (platform == eng::Platform::IPhonePlayer) {
        level1DeltaTime = level1DeltaTime_IOS, level2DeltaTime = level2DeltaTime_IOS;
        level3DeltaTime = level3DeltaTime_IOS, level4DeltaTime = level4DeltaTime_IOS;
        level1ResolutionDivider = level1ResolutionDivider_IOS,
        level2ResolutionDivider = level2ResolutionDivider_IOS;
        level3ResolutionDivider = level3ResolutionDivider_IOS,
        level4ResolutionDivider = level4ResolutionDivider_IOS;
    } else if (eng::Application::isWindowsStore()) {
        level1DeltaTime = level1DeltaTime_WP8, level2DeltaTime = level2DeltaTime_WP8;
        level3DeltaTime = level3DeltaTime_WP8, level4DeltaTime = level4DeltaTime_WP8;
        level1ResolutionDivider = level1ResolutionDivider_WP8,
        level2ResolutionDivider = level2ResolutionDivider_WP8;
        level3ResolutionDivider = level3ResolutionDivider_WP8,
        level4ResolutionDivider = level4ResolutionDivider_WP8;
    }
    GlobalVariables* global = GlobalVariables::find();
    // The verdict of an earlier scene replaces this component's own flag. Without a slow verdict
    // there is no size to re-apply, and awake ends here.
    if (global) optimizeAppSlow = global->optimizeAppSlow;
    if (!optimizeAppSlow || !global) return;
    myOriginalWidth = global->optimizeOriginalWidth;
    myOriginalHeight = global->optimizeOriginalHeight;
    const int w = eng::Screen::width(), h = eng::Screen::height();
    if (isStartUpOrVideoScene() || resetToOriginalResolution) {
        // Zero means that no original size has been recorded yet, so there is nothing to go back
        // to. If the screen already has the original size, no switch is started either.
        if (global->optimizeOriginalWidth <= 0 || global->optimizeOriginalHeight <= 0) return;
        if (global->optimizeOriginalWidth == w && global->optimizeOriginalHeight == h) return;
        // The last argument keeps the reduced size in GlobalVariables: restoring the original here
        // must not overwrite what later scenes re-apply.
        startRoutine(
            sceneSwitch(global->optimizeOriginalWidth, global->optimizeOriginalHeight, true));
        return;
    }
    const int tw = global->newResolutionWidth, th = global->newResolutionHeight;
    // One matching dimension is enough to count the size as applied: with 960 x 540 stored, a
    // screen 960 wide or 540 high is left alone. Zero or negative stored values mean there is no
    // usable size.
    if (tw == w || tw <= 0 || th <= 0 || th == h) return;
    startRoutine(sceneSwitch(tw, th, false));
}

void OptimizeScreen::calculateOptimization() {
    float dt = eng::Time::smoothDeltaTime();
    // The smoothed time can be zero, which would pass no threshold; the last frame's time stands
    // in for it.
    if (dt == 0) dt = eng::Time::deltaTime();
    if ((!optimizeAppSlow && anyThresholdExceeded(dt)) || anyTestFlag()) {
        if (anyTestFlag()) eng::log::warning(kTestFlagWarning);
        // The size is worked out just for a first verdict. Dividing again could shrink a screen
        // that is already reduced: 1920 / 2 = 960, then 960 / 2 = 480.
        if (!optimizeAppSlow) {
            optimizeAppSlow = true;
            if (GlobalVariables* global = GlobalVariables::find()) global->optimizeAppSlow = true;
            const SlowSelection s = selectLevel(dt);
            // The cast drops the fraction. At dt = 0.045 the default divider 1.5 turns 1920 x 1080
            // into 1280 x 720; at dt = 0.08 the divider 2.5 gives 768 x 432. The values are stored
            // here and applied later by sceneSwitch.
            calculatedWidth =
                static_cast<int>(static_cast<float>(eng::Screen::width()) / s.divider);
            calculatedHeight =
                static_cast<int>(static_cast<float>(eng::Screen::height()) / s.divider);
            if (debugShowSpeed)
                eng::log::info("OptimizeScreen: frame time " + std::to_string(dt) + " s, level " +
                               std::to_string(s.level));
        }
        optimizeAppSlow = true;
    }
    // The preset and the preload below follow on fast devices too. There calculatedWidth and
    // calculatedHeight stay 0, which LoadLevelAndOptimize takes as no measured size.
    applyQualityPreset();
    if (eng::GameObject* preAd = eng::find(CallJavaBridge::kObjectName))
        if (auto* driver = preAd->getComponent<CallJavaBridge>()) LoadLevel(driver->nextLevel);
}

// Picks at most one preset by processor count, testing low, then middle, then high. With the
// limits 2 and 4 and all three active, 2 processors take low, 4 take middle and 8 take high. If
// low is off, 2 processors fall through to middle; if middle is off, 3 or 4 get no preset. High
// also needs low or middle to be active.
void OptimizeScreen::applyQualityPreset() {
    const eng::Platform platform = eng::Application::platform();
    if (platform != eng::Platform::Android && platform != eng::Platform::WindowsEditor) return;
    const int n = eng::Device::processorCount();
    const std::string* name = nullptr;
    if (n <= androidLowProcessors && androidLowActive)
        name = &androidLowQualitySettingName;
    else if (n <= androidMiddleProcessors && androidMiddleActive)
        name = &androidMiddleQualitySettingName;
    else if (n > androidMiddleProcessors && androidHighActive &&
             (androidMiddleActive || androidLowActive))
        name = &androidHighQualitySettingName;
    if (!name) return;
    const std::vector<std::string> names = eng::QualitySettings::names();
    bool found = false;
    // Presets are set by index, so the name is looked up first. An unknown name leaves the current
    // quality level and logs a warning.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == *name) {
            eng::QualitySettings::setQualityLevel(static_cast<int>(i), true);
            found = true;
        }
    if (!found)
        eng::log::warning("OptimizeScreen: there is no quality preset named \"" + *name + "\"");
}

// Unlike calculateOptimization, this has no fallback for a smoothed time of zero: such a reading
// passes no positive threshold, and then a test switch alone can trigger the switch.
void OptimizeScreen::optimizeScreenResolutionNow() {
    if (optimizeAppSlow) return;
    SlowLevel l[4];
    levels(l);
    bool exceeded = false;
    for (const SlowLevel& level : l)
        if (level.active && eng::Time::smoothDeltaTime() > level.deltaTime) exceeded = true;
    if (!exceeded && !anyTestFlag()) return;
    if (anyTestFlag()) eng::log::warning(kTestFlagWarning);
    // Outside the start-up and video scenes the verdict is also written to GlobalVariables and the
    // resize starts at once. In those two scenes just this component's flag is set, below.
    if (!isStartUpOrVideoScene() && !optimizeAppSlow) {
        optimizeAppSlow = true;
        if (GlobalVariables* global = GlobalVariables::find()) global->optimizeAppSlow = true;
        const SlowSelection s = selectLevel(eng::Time::smoothDeltaTime());
        StartSceneAfterWait(static_cast<int>(static_cast<float>(eng::Screen::width()) / s.divider),
                            static_cast<int>(static_cast<float>(eng::Screen::height()) / s.divider),
                            false);
    }
    optimizeAppSlow = true;
}

void OptimizeScreen::startLoad() {
    eng::SceneManager& scenes = eng::Engine::current().scenes();
    // A levelNumber of 0 or less means the active scene itself is loaded again, by its name. Low
    // priority leaves room for what the current scene is doing; LoadLevelAndOptimize and
    // sceneSwitch raise it when the scene is wanted.
    async = levelNumber > 0
                ? scenes.loadSceneAsync(levelNumber, eng::LoadPriority::Low)
                : scenes.loadSceneAsync(scenes.activeScene().name(), eng::LoadPriority::Low);
    // Holds the scene back until the last step of sceneSwitch, so that it cannot appear before the
    // resolution has changed.
    if (async.get()) async.get()->allowSceneActivation = false;
}

// The number is remembered even when no load is started, because a load is already there or a
// direct one is running.
void OptimizeScreen::LoadLevel(int level) {
    levelNumber = level;
    if (backgroundLoadPresent() || isloading) return;
    startLoad();
}

// Loads without async and without a resize, for when there is neither a usable size nor a
// background load. Setting isloading first makes a second call do nothing and stops LoadLevel from
// starting another load.
void OptimizeScreen::directLoad() {
    if (isloading) return;
    isloading = true;
    eng::SceneManager& scenes = eng::Engine::current().scenes();
    if (levelNumber > 0)
        scenes.loadScene(levelNumber);
    else
        scenes.loadScene(scenes.activeScene().name());
}

void OptimizeScreen::LoadLevelAndOptimize(int level) {
    if (async.get()) async.get()->priority = eng::LoadPriority::Normal;
    levelNumber = level;
    const int w = eng::Screen::width(), h = eng::Screen::height();
    // Two zeros mean this instance has measured nothing. A size kept in GlobalVariables is taken
    // over if both its dimensions differ from the screen's; if the result is still zero,
    // noMeasurement takes over and this call ends.
    if (calculatedWidth == 0 && calculatedHeight == 0) {
        if (GlobalVariables* global = GlobalVariables::find())
            if (global->newResolutionWidth != w && global->newResolutionHeight != h) {
                calculatedWidth = global->newResolutionWidth;
                calculatedHeight = global->newResolutionHeight;
            }
        if (calculatedWidth == 0 && calculatedHeight == 0) {
            startRoutine(noMeasurement(level));
            return;
        }
    }
    int width = calculatedWidth, height = calculatedHeight;
    // Catches a size with one zero or a negative dimension. A pending load still has to be
    // activated, so it goes through the switch at the present screen size; with no load there is
    // nothing to release and the scene is loaded directly.
    if (width <= 0 || height <= 0) {
        if (!backgroundLoadPresent()) {
            directLoad();
            return;
        }
        width = w, height = h;
    }
    StartSceneAfterWait(width, height, false);
}

eng::Routine OptimizeScreen::noMeasurement(int level) {
    levelNumber = level;
    // Ten frames give the smoothed frame time something to work with before it is judged.
    for (int i = 0; i < 10; ++i) co_await eng::NextFrame{};
    // This call can also start the background load, so backgroundLoadPresent has to be asked after
    // it. The size is checked again because it stays zero on a device that is not slow.
    if (calculatedWidth == 0 && calculatedHeight == 0) calculateOptimization();
    if (calculatedWidth > 0 && calculatedHeight > 0)
        StartSceneAfterWait(calculatedWidth, calculatedHeight, false);
    else if (backgroundLoadPresent())
        StartSceneAfterWait(eng::Screen::width(), eng::Screen::height(), false);
    else
        directLoad();
}

void OptimizeScreen::StartSceneAfterWait(int width, int height, bool doNotSave) {
    startRoutine(sceneSwitch(width, height, doNotSave));
}

// The order matters: make sure a load exists, save the sizes, take the spinner away, resize, then
// release the scene. The waits between the steps let frames finish, so each change has taken hold
// before the next. With doNotSave the given size is applied without becoming the stored reduced
// size.
eng::Routine OptimizeScreen::sceneSwitch(int width, int height, bool doNotSave) {
    if (async.get()) async.get()->priority = eng::LoadPriority::Normal;
    // A re-applied size in a later scene only changes the resolution: the scene is there.
    const bool reapply = !isStartUpOrVideoScene() || doNotSave;
    // Loads when no operation exists yet, or when a finished one belongs to an earlier pass and
    // this is not a re-applied size. A pending preload is used as it is.
    if (!backgroundLoadPresent() && !(reapply && async.get())) {
        showOptimize = true;
        // Lets a frame with the spinner be drawn before the load begins.
        co_await eng::EndOfFrame{};
        // A direct load may have started during the wait; a second load beside it is avoided.
        if (!isloading) {
            eng::SceneManager& scenes = eng::Engine::current().scenes();
            async = levelNumber > 0 ? scenes.loadSceneAsync(levelNumber)
                                    : scenes.loadSceneAsync(scenes.activeScene().name());
            if (async.get()) async.get()->allowSceneActivation = false;
        }
    }
    co_await eng::NextFrame{};
    isloading = false;
    GlobalVariables* global = GlobalVariables::find();
    if (global) {
        if (!doNotSave) {
            global->newResolutionWidth = width;
            global->newResolutionHeight = height;
        }
        // Recorded once, while the screen still has its full size. After setResolution below,
        // these calls could return the reduced size, and the original would be lost; later
        // switches find a height other than 0 and leave it.
        if (global->optimizeOriginalHeight == 0) {
            global->optimizeOriginalWidth = eng::Screen::width();
            global->optimizeOriginalHeight = eng::Screen::height();
        }
    }
    // Stops onGUI from drawing before the resolution changes; the two waits below let a frame pass
    // without the spinner. The shared loading indicator is told to time out as well.
    RemoveGUI = true;
    if (global)
        if (eng::GameObject* indicator = eng::find(loadingActivityIndicator::kObjectName))
            if (auto* c = indicator->getComponent<loadingActivityIndicator>()) c->timeOut = true;
    co_await eng::NextFrame{};
    co_await eng::EndOfFrame{};
    if (debugShowSpeed)
        eng::log::info("----------> calculateOptimization: Set screen resolution " +
                       std::to_string(width) + ", " + std::to_string(height) +
                       " Screen.width: " + std::to_string(eng::Screen::width()) +
                       " Screen.height: " + std::to_string(eng::Screen::height()));
    if (anyLevelActive()) eng::Screen::setResolution(width, height, true);
    co_await eng::EndOfFrame{};
    // The spinner is laid out from these two values, so they follow the new resolution.
    GUIwidth = static_cast<float>(width);
    GUIheight = static_cast<float>(height);
    // Comes last, so that the held scene starts at the final resolution.
    if (async.get()) async.get()->allowSceneActivation = true;
}

void OptimizeScreen::onGUI() {
    if (!showOptimize || RemoveGUI) return;
    const double now = eng::Time::realtimeSinceStartup();
    // Turns 30 degrees at most once per 0.1 s, however often the GUI is drawn: 12 steps, about 1.2
    // s, make a full turn. At 360 the angle goes back to 0.
    if (now - savedTime_ >= 0.1) {
        savedTime_ = now;
        rotAngle_ += 30;
        if (rotAngle_ >= 360) rotAngle_ = 0;
    }
    eng::GUI::setDepth(optimizeScreenGUIDepth);
    if (!loadImage) return;
    const eng::Rect r = spinnerRect(*loadImage, GUIwidth, GUIheight);
    // Drawn before the rotation is set, so the background stands still while the picture over it
    // turns around the centre of the same rectangle.
    if (backgroundTexture) eng::GUI::drawTexture(r, backgroundTexture);
    eng::GUI::rotateAroundPivot(rotAngle_, r.center());
    eng::GUI::drawTexture(r, loadImage);
}

}  // namespace qv
