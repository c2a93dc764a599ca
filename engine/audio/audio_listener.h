#pragma once
// The ear of the scene, usually on the camera. Sound is not placed in space yet, so the
// listener carries the app-wide controls: master volume and pausing all audio.
#include "engine/core/component.h"

namespace eng {

class AudioListener : public Component {
    ENG_COMPONENT(AudioListener, Component)
public:
    static void setVolume(float volume);
    static float volume();
    static void setPause(bool paused);
    static bool pause();
};

}  // namespace eng
