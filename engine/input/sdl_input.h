#pragma once
// Input from SDL's event queue on the desktop. The window belongs to the renderer; this source
// only polls events (and works without a window). Mouse is the mouse, a touch screen gives
// touches, Escape and the Android back button are the back key, and the accelerometer is
// shaken while S is held or by dragging with the right mouse button.
#include <cstdint>
#include <vector>

#include "engine/input/input_source.h"

namespace eng {

class SdlInput : public InputSource {
public:
    SdlInput();
    ~SdlInput() override;
    void poll(std::vector<InputEvent>& out) override;

private:
    int fingerIndex(int64_t sdlFinger, bool create);

    bool ownsEvents_ = false;
    std::vector<int64_t> fingers_;  // SDL finger ids by our finger id; 0 is a free slot
    bool shakeKey_ = false, rightDrag_ = false;
    glm::vec2 dragLast_{0, 0};
    bool shaking_ = false;
    int shakeFrame_ = 0;
};

}  // namespace eng
