#pragma once
// The button that opens the album overview.
#include "engine/core/game_object.h"

namespace qv {

namespace album {
inline constexpr const char* kOverviewScene = "Album";
}

class LoadAlbum : public eng::Component {
    ENG_COMPONENT(LoadAlbum, eng::Component)
public:
    void OnClick();
    void start() override;
};

}  // namespace qv
