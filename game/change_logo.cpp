/*
 * Uses the public duration itself as the countdown: each frame's time is subtracted, and from zero
 * on each update sets the logos' states again.
 */
#include "game/change_logo.h"

#include "engine/core/time.h"

namespace qv {

ENG_REGISTER(ChangeLogo) {
    b.field("ShowtimePreLogo", &ChangeLogo::ShowtimePreLogo)
        .field("PreLogo", &ChangeLogo::PreLogo)
        .field("PostLogo", &ChangeLogo::PostLogo);
}

void ChangeLogo::update() {
    ShowtimePreLogo -= eng::Time::deltaTime();
    if (ShowtimePreLogo > 0) return;
    if (PreLogo) PreLogo->setActive(false);
    if (PostLogo) PostLogo->setActive(true);
}

}  // namespace qv
