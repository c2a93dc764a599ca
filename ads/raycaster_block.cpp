/*
 * The caller's vector links the two calls, which must alternate: blocking again before resuming
 * would forget the first set.
 */
#include "ads/raycaster_block.h"

#include "engine/core/engine.h"
#include "engine/gui/canvas.h"

namespace qv {

void blockRaycasters(std::vector<eng::Ref<eng::Component>>& blocked) {
    blocked.clear();
    for (eng::GraphicRaycaster* receiver :
         eng::Engine::current().findComponents<eng::GraphicRaycaster>(true)) {
        // Ones already off are not recorded, so resuming leaves them off.
        if (!receiver->enabled()) continue;
        receiver->setEnabled(false);
        blocked.emplace_back(receiver);
    }
}

void resumeRaycasters(std::vector<eng::Ref<eng::Component>>& blocked) {
    for (auto& receiver : blocked)
        if (receiver) receiver->setEnabled(true);
    blocked.clear();
}

}  // namespace qv
