#pragma once
// The prank trigger. The start button arms it with the trigger type from the store and the
// numbers of the two digit displays; it then waits for the seconds, or for the touches (or the
// seconds, whichever comes first), and creates the chosen sound item and other item, placed at
// the last touch when the item asks for it. It survives scene changes, so a prank armed in the
// menu fires in the next scene.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"

namespace QuorvelPrank {

class PrankFontNumbers;

// On an item template: whether the item goes where the player last touched.
class PrankTemplateSettings : public eng::Component {
    ENG_COMPONENT(PrankTemplateSettings, eng::Component)
public:
    bool mustBePlaced = false;
    glm::vec3 worldTouchPos{0, 0, 0};
    glm::vec3 screenTouchPos{0, 0, 0};
};

class PrankController : public eng::Component {
    ENG_COMPONENT(PrankController, eng::Component)
public:
    enum class TYPE { Seconds, Touches };
    eng::Ref<PrankFontNumbers> secondsFontNumber;
    eng::Ref<PrankFontNumbers> touchesFontNumber;
    int seconds = 0;
    int touches = 0;
    TYPE triggerType = TYPE::Seconds;  // "type" in scene files
    std::string soundTemplate;         // object template paths
    std::string otherTemplate;
    eng::Ref<eng::GameObject> soundAnchor;
    eng::Ref<eng::GameObject> otherAnchor;
    bool wasPrankEnabled = false;
    double _timeStarted = 0;
    int _touchCount = 0;
    glm::vec3 _lastTouchPos{0, 0, 0};  // screen position of the last touch

    static inline eng::Ref<PrankController> instance;

    // Arms the prank.
    void Run();
    // Disarms it.
    void Init();

    void awake() override;
    void update() override;

private:
    void countTouches();
    void create();
    eng::GameObject* createItem(const std::string& path, eng::GameObject* anchor);
    bool firstArmedFrame_ = false;
};

// On an item button: "Run" makes its template the controller's sound item or other item.
class PrankItemAction : public eng::Component {
    ENG_COMPONENT(PrankItemAction, eng::Component)
public:
    enum class TYPE { Sound, Anim, Image, Effect };
    TYPE itemType = TYPE::Sound;  // "type" in scene files
    std::string template_;        // "template" in scene files
    eng::Ref<eng::GameObject> anchor;

    void Run();
};

}  // namespace QuorvelPrank

template <>
struct eng::EnumNames<QuorvelPrank::PrankController::TYPE> {
    static constexpr std::array<std::string_view, 2> names{"Seconds", "Touches"};
};
template <>
struct eng::EnumNames<QuorvelPrank::PrankItemAction::TYPE> {
    static constexpr std::array<std::string_view, 4> names{"Sound", "Anim", "Image", "Effect"};
};
