/*
 * Fills an album slot shortly after start and plays its sound on a tap. load looks the toy up in
 * the catalogue, sets picture and clip when it is collected, and puts the blink marker on the slot
 * whose number is stored under kCurrentKey. Items and LoadMianScene write that number before they
 * open a page.
 */
#include "game/load_circle.h"

#include "engine/core/settings.h"
#include "engine/gui/canvas.h"
#include "game/album.h"
#include "game/items_list.h"
#include "game/ui_click.h"

namespace qv {

ENG_REGISTER(LoadCircle) {
    b.field("ItemID", &LoadCircle::ItemID)
        .field("Blink", &LoadCircle::Blink)
        .field("newItem", &LoadCircle::newItem)
        .field("Ac", &LoadCircle::Ac)
        .field("clip", &LoadCircle::clip)
        .field("isComplete", &LoadCircle::isComplete)
        .message("OnClick", &LoadCircle::OnClick);
}

void LoadCircle::start() {
    onButtonClick(*this, &LoadCircle::OnClick);
    startRoutine(load());
}

eng::Routine LoadCircle::load() {
    // ItemsLest sets Instance in its own start, so a lookup made before that would find no
    // catalogue and leave the slot unfilled.
    co_await eng::WaitSeconds{0.2f};
    auto* source = gameObject().addComponent<eng::AudioSource>();
    source->playOnAwake = false;
    Ac = source;
    const ItemsLest* catalogue = ItemsLest::Instance.get();
    const clsItemsList* entry = catalogue ? catalogue->entry(ItemID) : nullptr;
    if (album::isCollected(ItemID) && entry) {
        if (auto* picture = gameObject().getComponentInChildren<eng::Image>(true))
            picture->texture = entry->ItemTexture;
        clip = entry->Clip;
        isComplete = true;
    }
    if (eng::Settings::getInt(album::kCurrentKey, 0) == ItemID && Blink) {
        placeBlink();
        Blink->setActive(true);
        if (newItem) source->playOneShot(newItem);
    }
}

void LoadCircle::placeBlink() {
    Blink->transform().setPosition(transform().position());
    // UI elements sit where their rectangles say: centre the marker's rectangle on the slot's.
    auto* slotRect = getComponent<eng::RectTransform>();
    auto* markerRect = Blink->getComponent<eng::RectTransform>();
    // A slot centre of (0, 0) and a marker centre of (50, 50) shift the marker by (-50, -50).
    if (slotRect && markerRect)
        markerRect->anchoredPosition += slotRect->rect().center() - markerRect->rect().center();
}

void LoadCircle::OnClick() {
    if (clip && Ac) Ac->playOneShot(clip);
}

}  // namespace qv
