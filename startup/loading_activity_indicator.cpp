/*
 * Draws a turning spinner over the screen while a scene load or a loadingTimer() routine is
 * running. update() sets the shown state, the shared banner flag and two frame counters; onGUI()
 * reads the shown state and draws. ObjectActiveTimer lets the spinner outlast the load by a few
 * frames, and timeOut, set from outside, blanks it for a few frames even during a load.
 */
#include "startup/loading_activity_indicator.h"

#include <algorithm>

#include "engine/core/persistent_object.h"
#include "engine/gui/gui.h"
#include "engine/render/screen.h"

namespace qv {

ENG_REGISTER(loadingActivityIndicator) {
    b.field("ObjectActive", &loadingActivityIndicator::ObjectActive)
        .field("loadImage", &loadingActivityIndicator::loadImage)
        .field("backgroundTexture", &loadingActivityIndicator::backgroundTexture)
        .field("fullScreenBackground", &loadingActivityIndicator::fullScreenBackground)
        .field("myFont", &loadingActivityIndicator::myFont)
        .field("setToFront", &loadingActivityIndicator::setToFront)
        .field("timeOut", &loadingActivityIndicator::timeOut)
        .field("timeCount", &loadingActivityIndicator::timeCount)
        .field("surviveSceneChanges", &loadingActivityIndicator::surviveSceneChanges)
        .field("ObjectActiveTimer", &loadingActivityIndicator::ObjectActiveTimer)
        .field("timerRunning", &loadingActivityIndicator::timerRunning);
}

void loadingActivityIndicator::awake() {
    if (surviveSceneChanges) {
        eng::keepFirstAcrossScenes(*this);
        return;
    }
    // Without persistence this one gives way: it destroys its own object when another indicator is
    // found.
    for (loadingActivityIndicator* other :
         eng::Engine::current().findComponents<loadingActivityIndicator>(true))
        if (other != this) eng::destroy(&gameObject());
}

void loadingActivityIndicator::update() {
    const bool loading = eng::Engine::current().scenes().isLoading();
    if (loading || timerRunning) {
        if (!wasLoading_) dontShowBannerLoading = true;
        wasLoading_ = true;
        ObjectActive = true;
        // Renewed in each busy frame. After a load the counter goes from 4 to 3, then from 3 to 1
        // because it drops twice in a frame, and reaches 0 in the third frame, where the spinner
        // is hidden.
        ObjectActiveTimer = 4;
    } else if (ObjectActiveTimer <= 3) {
        --ObjectActiveTimer;
        if (ObjectActiveTimer <= 0) {
            dontShowBannerLoading = false;
            wasLoading_ = false;
            ObjectActiveTimer = 4;
            ObjectActive = false;
        }
    }
    if (!loading) --ObjectActiveTimer;
    // Must follow the load check, which sets ObjectActive again in each busy frame. From a
    // timeCount of 4 the spinner is dark for three frames (3, 2, 1), and the fourth ends the
    // time-out.
    if (timeOut) {
        --timeCount;
        if (timeCount <= 0) {
            timeCount = 4;
            timeOut = false;
        } else {
            ObjectActive = false;
        }
    }
}

void loadingActivityIndicator::onGUI() {
    if (!ObjectActive || ObjectActiveTimer < 0 || !loadImage || loadImage->width() <= 0 ||
        loadImage->height() <= 0)
        return;
    const float w = static_cast<float>(eng::Screen::width()),
                h = static_cast<float>(eng::Screen::height());
    const float p = std::min(h / static_cast<float>(loadImage->height()),
                             w / static_cast<float>(loadImage->width()));
    myProportion = p;
    const float now = static_cast<float>(eng::Time::realtimeSinceStartup());
    // Real time keeps the turn independent of the game's time scale: twelve steps of 30 degrees,
    // so at least 1.2 s a turn.
    if (now - savedTime >= 0.1f) {
        savedTime = now;
        rotAngle += 30;
        if (rotAngle >= 360) rotAngle = 0;
    }
    eng::GUI::setDepth(setToFront);
    const float sw = static_cast<float>(loadImage->width()) * p / 5,
                sh = static_cast<float>(loadImage->height()) * p / 5;
    const eng::Rect spinner{w / 2 - sw / 2, h / 2 - sh / 2, sw, sh};
    if (fullScreenBackground && backgroundTexture)
        eng::GUI::drawTexture({0, 0, w, h}, backgroundTexture);
    if (!myFont.empty()) {
        eng::GUIStyle style = eng::GUI::skin().label;
        style.fontSize = static_cast<int>(p * 7);
        style.normal.textColor = eng::Color::white();
        eng::GUI::label(
            {w * 0.5f - p * 200 / 5 * 0.5f, h * 0.5f + p * 180 / 5 * 0.5f, p * 300, p * 160},
            "LOADING ...", style);
    }
    if (!fullScreenBackground && backgroundTexture)
        eng::GUI::drawTexture(spinner, backgroundTexture);
    // Set after the background and the label, so that just the picture turns.
    eng::GUI::rotateAroundPivot(rotAngle, {w / 2, h / 2});
    eng::GUI::drawTexture(spinner, loadImage);
}

void loadingActivityIndicator::loadingTimer(float seconds) {
    startRoutine(timer(seconds));
}

eng::Routine loadingActivityIndicator::timer(float seconds) {
    timerRunning = true;
    co_await eng::WaitRealSeconds{seconds};
    timerRunning = false;
}

}  // namespace qv
