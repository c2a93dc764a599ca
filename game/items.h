#pragma once
// A toy out of the egg: it counts as collected as soon as it exists, then plays its sounds and
// animations on taps, and a swipe upwards throws it off the screen. A toy new to the album
// then opens its album page; an old one only brings up the last hint.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace qv {

namespace toy {
constexpr float kWakeDelay = 1.8f;     // seconds before the toy reacts and sounds
constexpr float kTapDebounce = 0.4f;   // seconds; taps inside it count once
constexpr float kThrowDistance = 120;  // vertical pixels of a throw
constexpr float kHintDelay = 3;        // seconds before hint 4
inline constexpr const char* kNextTrigger = "PlayNext";
}  // namespace toy

class Items : public eng::Component {
    ENG_COMPONENT(Items, eng::Component)
public:
    static inline eng::Ref<Items> Instance;  // the toy of the current play scene

    int ItemID = 0;
    std::vector<std::shared_ptr<eng::AudioClip>> Clips;
    std::vector<std::string> AniName;
    bool isTouchEnable = false;
    bool isOpenCollectedItem = false;
    std::shared_ptr<eng::AudioClip> ThrowSound;
    std::shared_ptr<eng::AudioClip> ClickSound;
    int CurrentAnimation = 0;
    float nextPlaySound = 0;
    bool isFlipSound = false;
    bool PlaySoundLoop = false;
    std::shared_ptr<eng::AudioClip> TemClip;
    bool isMouseDown = false;
    glm::vec3 StarVector{0, 0, 0};
    glm::vec3 LastMousePos{0, 0, 0};
    bool isPressed = false;
    bool isAniProgress = false;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;
    void onDisable() override;

private:
    eng::Routine hint();
    eng::Routine wake();
    eng::Routine tap();
    eng::Routine fly();
    void tapSound();
    void nextAnimation();
    // Animators and clip animations of the toy and its children.
    void setAnimating(bool on);
    eng::AudioSource& source();
    std::shared_ptr<eng::AudioClip> randomClip() const;
    bool thrown_ = false;
};

}  // namespace qv
