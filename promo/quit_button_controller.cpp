/*
 * Takes the player from a later scene to scene 1 on the back key. update() checks the scene before
 * it listens for the key, then leaves the delay to goHome().
 */
#include "promo/quit_button_controller.h"

#include "engine/core/persistent_object.h"
#include "engine/input/full_screen_menus.h"

namespace qv {

ENG_REGISTER(QuitButtonController) {}

void QuitButtonController::awake() {
    eng::keepFirstAcrossScenes(*this);
}

void QuitButtonController::update() {
    const int scene = eng::Engine::current().scenes().activeScene().buildIndex();
    if (scene == 0 || scene == 1) {
        eng::destroy(&gameObject());
        return;
    }
    if (eng::FullScreenMenus::backKeyUp(gameObject())) startRoutine(goHome());
}

eng::Routine QuitButtonController::goHome() {
    co_await eng::WaitSeconds{0.5f};
    eng::SceneManager& scenes = eng::Engine::current().scenes();
    // The scene may have changed during the wait, so its index is read afresh.
    if (scenes.activeScene().buildIndex() > 1) scenes.loadSceneAsync(1);
}

}  // namespace qv
