#pragma once
// The component of the example scene: its button counts the taps on it, keeps the count in the
// settings store under `SettingKey` and shows it in `Count`.
#include <string>

#include "engine/core/game_object.h"

namespace eng {
class Text;
}

namespace qv {

class TapCounter : public eng::Component {
    ENG_COMPONENT(TapCounter, eng::Component)
public:
    std::string SettingKey = "exampleTaps";
    eng::Ref<eng::Text> Count;

    void OnClick();
    void start() override;

private:
    void show(int taps);
};

}  // namespace qv
