#pragma once
// The play scene's controller: adds up the two foil halves into the progress bar, pulses the
// rotate buttons, takes the foil off, splits the chocolate egg and zooms the camera onto the toy.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/gui/canvas.h"
#include "engine/render/camera.h"
#include "game/praise_words.h"

namespace qv {

class ScratchIt;
class ShakeButton;

namespace scratch {
// The combined figure of the two halves: 1.0 once they have 1.6 of 2.0 cleared between them.
inline float combinedProgress(float first, float second) {
    return (first + second) / 1.6f;
}
constexpr float kPulseAbove = 0.4f;
constexpr float kFoilOffAt = 1.0f;
}  // namespace scratch

class ScretchProgress : public eng::Component {
    ENG_COMPONENT(ScretchProgress, eng::Component)
public:
    static inline eng::Ref<ScretchProgress> Instance;
    // Hints 1 to 4 already shown in this run of the app.
    static inline eng::PerRun<bool> b1{false}, b2{false}, b3{false}, b4{false};

    eng::Ref<ScratchIt> sT1, sT2;
    eng::Ref<eng::GameObject> partical;
    eng::Ref<eng::GameObject> egg;
    eng::Ref<eng::GameObject> SuppriceEgg;  // the capsule
    eng::Ref<eng::ProgressBar> UB;
    eng::Ref<eng::GameObject> innerP1, innerP2;
    bool isStopUpdateing = false;
    eng::Ref<eng::GameObject> Tutorial1, Tutorial2, Tutorial3, Tutorial4, Tutorial5;
    float CameraZoomValue = 30;
    eng::Ref<eng::Camera> MainCamera;
    float smoothness = 4;
    eng::Ref<eng::GameObject> ObjectPulseButtonL, ObjectPulseButtonR;
    eng::Ref<eng::GameObject> ParticalWhentheChoclate;
    bool isReadyToSplit = false;
    std::vector<std::string> Stage1, Stage2, Stage3;
    std::shared_ptr<eng::AudioClip> ClipStep1, ClipStep2;
    eng::Ref<ShakeButton> SB;
    bool isPlus = false;

    // The foil comes off and the chocolate egg becomes ready to split.
    void SkinOff();
    // Splits the chocolate egg: blown apart (isExplode) or cut.
    void Split(bool isExplode);
    // The camera zoom onto the toy (the float is not used). Start it on this controller.
    eng::Routine ZomeCamera(float unused, eng::Ref<eng::GameObject> target);

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

private:
    eng::Routine readyToSplitAfterASecond();
    eng::Routine turnCutAcrossTheView();
    eng::Routine removeInnerPictures();
    eng::Routine secondHint();
    void cheer(PraiseStage stage, const std::vector<std::string>& messages);
    eng::Routine cheerOnceNoHintIsOpen(std::string message);
    void playOnce(const std::shared_ptr<eng::AudioClip>& clip);
    void setPulse(bool on);
};

}  // namespace qv
