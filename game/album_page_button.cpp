/*
 * Translates the label at once, then waits briefly in a routine before filling the pictures and
 * the count from the album flags and the catalogue.
 */
#include "game/album_page_button.h"

#include <string>

#include "engine/core/log.h"
#include "engine/gui/canvas.h"
#include "engine/platform/device.h"
#include "game/album.h"
#include "game/album_labels.h"
#include "game/items_list.h"

namespace qv {

ENG_REGISTER(AlbumPageButton) {
    b.field("FirstItemID", &AlbumPageButton::FirstItemID)
        .field("LastItemID", &AlbumPageButton::LastItemID)
        .field("Silhouette", &AlbumPageButton::Silhouette)
        .field("Pictures", &AlbumPageButton::Pictures)
        .field("Count", &AlbumPageButton::Count)
        .field("Label", &AlbumPageButton::Label);
}

// The label's authored text is the lookup key for its own translation, so it must hold the page's
// scene name until this runs.
void AlbumPageButton::start() {
    if (Label)
        Label->text =
            albumLabel(Label->text, eng::Device::systemLanguage(), eng::Device::iso3Language());
    startRoutine(load());
}

// The catalogue starts with the scene as the page's slots do; the button reads it as they do,
// a moment later.
eng::Routine AlbumPageButton::load() {
    co_await eng::WaitSeconds{0.2f};
    const ItemsLest* catalogue = ItemsLest::Instance.get();
    if (!catalogue)
        eng::log::warning("AlbumPageButton: no album catalogue; the page shows silhouettes only");
    collected_ = 0;
    // Both ends count, so 1 to 6 gives 6; a reversed range gives 0 and the count reads "0 / 0".
    const int total = LastItemID >= FirstItemID ? LastItemID - FirstItemID + 1 : 0;
    for (int k = 0; k < total; ++k) {
        const int id = FirstItemID + k;
        const clsItemsList* entry = catalogue ? catalogue->entry(id) : nullptr;
        // A collected toy without a catalogue entry or texture still counts below, but its slot
        // shows the silhouette.
        const bool shown = album::isCollected(id) && entry && entry->ItemTexture;
        if (album::isCollected(id)) ++collected_;
        eng::GameObject* slot = k < static_cast<int>(Pictures.size()) ? Pictures[k].get() : nullptr;
        auto* picture = slot ? slot->getComponent<eng::Image>() : nullptr;
        if (!picture) continue;
        picture->texture = shown ? entry->ItemTexture : Silhouette;
        // With neither picture nor silhouette the image is made fully transparent.
        picture->color.a = picture->texture ? 1.f : 0.f;
    }
    if (Count) Count->text = std::to_string(collected_) + " / " + std::to_string(total);
}

}  // namespace qv
