/*
 * Answers collisions with objects tagged "Egg" in two steps chosen by relative speed: first a
 * random clip and a vibration, then the burst, which goes through the shared ScretchProgress
 * instance and needs its ready flag.
 */
#include "game/egg_collide.h"

#include "engine/anim/handheld.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collision.h"
#include "game/scratch_progress.h"
#include "game/shell_burst.h"

namespace qv {

ENG_REGISTER(EggCollide) {
    b.field("Ac", &EggCollide::Ac).field("shellBurst", &EggCollide::shellBurst);
}

void EggCollide::onCollisionEnter(const eng::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->compareTag("Egg")) return;
    const float speed = glm::length(collision.relativeVelocity);
    if (speed > knock::kSoundAbove) {
        if (!Ac.empty()) {
            if (auto* source = getComponent<eng::AudioSource>())
                source->playOneShot(Ac[eng::Random::range(0, static_cast<int>(Ac.size()))], 1);
            else
                eng::log::warning("EggCollide: no AudioSource on '" + gameObject().name() +
                                  "' for the knock");
        }
        eng::Handheld::vibrate(2);
    }
    ScretchProgress* progress = ScretchProgress::Instance.get();
    // Both limits are strict: a knock at 350 sounds but does not burst, one at 351 does both.
    // Split still runs when shellBurst is unset or the collision has no contacts; just the shell
    // effect is left out.
    if (speed > knock::kBurstAbove && progress && progress->isReadyToSplit) {
        if (shellBurst && !collision.contacts.empty())
            burstShell(*shellBurst, *collision.gameObject.get(), collision.contacts[0].point,
                       progress->SuppriceEgg.get());
        progress->Split(true);
    }
}

}  // namespace qv
