/*
 * Answers the back key with a click on the object's own button, and a click message with a store
 * link run as a routine on the component.
 */
#include "promo/app_list.h"

#include "engine/core/log.h"
#include "engine/gui/canvas.h"
#include "engine/input/full_screen_menus.h"
#include "promo/outward_link.h"

namespace qv {

ENG_REGISTER(appListExit) {}

ENG_REGISTER(appListLoadGame) {
    b.message("onClick", &appListLoadGame::onClick);
}

void appListExit::update() {
    if (!eng::FullScreenMenus::backKeyDown(gameObject())) return;
    if (auto* button = getComponent<eng::Button>()) button->click();
}

void appListLoadGame::onClick(const std::string& app) {
    std::string id = app;
    // The texture's name has to be the store id itself: a picture named com.a.b gives
    // details?id=com.a.b.
    if (id.empty())
        if (const auto* image = getComponent<eng::Image>())
            if (image->texture) id = image->texture->name;
    if (id.empty()) {
        eng::log::warning(
            "appListLoadGame: no app named and the button has no picture; nothing opens");
        return;
    }
    startRoutine(openOutwardLink("market://details?id=" + id, "appListLoadGame"));
}

}  // namespace qv
