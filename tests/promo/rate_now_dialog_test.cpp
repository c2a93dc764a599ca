// The shipped rate-now dialog: its star buttons drive both the star picker and the dialog's
// answer texts.
#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "engine/gui/canvas.h"
#include "game/shipped_scene.h"
#include "promo/rate_it_now.h"

namespace qv::test {
namespace {

// The clicks go to each star's place on the screen, so the test covers the template's wiring from
// a tap through the event system to the star picker and the dialog, not just the methods behind
// it.
TEST_F(SceneFiles, TheRateNowDialogsStarsLightUpToTheTappedOneAndOfferTheStoreAtFive) {
    eng::Settings::setInt("QVAVerification", 1980);  // an adult, whom the dialog may ask
    make("Event System")->addComponent<eng::EventSystem>();
    eng::GameObject* dialog = engine().instantiateTemplate("templates/promo/rate_it_now.json");
    ASSERT_NE(dialog, nullptr);
    frames(1);
    dialog->getComponent<RateItNow>()->activateRating();
    frames(1);
    const std::string box = "Rate It Now/Panel/Box/";
    auto star = [&](int n) {
        return at(box + "Stars/Rate Now Star " + std::to_string(n))->getComponent<eng::Image>();
    };
    const eng::Color lit{1, 1, 1, 1}, dim{1, 0, 0, 55.f / 255.f};
    struct Case {
        int star;
        bool rateShown;
    };
    // The order 2, 5, 3 goes up and then down. After 5 all stars are lit and the rate button
    // shows, so the tap on 3 has to dim stars 4 and 5 again, bring back the OK button and replace
    // answer 5 with answer 3.
    for (const Case c : {Case{2, false}, Case{5, true}, Case{3, false}}) {
        SCOPED_TRACE(c.star);
        click(onScreen(box + "Stars/Rate Now Star " + std::to_string(c.star)));
        frames(1);
        for (int n = 1; n <= 5; ++n) EXPECT_EQ(star(n)->color, n <= c.star ? lit : dim) << n;
        // The stored number is the star's own, counted from 1.
        EXPECT_EQ(eng::Settings::getInt("qvstars", 0), c.star);
        EXPECT_EQ(at(box + "Rate Now Rate Button")->activeSelf(), c.rateShown);
        EXPECT_EQ(at(box + "Rate Now OK Button")->activeSelf(), !c.rateShown);
        for (int n = 1; n <= 5; ++n)
            EXPECT_EQ(at(box + "Answer " + std::to_string(n))->activeSelf(), n == c.star) << n;
        EXPECT_FALSE(at(box + "Star Hint")->activeSelf());
    }
}

}  // namespace
}  // namespace qv::test
