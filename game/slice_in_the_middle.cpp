#include "game/slice_in_the_middle.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "game/scratch_progress.h"
#include "game/shell_burst.h"
#include "game/tutorial_gate.h"

namespace qv {

ENG_REGISTER(SliceInTheMiddle) {
    b.field("numberOfTap", &SliceInTheMiddle::numberOfTap)
        .field("shellBurst", &SliceInTheMiddle::shellBurst)
        .field("Tap", &SliceInTheMiddle::Tap)
        .field("isMouseDown", &SliceInTheMiddle::isMouseDown)
        .field("mY", &SliceInTheMiddle::mY)
        .field("LastPostion", &SliceInTheMiddle::LastPostion)
        .field("isExplode", &SliceInTheMiddle::isExplode);
}

void SliceInTheMiddle::start() {
    eng::Screen::setSleepTimeout(eng::SleepTimeout::NeverSleep);
}

void SliceInTheMiddle::update() {
    ScretchProgress* progress = ScretchProgress::Instance.get();
    if (!progress || !progress->isReadyToSplit || TutorialGate::panelOpen() || isExplode) return;
    // Only a touch that begins while the egg takes input counts: the finger that rubbed the foil
    // off, or that closed a hint, is not a tap or a cut when it lifts.
    if (eng::Input::getMouseButtonDown(0)) {
        isMouseDown = true;
        mY = eng::Input::mousePosition().y;
    }
    if (eng::Input::getMouseButton(0) && isMouseDown) {
        const glm::vec2 at = eng::Input::mousePosition();
        LastPostion = {at.x, at.y, 0};
        // The cut comes as soon as the drag has gone far enough, with the finger still down.
        if (std::abs(LastPostion.y - mY) > kCutSwipePixels) {
            isExplode = true;
            progress->Split(false);
        }
    } else if (isMouseDown) {
        isMouseDown = false;
        ++Tap;
        released();
    }
}

// A finished touch that did not cut: the one after numberOfTap taps bursts the shell.
void SliceInTheMiddle::released() {
    ScretchProgress* progress = ScretchProgress::Instance.get();
    if (Tap <= numberOfTap || !shellBurst) return;
    burstShell(*shellBurst, gameObject(), transform().position(), progress->SuppriceEgg.get());
    isExplode = true;
    progress->Split(true);
}

}  // namespace qv
