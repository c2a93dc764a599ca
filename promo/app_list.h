#pragma once
// A more-apps list screen made of ordinary interface buttons: appListExit lets the back key act
// as its button; appListLoadGame opens an app's store page, named by the argument or, when that
// is empty, by the name of the button's picture.
#include <string>

#include "engine/core/engine.h"

namespace qv {

class appListExit : public eng::Component {
    ENG_COMPONENT(appListExit, eng::Component)
public:
    void update() override;
};

class appListLoadGame : public eng::Component {
    ENG_COMPONENT(appListLoadGame, eng::Component)
public:
    void onClick(const std::string& app);
};

}  // namespace qv
