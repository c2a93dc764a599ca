/*
 * Makes sure a global state object exists and outlives its scene, then waits in real time and
 * loads the scene at the chosen build index.
 */
#include "startup/start_up_hand_off.h"

#include "services/global_variables.h"

namespace qv {

ENG_REGISTER(StartUpHandOff) {
    b.field("delaySeconds", &StartUpHandOff::delaySeconds).field("nextLevel", &StartUpHandOff::nextLevel);
}

void StartUpHandOff::start() {
    if (!GlobalVariables::find()) {
        eng::Engine& engine = eng::Engine::current();
        eng::GameObject* global = engine.createObject(std::string(GlobalVariables::kObjectName));
        global->addComponent<GlobalVariables>();
        // Without this the object would go with its scene once handOff loads the next.
        engine.scenes().dontDestroyOnLoad(global);
    }
    startRoutine(handOff());
}

eng::Routine StartUpHandOff::handOff() {
    co_await eng::WaitRealSeconds{delaySeconds};
    eng::Engine::current().scenes().loadScene(nextLevel);
}

}  // namespace qv
