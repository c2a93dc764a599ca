/*
 * Draws and handles three test buttons in each GUI pass, two of which write the per-toy collected
 * settings directly.
 */
#include "game/peel_all.h"

#include <string>

#include "engine/core/settings.h"
#include "engine/gui/gui.h"
#include "engine/gui/screen_scale.h"
#include "game/scratch_progress.h"

namespace qv {

ENG_REGISTER(PealAll) {}

void PealAll::onGUI() {
    // Laid out for a 1080 x 1920 screen and scaled to this one.
    eng::scaleGuiToReference({1080, 1920}, 0.5f);
    // Each button starts 90 below the last: y is 10, 100 and 190.
    constexpr float kX = 10, kY = 10, kWidth = 240, kHeight = 80, kGap = 10;
    if (eng::GUI::button({kX, kY, kWidth, kHeight}, "Skin Off"))
        if (ScretchProgress::Instance) ScretchProgress::Instance->SkinOff();
    // Clears 0 to 99, a wider range than the 1 to 54 that Collect All sets, under keys such as
    // ItemCollected-7.
    if (eng::GUI::button({kX, kY + kHeight + kGap, kWidth, kHeight}, "Rest All Selected"))
        for (int n = 0; n <= 99; ++n)
            eng::Settings::setInt("ItemCollected-" + std::to_string(n), 0);
    if (eng::GUI::button({kX, kY + 2 * (kHeight + kGap), kWidth, kHeight}, "Collect All"))
        for (int n = 1; n <= 54; ++n)
            eng::Settings::setInt("ItemCollected-" + std::to_string(n), 1);
}

}  // namespace qv
