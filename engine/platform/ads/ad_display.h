#pragma once
// The screen as the ads SDK sees it: the device's display in its pixels and density (see
// engine/render/screen.h). Banners and the full-screen ad are native views over the whole
// display, so they keep its size and density whatever resolution the game renders at and
// whatever size the desktop window shows the device at; the GUI draws them through
// displayToGui().
#include <glm/glm.hpp>

namespace eng::ads {

struct AdDisplay {
    int width = 0, height = 0;  // display pixels
    float dpi = 160;            // of the display; a reported 0 reads as 160

    static AdDisplay current();
};

// Maps display pixels (top-left origin) to the GUI's render pixels.
glm::mat4 displayToGui();

}  // namespace eng::ads
