/*
 * Plays lists of textures as a full-screen or touch-centred picture. playAnimation acts as a
 * request: update() sees it and starts the animate() routine, which clears it and steps through
 * the current level. showFrame() puts the chosen texture in _currentFrame, the only link to
 * onGUI(), which draws it into drawRect(). The position comes from the PrankTemplateSettings on
 * the same object, filled in by PrankController or, in debug mode, by update().
 */
#include "prank/prank_frame_animation.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "prank/prank_controller.h"

namespace QuorvelPrank {

ENG_REGISTER(PrankFrameAnimation) {
    b.field("animFramesLevels", &PrankFrameAnimation::animFramesLevels)
        .field("framesPerSecond", &PrankFrameAnimation::framesPerSecond)
        .field("index", &PrankFrameAnimation::index)
        .field("currentLevel", &PrankFrameAnimation::currentLevel)
        .field("playAnimation", &PrankFrameAnimation::playAnimation)
        .field("loop", &PrankFrameAnimation::loop)
        .field("changeLevelInLoop", &PrankFrameAnimation::changeLevelInLoop)
        .field("isDebugMode", &PrankFrameAnimation::isDebugMode)
        .field("size", &PrankFrameAnimation::size);
}

PrankTemplateSettings* PrankFrameAnimation::settings() const {
    return getComponent<PrankTemplateSettings>();
}

// An invalid level or one without frames clears the picture, and onGUI() then draws nothing. Frame
// numbers wrap: frame 5 of a four-frame level shows frame 1.
void PrankFrameAnimation::showFrame(int frame) {
    if (currentLevel < 0 || currentLevel >= static_cast<int>(animFramesLevels.size())) {
        _currentFrame = nullptr;
        return;
    }
    const auto& frames = animFramesLevels[currentLevel].levelAnimationFrames;
    _currentFrame = frames.empty() ? nullptr : frames[static_cast<size_t>(frame) % frames.size()];
}

void PrankFrameAnimation::start() {
    _lastLevel = currentLevel;
    showFrame(0);
}

void PrankFrameAnimation::update() {
    const int levels = static_cast<int>(animFramesLevels.size());
    // currentLevel can be set from scene files and other code, so it is brought into range before
    // animate() uses it as an index.
    currentLevel = levels > 0 ? std::clamp(currentLevel, 0, levels - 1) : 0;
    if (isDebugMode) {
        if (PrankTemplateSettings* s = settings()) {
            bool moved = false;
            glm::vec2 at;
            for (int i = 0; i < eng::Input::touchCount(); ++i) {
                eng::Touch t = eng::Input::getTouch(i);
                if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Moved)
                    moved = true, at = t.position;
            }
            // The mouse is consulted only when there are no touches, so it cannot override a
            // finger.
            if (!moved && eng::Input::touchCount() == 0 &&
                (eng::Input::getMouseButton(0) || eng::Input::getMouseButtonUp(0)))
                moved = true, at = eng::Input::mousePosition();
            if (moved) s->screenTouchPos = glm::vec3(at, 0);
        }
    }
    // A new level shows its first frame at once, even when nothing is playing. A run under way is
    // not restarted; it goes on from its own index in the new level.
    if (currentLevel != _lastLevel) {
        _lastLevel = currentLevel;
        showFrame(0);
    }
    if (playAnimation) {
        // A restart replaces the run under way, so that two runs never fight over the frame.
        stopRoutine(playing_);
        playing_ = startRoutine(animate());
    }
}

eng::Routine PrankFrameAnimation::animate() {
    // Cleared here, or update() would start the run over every frame.
    playAnimation = false;
    index = 0;
    // 10 frames per second give 0.1 seconds each; a zero or negative rate falls back to the same
    // 0.1 instead of dividing by it.
    const float wait = framesPerSecond > 0 ? 1.f / framesPerSecond : 0.1f;
    // Evaluated again on each pass, because currentLevel may change while the routine waits.
    auto frameCount = [this] {
        return currentLevel < static_cast<int>(animFramesLevels.size())
                   ? static_cast<int>(animFramesLevels[currentLevel].levelAnimationFrames.size())
                   : 0;
    };
    while (index < frameCount()) {
        showFrame(index);
        co_await eng::WaitSeconds{wait};
        ++index;
    }
    // Looping raises the request again and lets this run end, so update() starts the next one. The
    // level wraps around: with three levels, 2 is followed by 0. Without loop the last frame stays
    // visible, as nothing clears _currentFrame.
    if (loop) {
        if (changeLevelInLoop && !animFramesLevels.empty())
            currentLevel = (currentLevel + 1) % static_cast<int>(animFramesLevels.size());
        playAnimation = true;
    }
}

eng::Rect PrankFrameAnimation::drawRect() const {
    const float sw = static_cast<float>(eng::Screen::width()),
                sh = static_cast<float>(eng::Screen::height());
    // size is a half extent, so 0.5 covers the full width or height.
    const float w = sw * size.x * 2, h = sh * size.y * 2;
    PrankTemplateSettings* s = settings();
    // On a 1000 by 800 screen with size 0.25 and a touch at (300, 200), the rectangle starts at
    // (50, 400) and measures 500 by 400. Its centre is (300, 600), which is 200 up from the
    // bottom.
    if (s && (s->mustBePlaced || isDebugMode)) {
        // Touches count from the bottom, the GUI from the top.
        return {s->screenTouchPos.x - sw * size.x, sh - sh * size.y - s->screenTouchPos.y, w, h};
    }
    return {sw * 0.5f - w * 0.5f, sh * 0.5f - h * 0.5f, w, h};
}

void PrankFrameAnimation::onGUI() {
    if (!_currentFrame) return;
    eng::GUI::setDepth(kDepth);
    eng::GUI::drawTexture(drawRect(), _currentFrame);
}

}  // namespace QuorvelPrank

namespace eng {

bool FieldCodec<QuorvelPrank::PrankAnimationLevel>::read(QuorvelPrank::PrankAnimationLevel& v,
                                                         const FieldReader& r, std::string& error) {
    // Read into a local first, so a failed read leaves v unchanged.
    QuorvelPrank::PrankAnimationLevel out;
    if (!codec::readMember(r, "levelAnimationFrames", out.levelAnimationFrames, error))
        return false;
    v = std::move(out);
    return true;
}

// Uses the member name that read() looks up; the two must change together.
std::string FieldCodec<QuorvelPrank::PrankAnimationLevel>::print(
    const QuorvelPrank::PrankAnimationLevel& v) {
    return "{levelAnimationFrames: " +
           FieldCodec<std::vector<std::shared_ptr<Texture>>>::print(v.levelAnimationFrames) + "}";
}

}  // namespace eng
