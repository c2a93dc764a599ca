#pragma once
// The label collector of the prank menu: components add labels at world positions during the
// late update, and the one text tool draws them with the immediate-mode GUI, scaled from its
// design screen to the real one. The lists start empty every frame.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/gui/gui.h"
#include "engine/render/camera.h"

namespace QuorvelPrank {

class PrankTextTool : public eng::Component {
    ENG_COMPONENT(PrankTextTool, eng::Component)
public:
    eng::Ref<eng::Camera> cam;  // own or main when not set
    glm::vec2 screenSize{640, 960};
    eng::GUIStyle style;
    int fontSize = 100;
    eng::Color color = eng::Color::black();
    bool showTextInOptions = true;
    std::vector<eng::TextAnchor> alignments;
    std::vector<int> fontSizes;
    std::vector<eng::Color> colors;
    std::vector<std::string> labels;
    std::vector<glm::vec2> positions;  // world x, y

    static inline eng::Ref<PrankTextTool> instance;

    // One label for this frame; ignored while the tool is not active (nothing would clear it).
    void addLabel(std::string text, glm::vec2 world, eng::TextAnchor alignment, int size,
                  const eng::Color& c);

    void awake() override;
    void update() override;
    void onGUI() override;
};

}  // namespace QuorvelPrank
