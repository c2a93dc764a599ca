#pragma once
// The screen optimiser: the speed test's verdict (slow or not, by four frame-time levels), the
// reduced resolution and the quality preset of a slow device, and the one background load of
// the first game scene, preloaded while the pre-ad shows and activated behind a spinner after
// the resolution change. Later scenes with an optimiser re-apply the chosen size.
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/texture.h"

namespace qv {

// A frame-time level: in use, its threshold (s), its divider and its test switch.
struct SlowLevel {
    bool active = true;
    float deltaTime = 0;
    float divider = 1;
    bool testFlag = false;
};

struct SlowSelection {
    int level = 0;  // 0: not slow
    float divider = 1;
};

// The highest of the four levels whose threshold dt exceeds (while in use) or whose test
// switch is on.
SlowSelection selectSlowLevel(const SlowLevel (&levels)[4], float dt);

class OptimizeScreen : public eng::Component {
    ENG_COMPONENT(OptimizeScreen, eng::Component)
public:
    static constexpr std::string_view kObjectName = "Optimize Screen Resolution";

    bool optimizeAppSlow = false;
    bool resetToOriginalResolution = false;
    int myOriginalWidth = 0, myOriginalHeight = 0;
    bool androidLowActive = false, androidMiddleActive = false, androidHighActive = false;
    int androidLowProcessors = 2, androidMiddleProcessors = 4;
    std::string androidLowQualitySettingName = "Fastest";
    std::string androidMiddleQualitySettingName = "Simple";
    std::string androidHighQualitySettingName = "Good";
    bool activateLevel1 = true, activateLevel2 = true, activateLevel3 = true, activateLevel4 = true;
    float level1DeltaTime = 0.04f, level2DeltaTime = 0.05f, level3DeltaTime = 0.06f,
          level4DeltaTime = 0.07f;
    float level1ResolutionDivider = 1.5f, level2ResolutionDivider = 2, level3ResolutionDivider = 2,
          level4ResolutionDivider = 2.5f;
    float level1DeltaTime_IOS = 0.04f, level2DeltaTime_IOS = 0.05f, level3DeltaTime_IOS = 0.06f,
          level4DeltaTime_IOS = 0.07f;
    float level1ResolutionDivider_IOS = 1.1f, level2ResolutionDivider_IOS = 1.2f,
          level3ResolutionDivider_IOS = 1.3f, level4ResolutionDivider_IOS = 1.5f;
    float level1DeltaTime_WP8 = 0.04f, level2DeltaTime_WP8 = 0.05f, level3DeltaTime_WP8 = 0.06f,
          level4DeltaTime_WP8 = 0.07f;
    float level1ResolutionDivider_WP8 = 1.1f, level2ResolutionDivider_WP8 = 1.2f,
          level3ResolutionDivider_WP8 = 1.3f, level4ResolutionDivider_WP8 = 1.5f;
    float level1MemoryUnder = 100, level2MemoryUnder = 80, level3MemoryUnder = 60,
          level4MemoryUnder = 50;
    bool testSlowVersionLevel1 = false, testSlowVersionLevel2 = false,
         testSlowVersionLevel3 = false, testSlowVersionLevel4 = false;
    bool debugShowSpeed = false;
    bool showOptimize = false, RemoveGUI = false;
    int optimizeScreenGUIDepth = -10000000;
    std::shared_ptr<eng::Texture> backgroundTexture, loadImage;
    float GUIwidth = 0, GUIheight = 0;
    int calculatedWidth = 0, calculatedHeight = 0;
    int levelNumber = 0;
    bool isloading = false;
    // The one background scene load of the process; never cleared.
    static inline eng::PerRun<std::shared_ptr<eng::AsyncOperation>> async{nullptr};

    void awake() override;
    void onGUI() override;

    // Preloads a scene in the background without activating it.
    void LoadLevel(int level);
    // Finishes loading that scene, applies the chosen resolution and activates it.
    void LoadLevelAndOptimize(int level);
    // The slow test after the ten-frame measurement.
    void calculateOptimization();
    // The immediate slow test.
    void optimizeScreenResolutionNow();

    // The background load counts as there: one is under way, or the first game scene has been
    // loaded and this is a later scene. In a new pass of the start-up scene a finished load
    // counts as absent, so that the game scene is loaded again.
    static bool backgroundLoadPresent();
    SlowSelection selectLevel(float dt) const;
    bool anyLevelActive() const;
    bool anyTestFlag() const;
    bool anyThresholdExceeded(float dt) const;

private:
    void levels(SlowLevel (&out)[4]) const;
    void applyQualityPreset();
    void startLoad();
    void StartSceneAfterWait(int width, int height, bool doNotSave);
    eng::Routine sceneSwitch(int width, int height, bool doNotSave);
    eng::Routine noMeasurement(int level);
    void directLoad();

    float rotAngle_ = 0;
    double savedTime_ = 0;
};

}  // namespace qv
