// The small buttons that move between the game's scenes: a named-scene button, the album button
// (both canvas buttons, clicked where the screen shows them) and the drawn back-to-menu button.
#include <gtest/gtest.h>

#include "engine/gui/canvas.h"
#include "engine/render/screen.h"
#include "game/album.h"
#include "game/icon_back_to_menu.h"
#include "game/load_album.h"
#include "game/load_scene.h"
#include "support/scripted_mouse.h"
#include "toy_fixture.h"

namespace qv::test {
namespace {

class NavigationButtons : public ToyTest {
protected:
    void SetUp() override {
        ToyTest::SetUp();
        makeCanvas();
    }
    // A canvas that takes input, in the loaded scene.
    void makeCanvas() {
        canvas_ = make("Canvas");
        canvas_->addComponent<eng::Canvas>();
        canvas_->addComponent<eng::GraphicRaycaster>();
        make("EventSystem")->addComponent<eng::EventSystem>();
    }
    // A 200-pixel canvas button at the centre of the screen.
    eng::GameObject* makeButton(const std::string& name) {
        auto* button = make(name, canvas_);
        button->addComponent<eng::RectTransform>()->sizeDelta = {200, 200};
        button->addComponent<eng::Image>();
        button->addComponent<eng::Button>();
        return button;
    }
    void click(glm::vec2 at) {
        eng::test::mouseClick(engine(), at);
        frames(30);  // the scene load to its end
    }
    glm::vec2 centre() const {
        return {static_cast<float>(eng::Screen::width()) / 2,
                static_cast<float>(eng::Screen::height()) / 2};
    }
    eng::GameObject* canvas_ = nullptr;
};

TEST_F(NavigationButtons, NamedSceneButtonLoadsItsSceneAndAnUnknownNameStaysPut) {
    struct Case {
        const char* name;
        const char* scene;  // after the click
    };
    for (const Case& c : {Case{"Horse 31 - 36", "Horse 31 - 36"}, Case{"No Such Scene", "test"}}) {
        SCOPED_TRACE(c.name);
        engine().scenes().loadSceneNow("test");
        makeCanvas();
        auto* button = makeButton("To Scene")->addComponent<LoadScene>();
        button->SceneName = c.name;
        frames(1);
        click(centre());
        EXPECT_EQ(sceneName(), c.scene);
    }
    EXPECT_TRUE(eng::log::contains("no scene named 'No Such Scene'"));
}

TEST_F(NavigationButtons, AlbumButtonOpensTheAlbumOverview) {
    makeButton("Album Button")->addComponent<LoadAlbum>();
    frames(1);
    click(centre() + glm::vec2(300, 0));
    EXPECT_EQ(sceneName(), "test") << "a click beside the button";
    click(centre());
    EXPECT_EQ(sceneName(), album::kOverviewScene);
}

// The back-to-menu button sits near the top right, scaled to the screen width by its placement
// factors; pressing it loads the scene of its build index.
TEST_F(NavigationButtons, BackToMenuButtonIsPlacedByTheScreenWidthAndLoadsItsBuildIndex) {
    for (int width : {1080, 720}) {
        SCOPED_TRACE(width);
        eng::Screen::state().width = width;
        eng::Screen::state().height = width * 16 / 9;
        engine().scenes().loadSceneNow("test");
        auto* icon = make("Back")->addComponent<IconBackToMenu>();
        icon->HomeLevelNumber = 1;  // "home"
        frames(1);
        const float ratio = static_cast<float>(width) / 1920;
        EXPECT_FLOAT_EQ(icon->GUIsF.x, ratio);
        // x = width / 2 - 10 + 850 * ratio, y = 210 * ratio from the top, 122 * ratio wide.
        const glm::vec2 middle{static_cast<float>(width / 2 - 10) + (850 + 61) * ratio,
                               (210 + 61) * ratio};
        const auto height = static_cast<float>(eng::Screen::height());
        click({middle.x - 80 * ratio, height - middle.y});
        EXPECT_EQ(sceneName(), "test") << "a press beside the button";
        click({middle.x, height - middle.y});
        EXPECT_EQ(sceneName(), "home");
    }
}

}  // namespace
}  // namespace qv::test
