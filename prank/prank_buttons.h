#pragma once
// The prank menu's world-space buttons. The input controller sends "TouchOnDown", "TouchOnDrag"
// and "TouchOnUp" with the pointer's screen position to the button under the pointer; the
// button pressed last is `PrankButton::current` until the pointer is released. A button acts on
// "TouchOnUp" only while it is still `current`, so a press that slides off onto another button
// does nothing. Every action sends "ButtonActionStart" to the button's own object (for its
// sound and animation companion).
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"

namespace QuorvelPrank {

class PrankFontNumbers;

class PrankButton : public eng::Component {
    ENG_COMPONENT(PrankButton, eng::Component)
public:
    std::shared_ptr<eng::Material> buttonIdle;     // optional
    std::shared_ptr<eng::Material> buttonPressed;  // optional

    static inline eng::Ref<PrankButton> current;

    void TouchOnDown(glm::vec2 position);
    void TouchOnDrag(glm::vec2 position);
    void TouchOnUp(glm::vec2 position);

    // Whether the button's renderers draw; a hidden button does not act.
    bool isShown() const;
    void setShown(bool shown);

    void start() override;
    void update() override;

protected:
    virtual void pressed() {}
    // The pointer was released on this button, which it was pressed on.
    virtual void released() {}
    void restoreScale();
    void actionStart();

private:
    void showMaterial(const std::shared_ptr<eng::Material>& m);
    glm::vec3 startScale_{1, 1, 1};
};

// Minus (Left) and plus (Right) of a digit display. Holding steps every 0.5 s, and the interval
// halves every second down to below 0.01 s.
class PrankButtonNumbers : public PrankButton {
    ENG_COMPONENT(PrankButtonNumbers, PrankButton)
public:
    enum class Type { Left, Right };
    Type buttonType = Type::Right;  // "type" in scene files
    eng::Ref<PrankFontNumbers> fontNumber;
    double lastStartTime = 0;
    double firstStartTime = 0;
    float speedTime = 0.5f;

    void update() override;

protected:
    void pressed() override;
    void released() override;

private:
    void step();
};

// Pages of the chosen item group: `pageIndex` of `pageMax`, both 1 at start.
class PrankButtonPage : public PrankButton {
    ENG_COMPONENT(PrankButtonPage, PrankButton)
public:
    enum class Type { Left, Right };
    Type buttonType = Type::Right;  // "type" in scene files

    static inline eng::PerRun<int> pageIndex{1};
    static inline eng::PerRun<int> pageMax{1};

    void update() override;

protected:
    void released() override;
};

// The strip of item pages slides towards the page shown, 15 world units a page.
class PrankItemsPagePos : public eng::Component {
    ENG_COMPONENT(PrankItemsPagePos, eng::Component)
public:
    float speed = 7.7f;

    void fixedUpdate() override;
};

// Opens, starts or stops the prank: 0.3 s after the release it switches `enableObject` on and
// `disableObject` off; the start button arms the controller at once.
class PrankButtonState : public PrankButton {
    ENG_COMPONENT(PrankButtonState, PrankButton)
public:
    enum class STATE { PRANK_OPEN, PRANK_START, PRANK_STOP };
    STATE state = STATE::PRANK_OPEN;
    eng::Ref<eng::GameObject> disableObject;
    eng::Ref<eng::GameObject> enableObject;

protected:
    void released() override;

private:
    eng::Routine switchLater();
};

}  // namespace QuorvelPrank

template <>
struct eng::EnumNames<QuorvelPrank::PrankButtonNumbers::Type> {
    static constexpr std::array<std::string_view, 2> names{"Left", "Right"};
};
template <>
struct eng::EnumNames<QuorvelPrank::PrankButtonPage::Type> {
    static constexpr std::array<std::string_view, 2> names{"Left", "Right"};
};
template <>
struct eng::EnumNames<QuorvelPrank::PrankButtonState::STATE> {
    static constexpr std::array<std::string_view, 3> names{"PRANK_OPEN", "PRANK_START",
                                                           "PRANK_STOP"};
};
