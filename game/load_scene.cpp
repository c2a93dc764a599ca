/*
 * Hands OnClick to onButtonClick at start; a click loads SceneName, and a name that loadScene
 * refuses only logs a warning with the object's name.
 */
#include "game/load_scene.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/ui_click.h"

namespace qv {

ENG_REGISTER(LoadScene) {
    b.field("SceneName", &LoadScene::SceneName).message("OnClick", &LoadScene::OnClick);
}

void LoadScene::start() {
    onButtonClick(*this, &LoadScene::OnClick);
}

void LoadScene::OnClick() {
    if (!eng::Engine::current().scenes().loadScene(SceneName))
        eng::log::warning("LoadScene: no scene named '" + SceneName + "' on '" +
                          gameObject().name() + "'");
}

}  // namespace qv
