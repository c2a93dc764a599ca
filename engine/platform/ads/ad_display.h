#pragma once
// The screen as the ads SDK sees it: the window in pixels and their density. Banners and the
// full-screen ad are native views over the whole window, so they keep the window's size and
// density whatever resolution the game renders at; the GUI draws them through windowToGui().
#include <glm/glm.hpp>

namespace eng::ads {

struct AdDisplay {
    int width = 0, height = 0;  // window pixels
    float dpi = 160;            // of the window's pixels; a reported 0 reads as 160

    static AdDisplay current();
};

// Maps window pixels (top-left origin) to the GUI's render pixels.
glm::mat4 windowToGui();

}  // namespace eng::ads
