/*
 * Shows or hides two side panels according to the active scene and the screen's shape. A scene
 * change only updates the ActivatePlanes flag through evaluate; update combines that flag with the
 * current width and height each frame, so turning the device takes effect too.
 */
#include "game/side_planes_ui.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"

namespace qv {

ENG_REGISTER(SidePlanesUI) {
    b.field("ActivatesOnLevel", &SidePlanesUI::ActivatesOnLevel)
        .field("DoNotDestroy", &SidePlanesUI::DoNotDestroy)
        .field("ActivatePlanes", &SidePlanesUI::ActivatePlanes)
        .field("OnDebug", &SidePlanesUI::OnDebug);
}

void SidePlanesUI::awake() {
    auto& engine = eng::Engine::current();
    if (engine.findComponents<SidePlanesUI>(true).size() > 1) {
        // Tells start to leave this surplus copy alone, so that it is not kept across scenes.
        removing_ = true;
        engine.destroy(&gameObject());
        return;
    }
    eng::Ref<SidePlanesUI> self(this);
    subscription_ = engine.scenes().onActiveSceneChanged([self](eng::Scene&, eng::Scene& next) {
        if (SidePlanesUI* panels = self.get()) panels->evaluate(next.buildIndex());
    });
}

void SidePlanesUI::start() {
    if (removing_) return;
    auto& scenes = eng::Engine::current().scenes();
    scenes.dontDestroyOnLoad(&gameObject());
    // The subscription reports later changes only, so the scene already active is evaluated here.
    evaluate(scenes.activeScene().buildIndex());
}

void SidePlanesUI::evaluate(int buildIndex) {
    ActivatePlanes = std::find(ActivatesOnLevel.begin(), ActivatesOnLevel.end(), buildIndex) !=
                     ActivatesOnLevel.end();
    if (OnDebug) eng::log::info("Actual Level: " + std::to_string(buildIndex));
}

void SidePlanesUI::update() {
    const bool show = ActivatePlanes && eng::Screen::width() >= eng::Screen::height();
    // The bound allows for an object with fewer than two children.
    for (int i = 0; i < std::min(2, transform().childCount()); ++i)
        transform().child(i)->gameObject().setActive(show);
}

void SidePlanesUI::onDestroy() {
    // A surplus copy never subscribed, and its id is still 0.
    if (subscription_) eng::Engine::current().scenes().unsubscribe(subscription_);
}

}  // namespace qv
