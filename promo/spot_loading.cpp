/*
 * Draws the turning load image in the middle of the screen over a still background, and clears
 * `loading` once its time is up. Timing and turning come first, so they go on even when there is
 * no image to draw.
 */
#include "promo/spot_loading.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/gui/gui.h"
#include "engine/render/screen.h"

namespace qv {

void SpotLoading::draw(const std::shared_ptr<eng::Texture>& loadImage,
                       const std::shared_ptr<eng::Texture>& backgroundTexture, int depth) {
    if (!eng::GUI::isLayoutPass()) {
        timer += eng::Time::deltaTime();
        if (timer > 5) loading = false;  // still drawn this once
        const double now = eng::Time::realtimeSinceStartup();
        // At most one turn is made per pass, counted from now, so a long frame is not caught up
        // with several turns.
        if (now >= nextStep) {
            nextStep = now + 0.1;
            angle += 30;
            if (angle >= 360) angle = 0;
        }
    }
    if (!loadImage || loadImage->width() <= 0 || loadImage->height() <= 0) return;
    const float w = static_cast<float>(eng::Screen::width()),
                h = static_cast<float>(eng::Screen::height());
    // Fits the image to the screen and takes a fifth: a 512 x 512 image on 1080 x 1920 gives q =
    // 2.11 and a side of 216.
    const float q = std::min(h / static_cast<float>(loadImage->height()),
                             w / static_cast<float>(loadImage->width()));
    const float sw = q * static_cast<float>(loadImage->width()) / 5,
                sh = q * static_cast<float>(loadImage->height()) / 5;
    const eng::Rect r{w / 2 - sw / 2, h / 2 - sh / 2, sw, sh};
    eng::GUI::setColor(eng::Color::white());
    eng::GUI::setDepth(depth);
    // Kept so that the rotation turns the load image alone and not what is drawn after it.
    const glm::mat4 before = eng::GUI::matrix();
    if (backgroundTexture) eng::GUI::drawTexture(r, backgroundTexture);
    eng::GUI::rotateAroundPivot(angle, {w / 2, h / 2});
    eng::GUI::drawTexture(r, loadImage);
    eng::GUI::setMatrix(before);
}

}  // namespace qv
