/*
 * Picks where the home button leads. With isLoadAmbum set, a click goes to the album page of a toy
 * that is still there and new. Otherwise it asks the ad object to play and goes home on its
 * QuorvelVideoAdFinished message, or at once when there is no ad object.
 */
#include "game/load_main_scene.h"

#include "engine/core/engine.h"
#include "engine/core/settings.h"
#include "game/album.h"
#include "game/items.h"
#include "game/ui_click.h"

namespace qv {

ENG_REGISTER(LoadMianScene) {
    b.field("isLoadAmbum", &LoadMianScene::isLoadAmbum)
        .message("OnClick", &LoadMianScene::OnClick)
        .message("QuorvelVideoAdFinished", &LoadMianScene::QuorvelVideoAdFinished);
}

void LoadMianScene::start() {
    onButtonClick(*this, &LoadMianScene::OnClick);
}

void LoadMianScene::OnClick() {
    auto& scenes = eng::Engine::current().scenes();
    if (Items* toy = Items::Instance.get(); isLoadAmbum && toy && toy->isOpenCollectedItem) {
        eng::Settings::setInt(album::kCurrentKey, toy->ItemID);
        scenes.loadSceneAsync(album::pageFor(toy->ItemID));
        return;
    }
    if (eng::GameObject* ads = eng::find(navigation::kAdOrchestrator)) {
        // The button's own object goes along so that the reply can reach it.
        ads->sendMessage(navigation::kShowVideoAd, eng::Ref<eng::GameObject>(&gameObject()));
        return;
    }
    scenes.loadSceneAsync(navigation::kHome);
}

void LoadMianScene::QuorvelVideoAdFinished(int) {
    eng::Engine::current().scenes().loadSceneAsync(navigation::kHome);
}

}  // namespace qv
