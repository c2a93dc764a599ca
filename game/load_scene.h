#pragma once
// A button that loads the scene it names.
#include <string>

#include "engine/core/game_object.h"

namespace qv {

class LoadScene : public eng::Component {
    ENG_COMPONENT(LoadScene, eng::Component)
public:
    std::string SceneName;

    void OnClick();
    void start() override;
};

}  // namespace qv
