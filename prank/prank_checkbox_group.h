#pragma once
// Choice buttons of the prank menu: the trigger (seconds or touches), the item group (sounds,
// images, animations, effects) and the items themselves. Choosing moves the group's shared check
// mark onto the button and switches its lists of objects; the choice is stored and restored
// when the menu starts again, with the page last shown in the chosen group.
#include <string>
#include <string_view>
#include <vector>

#include "prank/prank_buttons.h"

namespace QuorvelPrank {

class PrankAddInputController;

class PrankButtonCheckboxGroup : public PrankButton {
    ENG_COMPONENT(PrankButtonCheckboxGroup, PrankButton)
public:
    enum class Type { Seconds, Touches, Sounds, Images, Animations, Effects, Items };
    Type buttonType = Type::Items;  // "type" in scene files
    std::string title;              // label drawn on an item button
    eng::Ref<eng::GameObject> checkerTransform;
    std::vector<eng::Ref<eng::GameObject>> enableList;
    std::vector<eng::Ref<eng::GameObject>> disableList;
    int itemsPagesMax = 5;
    int itemsPageIndex = 1;
    float fontSize = 0.475f;
    float offsetPercents = 0.35f;

    static std::string_view typeName(Type t);

    void start() override;
    void update() override;
    void lateUpdate() override;

protected:
    void released() override;

private:
    bool isGroup() const;
    void choose();
    void apply();
    void showPages();
    eng::Ref<PrankAddInputController> pageController_;
    int storedPage_ = 0;  // the page this button last wrote to the store
};

}  // namespace QuorvelPrank

template <>
struct eng::EnumNames<QuorvelPrank::PrankButtonCheckboxGroup::Type> {
    static constexpr std::array<std::string_view, 7> names{
        "Seconds", "Touches", "Sounds", "Images", "Animations", "Effects", "Items"};
};
