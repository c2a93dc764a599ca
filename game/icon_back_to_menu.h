#pragma once
// A back-to-menu picture button drawn by the immediate-mode GUI near the top of the screen,
// scaled to the screen width; it loads the scene with build index HomeLevelNumber.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/gui/gui.h"
#include "engine/render/texture.h"

namespace qv {

class IconBackToMenu : public eng::Component {
    ENG_COMPONENT(IconBackToMenu, eng::Component)
public:
    int HomeLevelNumber = 16;  // build index
    glm::vec3 GUIsF{1, 1, 1};
    eng::GUISkin guiSkin;  // its button style draws the button
    std::shared_ptr<eng::Texture> backtomenuTexture;
    float guiRatio = 1;
    float sWidth = 0;
    float halfwidth = 0;
    int yFactor_iOS = 190, yFactor_Android = 210, yFactor_win = 210;
    int xFactor_iOS = 380, xFactor_Android = 850, xFactor_win = 840;
    int yFactor = 210, xFactor = 380;

    void start() override;
    void onGUI() override;

private:
    void measure();
};

}  // namespace qv
