#pragma once
// One foil half: the finger rubs the foil texture away with a square brush, and the half keeps
// the fraction of itself that has been cleared. The authored foil texture is never changed: the
// half scratches and shows a working copy, sending only its changed rectangle to the GPU.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/render/texture.h"
#include "game/scratch_coverage.h"

namespace qv {

// The value is the rate per second.
enum class RefreshRate {
    _10_FPS = 10,
    _20_FPS = 20,
    _30_FPS = 30,
    _40_FPS = 40,
    _50_FPS = 50,
    _60_FPS = 60
};

class ScratchIt : public eng::Component {
    ENG_COMPONENT(ScratchIt, eng::Component)
public:
    bool interpolateMovement = true;
    int brushSize = 30;
    RefreshRate refreshRate = RefreshRate::_30_FPS;
    int maxCycleByInterpolation = 100;
    int alphaCheckPrecision = 5;
    float scratchCompleted = 0;
    eng::Ref<eng::GameObject> Effect;
    int Mask = -1;  // layers the touch ray tests
    std::vector<std::shared_ptr<eng::AudioClip>> Clips;
    std::vector<eng::Color32> data;         // the foil as authored
    std::shared_ptr<eng::Texture> tex;      // the working copy, scratched and shown
    std::shared_ptr<eng::Texture> current;  // the authored foil found on the material
    float timer = 0;
    glm::vec2 oldPosition{0, 0};

    float ScratchCompleted() const { return scratchCompleted; }

    // Scratches at a point in texture pixels: one stamp, or the stroke walk from the last point.
    void scratchAt(glm::vec2 pixel, bool strokeBegan);
    // Takes the cleared fraction and sends the changed rectangle of the working copy.
    void refresh();
    // The working pixels (empty before the set-up or for an unreadable foil).
    const scratch::ScratchSurface& surface() const { return surface_; }

    void start() override;
    void update() override;
    // The foil comes off (is removed) under a finger that is still down: its sparkles stop.
    void onDisable() override;

private:
    eng::Routine setUp();
    void touchPath();
    void mousePath();
    // The texture pixel under a screen point on this half, if the ray hits its own collider.
    bool hitPixel(glm::vec2 screen, glm::vec2& pixel, glm::vec3& point) const;
    void showEffect(const glm::vec3& point);
    void playScratchSound();
    float refreshInterval() const {
        return 1.f / static_cast<float>(static_cast<int>(refreshRate));
    }

    scratch::ScratchSurface surface_;
};

}  // namespace qv

namespace eng {
// Written by name ("_30_FPS") or as the rate (30).
template <>
struct FieldCodec<qv::RefreshRate> {
    static bool read(qv::RefreshRate& v, const FieldReader& r, std::string& error);
    static std::string print(qv::RefreshRate v);
};
}  // namespace eng
