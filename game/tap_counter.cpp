/*
 * Counts clicks directly in the settings store, with no copy in the component, so the label shows
 * the stored number from start() on.
 */
#include "game/tap_counter.h"

#include "engine/core/settings.h"
#include "engine/gui/canvas.h"
#include "game/ui_click.h"

namespace qv {

ENG_REGISTER(TapCounter) {
    b.field("SettingKey", &TapCounter::SettingKey)
        .field("Count", &TapCounter::Count)
        .message("OnClick", &TapCounter::OnClick);
}

void TapCounter::start() {
    onButtonClick(*this, &TapCounter::OnClick);
    show(eng::Settings::getInt(SettingKey));
}

void TapCounter::OnClick() {
    // Read afresh on each click: a stored 4 becomes 5.
    const int taps = eng::Settings::getInt(SettingKey) + 1;
    eng::Settings::setInt(SettingKey, taps);
    show(taps);
}

void TapCounter::show(int taps) {
    if (Count) Count->text = std::to_string(taps);
}

}  // namespace qv
