#pragma once
// The spinner a spot draws while a tap's store link is being fetched: it stops on its own after
// 5 s of frame time, or when the app comes back from the store.
#include <memory>

#include "engine/render/texture.h"

namespace qv {

struct SpotLoading {
    bool loading = false;
    float timer = 0;  // frame time since the tap
    float angle = 0;
    double nextStep = 0;  // real time of the next 30° turn

    void start() {
        loading = true;
        timer = 0;
    }
    // Call from onGUI while `loading`; time moves only in the drawing pass.
    void draw(const std::shared_ptr<eng::Texture>& loadImage,
              const std::shared_ptr<eng::Texture>& backgroundTexture, int depth);
};

}  // namespace qv
