/*
 * Handles the menu's choice buttons. A press goes through released(), which marks the button, runs
 * actionStart() and applies the choice: triggers and groups write their name to the settings
 * store, while an item sends Run to its own object. start() repeats the marking from the stored
 * name or from where the check mark sits in the scene. Paging goes through the statics of
 * PrankButtonPage: the chosen group publishes its page there, and its update() copies the current
 * page back and stores it.
 */
#include "prank/prank_checkbox_group.h"

#include <algorithm>
#include <array>

#include "engine/core/settings.h"
#include "prank/prank_input_controller.h"
#include "prank/prank_menu_labels.h"
#include "prank/prank_settings.h"
#include "prank/prank_text_tool.h"

namespace QuorvelPrank {
namespace {

// These must stay spelled as in EnumNames, because start() compares the stored text with
// typeName().
constexpr std::array<std::string_view, 2> kTriggers{"Seconds", "Touches"};
constexpr std::array<std::string_view, 4> kGroups{"Sounds", "Images", "Animations", "Effects"};

}  // namespace

ENG_REGISTER(PrankButtonCheckboxGroup) {
    b.field("type", &PrankButtonCheckboxGroup::buttonType)
        .field("title", &PrankButtonCheckboxGroup::title)
        .field("checkerTransform", &PrankButtonCheckboxGroup::checkerTransform)
        .field("enableList", &PrankButtonCheckboxGroup::enableList)
        .field("disableList", &PrankButtonCheckboxGroup::disableList)
        .field("itemsPagesMax", &PrankButtonCheckboxGroup::itemsPagesMax)
        .field("itemsPageIndex", &PrankButtonCheckboxGroup::itemsPageIndex)
        .field("fontSize", &PrankButtonCheckboxGroup::fontSize)
        .field("offsetPercents", &PrankButtonCheckboxGroup::offsetPercents);
}

// Indexes by enum value, so the names must keep the order of Type. The same text goes into the
// settings store, so renaming an entry orphans choices already saved.
std::string_view PrankButtonCheckboxGroup::typeName(Type t) {
    return eng::EnumNames<Type>::names[static_cast<size_t>(t)];
}

bool PrankButtonCheckboxGroup::isGroup() const {
    return buttonType == Type::Sounds || buttonType == Type::Images ||
           buttonType == Type::Animations || buttonType == Type::Effects;
}

void PrankButtonCheckboxGroup::choose() {
    restoreScale();
    if (eng::GameObject* checker = checkerTransform.get()) {
        checker->transform().setParent(&transform());
        // Set after the parent change, because a local position is relative to the parent.
        checker->transform().localPosition = {0, 0, -1};
    }
    // Enabling comes first, so an object present in both lists ends up inactive.
    for (auto& o : enableList)
        if (o && !o->activeSelf()) o->setActive(true);
    for (auto& o : disableList)
        if (o && o->activeSelf()) o->setActive(false);
}

// Clamps the page before publishing it: page 7 of 5 becomes 5, and a maximum of 0 still counts as
// one page. Pages start at 1, so a storedPage_ of 0 makes the next update() write.
void PrankButtonCheckboxGroup::showPages() {
    itemsPageIndex = std::clamp(itemsPageIndex, 1, std::max(1, itemsPagesMax));
    PrankButtonPage::pageIndex = itemsPageIndex;
    PrankButtonPage::pageMax = std::max(1, itemsPagesMax);
    storedPage_ = 0;  // the key is shared by the groups: write this group's page again
}

void PrankButtonCheckboxGroup::apply() {
    if (buttonType == Type::Seconds || buttonType == Type::Touches) {
        eng::Settings::setString(kSecondsOrTouchesKey, typeName(buttonType));
    } else if (buttonType == Type::Items) {
        // A PrankItemAction on this object answers by handing its template to the controller.
        gameObject().sendMessage("Run");
    } else {
        eng::Settings::setString(kItemsTypeKey, typeName(buttonType));
        showPages();
    }
}

void PrankButtonCheckboxGroup::released() {
    choose();
    actionStart();
    apply();
}

void PrankButtonCheckboxGroup::start() {
    PrankButton::start();
    // Read before choose() can move the mark here.
    const bool checked = checkerTransform && checkerTransform->transform().parent() == &transform();
    if (buttonType == Type::Items) {
        if (eng::Transform* parent = transform().parent())
            pageController_ = parent->gameObject().getComponent<PrankAddInputController>();
        if (checked) {
            choose();
            apply();
        }
        return;
    }
    const bool trigger = buttonType == Type::Seconds || buttonType == Type::Touches;
    const std::string stored = trigger ? storedChoice(kSecondsOrTouchesKey, kTriggers)
                                       : storedChoice(kItemsTypeKey, kGroups);
    const bool mine = stored == typeName(buttonType);
    // Has to precede showPages(), which publishes itemsPageIndex.
    if (mine && isGroup()) itemsPageIndex = storedPageIndex(itemsPagesMax);
    // With the mark on Sounds and Images stored, Sounds does nothing and Images takes the mark in
    // the branch below. With an empty stored text, Sounds is chosen and written.
    if (checked && (stored.empty() || mine)) {
        // The authored default, unless the store names another choice that its own button restores.
        choose();
        apply();
    } else if (mine) {
        choose();
        if (isGroup()) showPages();
    }
}

void PrankButtonCheckboxGroup::update() {
    PrankButton::update();
    // Only the group named in the store follows the shared page; otherwise the groups would
    // overwrite each other's value under one key.
    if (!isGroup() || eng::Settings::getString(kItemsTypeKey) != typeName(buttonType)) return;
    itemsPageIndex = std::clamp(PrankButtonPage::pageIndex.get(), 1,
                                std::max(1, PrankButtonPage::pageMax.get()));
    if (itemsPageIndex != storedPage_) {
        eng::Settings::setInt(kItemsPageIndexKey, itemsPageIndex);
        storedPage_ = itemsPageIndex;
    }
}

void PrankButtonCheckboxGroup::lateUpdate() {
    PrankTextTool* tool = PrankTextTool::instance.get();
    if (buttonType != Type::Items || title.empty() || !tool) return;
    // Labels are drawn separately from the objects, so items on other pages have to be skipped
    // here.
    if (PrankAddInputController* pages = pageController_.get();
        pages && pages->pageIndex != PrankButtonPage::pageIndex.get())
        return;
    const glm::vec3 at = transform().position();
    const float height = transform().lossyScale().y;
    const eng::Color c = Prank::instance ? Prank::instance->textColor : eng::Color::black();
    // With a height of 2 and an offset of 0.35 the label sits 0.7 above the button's centre. A
    // tool font size of 40 times 0.475 gives 19; fractions are cut off.
    tool->addLabel(title, {at.x, at.y + height * offsetPercents}, eng::TextAnchor::MiddleCenter,
                   static_cast<int>(static_cast<float>(tool->fontSize) * fontSize), c);
}

}  // namespace QuorvelPrank
