/*
 * Hands OnClick to onButtonClick at start, and a click then loads the scene named in
 * kOverviewScene.
 */
#include "game/load_album.h"

#include "engine/core/engine.h"
#include "game/ui_click.h"

namespace qv {

ENG_REGISTER(LoadAlbum) {
    b.message("OnClick", &LoadAlbum::OnClick);
}

void LoadAlbum::start() {
    onButtonClick(*this, &LoadAlbum::OnClick);
}

void LoadAlbum::OnClick() {
    eng::Engine::current().scenes().loadScene(album::kOverviewScene);
}

}  // namespace qv
