#include "engine/platform/ads/ad_display.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/screen.h"

namespace eng::ads {

AdDisplay AdDisplay::current() {
    const ScreenState& s = Screen::state();
    float dpi = s.windowDpi > 0 ? s.windowDpi : s.dpi;
    return {s.windowWidth, s.windowHeight, dpi > 0 ? dpi : 160};
}

glm::mat4 windowToGui() {
    const ScreenState& s = Screen::state();
    if (s.windowWidth <= 0 || s.windowHeight <= 0) return glm::mat4(1);
    return glm::scale(
        glm::mat4(1),
        glm::vec3(static_cast<float>(s.width) / static_cast<float>(s.windowWidth),
                  static_cast<float>(s.height) / static_cast<float>(s.windowHeight), 1));
}

}  // namespace eng::ads
