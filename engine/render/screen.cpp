/*
 * Answers and changes the size, orientation, sleep and quality settings, all held in the one
 * ScreenState that Screen::state() returns. Setters only write that state, so a change takes
 * effect when something next reads it. Render and display size start equal; setResolution
 * separates them, and renderScale() and dpi() are worked out from both on each call.
 */
#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

namespace {
PerRun<ScreenState> screenState;

bool isPortrait(ScreenOrientation o) {
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}
bool isLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}
}  // namespace

ScreenState& Screen::state() {
    return screenState.get();
}

int Screen::width() {
    return state().width;
}
int Screen::height() {
    return state().height;
}
// Zero means that no separate device size has been recorded yet, so the render width stands in for
// it.
int Screen::displayWidth() {
    return state().displayWidth > 0 ? state().displayWidth : state().width;
}
int Screen::displayHeight() {
    return state().displayHeight > 0 ? state().displayHeight : state().height;
}
float Screen::displayDpi() {
    return state().dpi;
}

float Screen::renderScale() {
    // Comparing diagonals gives one factor even when the two sides were scaled unequally. A 1080 x
    // 1920 display rendered at 540 x 960 gives 0.5, and dpi() then turns 420 into 210.
    double render = std::hypot(width(), height()),
           display = std::hypot(displayWidth(), displayHeight());
    return display > 0 ? static_cast<float>(render / display) : 1.f;
}

float Screen::dpi() {
    return displayDpi() * renderScale();
}
bool Screen::fullScreen() {
    return state().fullScreen;
}
ScreenOrientation Screen::orientation() {
    return state().orientation;
}

void Screen::setOrientation(ScreenOrientation o) {
    ScreenState& s = state();
    if (o == ScreenOrientation::Unknown) return;
    if (o != ScreenOrientation::AutoRotation) {
        // Decided from the current shape, not the stored orientation: 1080 x 1920 turns for
        // LandscapeLeft, a further change to LandscapeRight swaps nothing, and a square size never
        // turns.
        bool turn = (isPortrait(o) && s.width > s.height) || (isLandscape(o) && s.height > s.width);
        if (turn) {
            std::swap(s.width, s.height);
            std::swap(s.windowWidth, s.windowHeight);
            // Swapped along with the render size so that renderScale() stays the same; unset zeros
            // stay zeros.
            std::swap(s.displayWidth, s.displayHeight);
        }
    }
    s.orientation = o;
}

bool Screen::autorotateToPortrait() {
    return state().autorotateToPortrait;
}
bool Screen::autorotateToPortraitUpsideDown() {
    return state().autorotateToPortraitUpsideDown;
}
bool Screen::autorotateToLandscapeLeft() {
    return state().autorotateToLandscapeLeft;
}
bool Screen::autorotateToLandscapeRight() {
    return state().autorotateToLandscapeRight;
}
void Screen::setAutorotateToPortrait(bool on) {
    state().autorotateToPortrait = on;
}
void Screen::setAutorotateToPortraitUpsideDown(bool on) {
    state().autorotateToPortraitUpsideDown = on;
}
void Screen::setAutorotateToLandscapeLeft(bool on) {
    state().autorotateToLandscapeLeft = on;
}
void Screen::setAutorotateToLandscapeRight(bool on) {
    state().autorotateToLandscapeRight = on;
}

void Screen::setResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1) {
        log::warning("Screen: refused resolution " + std::to_string(width) + "x" +
                     std::to_string(height));
        return;
    }
    ScreenState& s = state();
    // Must run before the new size is stored. Only the first change records it: going from 1080 x
    // 1920 to 540 x 960 and then to 720 x 1280 leaves the display at 1080 x 1920.
    if (s.displayWidth <= 0 || s.displayHeight <= 0) {
        s.displayWidth = s.width;
        s.displayHeight = s.height;
    }
    s.width = width;
    s.height = height;
    s.fullScreen = fullScreen;
}

int Screen::sleepTimeout() {
    return state().sleepTimeout;
}
void Screen::setSleepTimeout(int value) {
    state().sleepTimeout = value;
}

const std::vector<QualityPreset>& QualitySettings::presets() {
    // The position in this list is the quality level, so reordering it changes what a stored level
    // means.
    static const std::vector<QualityPreset> list{
        {"Fastest", 0, 0, 1, 0.3f}, {"Fast", 0, 0, 0, 0.4f},       {"Simple", 0, 20, 0, 0.7f},
        {"Good", 0, 40, 0, 1.0f},   {"Beautiful", 2, 70, 0, 1.5f}, {"Fantastic", 4, 150, 0, 2.0f},
    };
    return list;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const QualityPreset& p : presets()) out.push_back(p.name);
    return out;
}

int QualitySettings::getQualityLevel() {
    return Screen::state().qualityLevel;
}

void QualitySettings::setQualityLevel(int index, bool applyExpensiveChanges) {
    (void)applyExpensiveChanges;
    // Keeps the index that current() uses inside the list: 9 becomes 5 and -4 becomes 0.
    Screen::state().qualityLevel = std::clamp(index, 0, static_cast<int>(presets().size()) - 1);
}

int QualitySettings::indexOf(std::string_view name) {
    const auto& list = presets();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    // Callers need to test for this, as setQualityLevel() would clamp it to 0 and pick "Fastest".
    return -1;
}

const QualityPreset& QualitySettings::current() {
    return presets()[getQualityLevel()];
}

}  // namespace eng
