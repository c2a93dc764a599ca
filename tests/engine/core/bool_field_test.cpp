/*
 * Checks reading and setting a bool by its registered name on a game object that carries two
 * components with the same fields. The one test tries a bool field, a text field and a name that
 * neither component registers.
 */
#include "engine/core/bool_field.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/component.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

class SwitchHolder : public Component {
    ENG_COMPONENT(SwitchHolder, Component)
public:
    bool lightsOn = false;
    std::string title = "x";
};
ENG_REGISTER(SwitchHolder) {
    b.field("lightsOn", &SwitchHolder::lightsOn).field("title", &SwitchHolder::title);
}

using BoolFieldTest = EngineTest;

TEST_F(BoolFieldTest, ReadsAndSetsABoolFieldByNameAndRefusesOthers) {
    GameObject* o = make("Holder");
    auto* first = o->addComponent<SwitchHolder>();
    // With two holders on one object, a setter that stopped at the first match would leave this
    // one false and fail the check below.
    auto* second = o->addComponent<SwitchHolder>();
    EXPECT_EQ(boolField(*o, "lightsOn"), false);

    EXPECT_TRUE(setBoolField(*o, "lightsOn", true));
    EXPECT_TRUE(first->lightsOn && second->lightsOn) << "every component with the field is set";
    EXPECT_EQ(boolField(*o, "lightsOn"), true);

    EXPECT_FALSE(setBoolField(*o, "title", true)) << "a text field is not a switch";
    EXPECT_EQ(first->title, "x");
    EXPECT_EQ(boolField(*o, "title"), std::nullopt);
    EXPECT_FALSE(setBoolField(*o, "missing", true));
    EXPECT_EQ(boolField(*o, "missing"), std::nullopt);
}

}  // namespace
}  // namespace eng::test
