#pragma once
// The album catalogue: every toy number with its album picture and the sound the picture
// plays. One catalogue lives for the whole run; a later copy removes itself.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/render/texture.h"

namespace qv {

struct clsItemsList {
    int ItemID = 0;
    std::shared_ptr<eng::Texture> ItemTexture;  // the album picture
    std::shared_ptr<eng::AudioClip> Clip;       // played when the album picture is tapped
};

class ItemsLest : public eng::Component {
    ENG_COMPONENT(ItemsLest, eng::Component)
public:
    std::vector<clsItemsList> List;
    static inline eng::Ref<ItemsLest> Instance;

    // The first entry with that number, or null.
    const clsItemsList* entry(int itemID) const;

    void start() override;
};

}  // namespace qv

namespace eng {
// An entry is written {"ItemID": 3, "ItemTexture": "generated/album/toy_03.png", "Clip":
// "generated/sounds/album/toy_03.ogg"}.
template <>
struct FieldCodec<qv::clsItemsList> {
    static bool read(qv::clsItemsList& v, const FieldReader& r, std::string& error);
    static std::string print(const qv::clsItemsList& v);
};
}  // namespace eng
