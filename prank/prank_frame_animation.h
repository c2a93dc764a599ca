#pragma once
// A frame-by-frame picture animation drawn by the immediate-mode GUI over the whole scene: a
// list of levels, each a list of frames, played at a frame rate, looping and optionally moving
// to the next level after each loop. The picture covers 2 x size of the screen, centred on the
// screen or on the item's stored touch position.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace QuorvelPrank {

class PrankTemplateSettings;

struct PrankAnimationLevel {
    std::vector<std::shared_ptr<eng::Texture>> levelAnimationFrames;
};

class PrankFrameAnimation : public eng::Component {
    ENG_COMPONENT(PrankFrameAnimation, eng::Component)
public:
    std::vector<PrankAnimationLevel> animFramesLevels;
    float framesPerSecond = 10;
    int index = 0;
    int currentLevel = 0;
    bool playAnimation = false;
    bool loop = false;
    bool changeLevelInLoop = false;
    bool isDebugMode = false;
    glm::vec2 size{0.5f, 0.5f};  // half size as a fraction of the screen
    std::shared_ptr<eng::Texture> _currentFrame;
    int _lastLevel = 0;

    static constexpr int kDepth = -9999999;

    // The screen rectangle the current frame is drawn into (GUI pixels, top-left origin).
    eng::Rect drawRect() const;

    void start() override;
    void update() override;
    void onGUI() override;

private:
    eng::Routine animate();
    void showFrame(int frame);
    PrankTemplateSettings* settings() const;
    eng::RoutineHandle playing_;
};

}  // namespace QuorvelPrank

namespace eng {
// A level is written {"levelAnimationFrames": ["generated/prank/spider_0.png", ...]}.
template <>
struct FieldCodec<QuorvelPrank::PrankAnimationLevel> {
    static bool read(QuorvelPrank::PrankAnimationLevel& v, const FieldReader& r,
                     std::string& error);
    static std::string print(const QuorvelPrank::PrankAnimationLevel& v);
};
}  // namespace eng
