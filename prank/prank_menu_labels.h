#pragma once
// The prank menu's labels, drawn through the text tool at their anchors: the two trigger
// buttons, the four item groups, the page number and the start button.
#include "engine/core/color.h"
#include "engine/core/game_object.h"

namespace QuorvelPrank {

class Prank : public eng::Component {
    ENG_COMPONENT(Prank, eng::Component)
public:
    eng::Ref<eng::GameObject> secondsLabel, touchesLabel, soundsLabel, imagesLabel, animationsLabel,
        effectsLabel, pageNumberLabel, buttonStartLabel;
    eng::Color textColor = eng::Color::black();
    bool areGroupsLabelsEnabled = true;
    bool arePagesLabelEnabled = true;
    bool areButtonLabelsEnabled = true;

    static inline eng::Ref<Prank> instance;

    // The text tool exists and its object is active with all its parents.
    static bool IsPrankMenuActive();

    void awake() override;
    void lateUpdate() override;
};

}  // namespace QuorvelPrank
