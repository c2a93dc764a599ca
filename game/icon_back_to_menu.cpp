/*
 * Draws one picture button in every GUI pass and loads a scene when it is pressed. The screen is
 * measured again in each pass, but the scale GUIsF is taken once, in start, from the ratio measure
 * has just worked out. The button's offset from the middle and its size both use that scale, so
 * start has to run before onGUI.
 */
#include "game/icon_back_to_menu.h"

#include "engine/core/engine.h"
#include "engine/render/screen.h"

namespace qv {

namespace {
constexpr float kReferenceWidth = 1920;
constexpr float kButtonSide = 122;
}  // namespace

ENG_REGISTER(IconBackToMenu) {
    b.field("HomeLevelNumber", &IconBackToMenu::HomeLevelNumber)
        .field("GUIsF", &IconBackToMenu::GUIsF)
        .field("guiSkin", &IconBackToMenu::guiSkin)
        .field("backtomenuTexture", &IconBackToMenu::backtomenuTexture)
        .field("guiRatio", &IconBackToMenu::guiRatio)
        .field("sWidth", &IconBackToMenu::sWidth)
        .field("halfwidth", &IconBackToMenu::halfwidth)
        .field("yFactor_iOS", &IconBackToMenu::yFactor_iOS)
        .field("yFactor_Android", &IconBackToMenu::yFactor_Android)
        .field("yFactor_win", &IconBackToMenu::yFactor_win)
        .field("xFactor_iOS", &IconBackToMenu::xFactor_iOS)
        .field("xFactor_Android", &IconBackToMenu::xFactor_Android)
        .field("xFactor_win", &IconBackToMenu::xFactor_win)
        .field("yFactor", &IconBackToMenu::yFactor)
        .field("xFactor", &IconBackToMenu::xFactor);
}

void IconBackToMenu::measure() {
    sWidth = static_cast<float>(eng::Screen::width());
    halfwidth = static_cast<float>(eng::Screen::width() / 2 - 10);
    guiRatio = sWidth / kReferenceWidth;
}

void IconBackToMenu::start() {
    measure();
    GUIsF = {guiRatio, guiRatio, 1};
}

void IconBackToMenu::onGUI() {
    measure();
    // The Android placement serves every platform.
    yFactor = yFactor_Android;
    xFactor = xFactor_Android;
    // With the default factors on a 960 pixel wide screen the scale is 0.5: x is 470 + 425 = 895,
    // y is 105 and the side is 61.
    const eng::Rect place{halfwidth + static_cast<float>(xFactor) * GUIsF.x,
                          static_cast<float>(yFactor) * GUIsF.y, kButtonSide * GUIsF.x,
                          kButtonSide * GUIsF.y};
    if (eng::GUI::button(place, backtomenuTexture, guiSkin.button))
        eng::Engine::current().scenes().loadScene(HomeLevelNumber);
}

}  // namespace qv
