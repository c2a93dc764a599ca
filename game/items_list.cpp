/*
 * Keeps one toy catalogue across scene loads and converts its entries to and from text. The first
 * copy to start takes Instance and survives scene changes; a later one destroys its object. Album
 * slots reach the list through Instance and entry.
 */
#include "game/items_list.h"

#include "engine/core/engine.h"

namespace qv {

ENG_REGISTER(ItemsLest) {
    b.field("List", &ItemsLest::List);
}

// The pointer leads into List, so it holds only until List changes.
const clsItemsList* ItemsLest::entry(int itemID) const {
    for (const clsItemsList& e : List)
        if (e.ItemID == itemID) return &e;
    return nullptr;
}

void ItemsLest::start() {
    if (Instance && Instance.get() != this) {
        eng::destroy(&gameObject());
        return;
    }
    eng::Engine::current().scenes().dontDestroyOnLoad(&gameObject());
    Instance = this;
}

}  // namespace qv

namespace eng {

bool FieldCodec<qv::clsItemsList>::read(qv::clsItemsList& v, const FieldReader& r,
                                        std::string& error) {
    // Filled apart from v, so a member that fails to read leaves v as it was.
    qv::clsItemsList out;
    if (!codec::readMember(r, "ItemID", out.ItemID, error)) return false;
    if (!codec::readMember(r, "ItemTexture", out.ItemTexture, error)) return false;
    if (!codec::readMember(r, "Clip", out.Clip, error)) return false;
    v = std::move(out);
    return true;
}

std::string FieldCodec<qv::clsItemsList>::print(const qv::clsItemsList& v) {
    return "{ItemID: " + std::to_string(v.ItemID) +
           ", ItemTexture: " + FieldCodec<std::shared_ptr<Texture>>::print(v.ItemTexture) +
           ", Clip: " + FieldCodec<std::shared_ptr<AudioClip>>::print(v.Clip) + "}";
}

}  // namespace eng
