/*
 * Queues the prank menu's captions with the text tool again in each late update, since the tool
 * empties its lists in its own update and draws what it holds in its GUI pass. Each caption takes
 * its position from an anchor object and its size as a fraction of the tool's font size. The three
 * enable flags switch the captions in groups, and nothing is queued while there is no tool.
 */
#include "prank/prank_menu_labels.h"

#include <string>

#include "engine/core/engine.h"
#include "prank/prank_buttons.h"
#include "prank/prank_text_tool.h"

namespace QuorvelPrank {

ENG_REGISTER(Prank) {
    b.field("secondsLabel", &Prank::secondsLabel)
        .field("touchesLabel", &Prank::touchesLabel)
        .field("soundsLabel", &Prank::soundsLabel)
        .field("imagesLabel", &Prank::imagesLabel)
        .field("animationsLabel", &Prank::animationsLabel)
        .field("effectsLabel", &Prank::effectsLabel)
        .field("pageNumberLabel", &Prank::pageNumberLabel)
        .field("buttonStartLabel", &Prank::buttonStartLabel)
        .field("textColor", &Prank::textColor)
        .field("areGroupsLabelsEnabled", &Prank::areGroupsLabelsEnabled)
        .field("arePagesLabelEnabled", &Prank::arePagesLabelEnabled)
        .field("areButtonLabelsEnabled", &Prank::areButtonLabelsEnabled);
}

bool Prank::IsPrankMenuActive() {
    PrankTextTool* tool = PrankTextTool::instance.get();
    return tool && tool->gameObject().activeInHierarchy();
}

// The first menu to wake keeps `instance`; a later one destroys its whole game object, not only
// this component.
void Prank::awake() {
    if (instance && instance.get() != this) {
        eng::destroy(&gameObject());
        return;
    }
    instance = this;
}

void Prank::lateUpdate() {
    PrankTextTool* tool = PrankTextTool::instance.get();
    if (!tool) return;
    // Sizes follow the tool's `fontSize`, cut to whole numbers: at 100, a factor of 0.225 gives
    // 22. The tool scales them to the real screen when it draws.
    const float base = static_cast<float>(tool->fontSize);
    auto label = [&](const eng::Ref<eng::GameObject>& anchor, std::string text,
                     eng::TextAnchor align, float size) {
        // An anchor that is not set drops just its own caption.
        if (!anchor) return;
        const glm::vec3 at = anchor->transform().position();
        tool->addLabel(std::move(text), {at.x, at.y}, align, static_cast<int>(base * size),
                       textColor);
    };
    using A = eng::TextAnchor;
    if (areButtonLabelsEnabled) {
        label(secondsLabel, "Start after seconds", A::MiddleCenter, 0.45f);
        label(touchesLabel, "Start after touches", A::MiddleCenter, 0.45f);
    }
    if (areGroupsLabelsEnabled) {
        label(soundsLabel, "Sounds", A::UpperCenter, 0.225f);
        label(imagesLabel, "Images", A::UpperCenter, 0.225f);
        label(animationsLabel, "Animations", A::UpperCenter, 0.225f);
        label(effectsLabel, "Effects", A::UpperCenter, 0.225f);
    }
    // Page 2 of 5 reads "2/5". The values are read anew each frame, so a page change needs no
    // notice to this component.
    if (arePagesLabelEnabled)
        label(pageNumberLabel,
              std::to_string(PrankButtonPage::pageIndex.get()) + "/" +
                  std::to_string(PrankButtonPage::pageMax.get()),
              A::UpperRight, 0.45f);
    if (areButtonLabelsEnabled) label(buttonStartLabel, "Start Prank", A::MiddleCenter, 0.55f);
}

}  // namespace QuorvelPrank
