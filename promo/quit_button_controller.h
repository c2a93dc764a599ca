#pragma once
// The back key in a game scene past the home screen: half a second after it is released the
// home scene loads. The object "QuitController" is kept across scene changes (a later copy
// removes itself) and removes itself in the start-up and home scenes, where the quit menu
// answers the back key instead. The ad dispatch switches it off around ads.
#include <string_view>

#include "engine/core/engine.h"

namespace qv {

class QuitButtonController : public eng::Component {
    ENG_COMPONENT(QuitButtonController, eng::Component)
public:
    static constexpr std::string_view kObjectName = "QuitController";

    void awake() override;
    void update() override;

private:
    eng::Routine goHome();
};

}  // namespace qv
