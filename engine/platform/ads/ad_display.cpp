/*
 * Reads the display's size and density and builds the display-to-GUI scale.
 */
#include "engine/platform/ads/ad_display.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/screen.h"

namespace eng::ads {

AdDisplay AdDisplay::current() {
    const float dpi = Screen::displayDpi();
    return {Screen::displayWidth(), Screen::displayHeight(), dpi > 0 ? dpi : 160};
}

glm::mat4 displayToGui() {
    // At 0.5, display point (200, 100) lands on (100, 50).
    const float k = Screen::renderScale();
    return glm::scale(glm::mat4(1), glm::vec3(k, k, 1));
}

}  // namespace eng::ads
