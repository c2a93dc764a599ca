/*
 * The test is a case-sensitive substring match on the application identifier, made in awake.
 */
#include "services/lx_remove.h"

#include "engine/core/application.h"

namespace qv {

ENG_REGISTER(lxRemove) {}

void lxRemove::awake() {
    if (eng::Application::identifier().find("com.lanternix") == std::string::npos)
        gameObject().setActive(false);
}

}  // namespace qv
