/*
 * Paints the star row for a tap and saves the rating at once, before a confirming button is
 * pressed, so the rating dialogs that read "qvstars" find it however the player leaves.
 */
#include "promo/qv_stars.h"

#include "engine/core/log.h"
#include "engine/core/settings.h"

namespace qv {

ENG_REGISTER(QVStars) {
    b.field("starImages", &QVStars::starImages)
        .field("buttonRate", &QVStars::buttonRate)
        .field("buttonOK", &QVStars::buttonOK)
        .message("click", &QVStars::click);
}

void QVStars::click(int star) {
    if (star < 0 || star > 4) {
        eng::log::warning("QVStars: star " + std::to_string(star) +
                          " is not one of 0 to 4; nothing changes");
        return;
    }
    constexpr eng::Color lit{1, 1, 1, 1}, dim{1, 0, 0, 55.f / 255.f};
    // A tap on star 2 paints images 0 to 2 white and the rest a faint red, shows OK and stores 3.
    for (size_t i = 0; i < starImages.size(); ++i)
        if (eng::Image* image = starImages[i].get())
            image->color = static_cast<int>(i) <= star ? lit : dim;
    const bool five = star == 4;
    if (buttonRate) buttonRate->setActive(five);
    if (buttonOK) buttonOK->setActive(!five);
    eng::Settings::setInt("qvstars", star + 1);
}

}  // namespace qv
