// The menus' captions in every language they have: on a small phone and a tablet each caption of
// the shipped quit menu, resume screen and social networks screen fits its box and overlaps no
// other (rectangles from the GUI labels).
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/scene_file.h"
#include "engine/gui/gui_labels.h"
#include "engine/render/camera.h"
#include "engine/runtime.h"
#include "promo/menu_texts.h"
#include "promo/quit_menu.h"
#include "promo/social_networks.h"
#include "support/engine_fixture.h"
#include "tests/support/text_fit.h"

namespace qv::test {
namespace {

using L = eng::SystemLanguage;

// Icelandic has no row of its own, so orFirst gives the table's first row. The second check
// therefore also relies on English staying first.
TEST(MenuTextsTable, EnglishStandsInForALanguageWithoutARow) {
    EXPECT_EQ(menuTexts().orFirst(L::German, "deu")[MenuText::Quit], "BEENDEN");
    EXPECT_EQ(menuTexts().orFirst(L::Icelandic, "isl")[MenuText::Quit], "QUIT");
}

// Sizes are in pixels and dpi in dots per inch: 480 pixels at 240 dpi make a screen 2 inches wide.
struct Screen {
    const char* name;
    int width, height;
    float dpi;
};

class MenuTextFit : public eng::test::EngineTest, public ::testing::WithParamInterface<Screen> {
protected:
    // Left empty because the language must be in the options before the runtime is installed;
    // start() calls the base SetUp itself, once for each row.
    void SetUp() override {}
    // A new engine for the language with the shipped menus, everything closed.
    void start(const eng::TextRow<MenuText>& row) {
        EngineTest::SetUp();
        eng::RuntimeOptions options;
        options.platform.profile.systemLanguage = row.language;
        if (row.language == eng::kHindi) options.platform.profile.locale = "hi_IN";
        options.platform.profile.screenWidth = GetParam().width;
        options.platform.profile.screenHeight = GetParam().height;
        options.platform.profile.screenDpi = GetParam().dpi;
        eng::installRuntime(engine(), options);
        // Recording has to be on before the frames are drawn, since the fit checks work from the
        // recorded labels.
        eng::GuiLabels::setRecording(true);
        std::ifstream in(engine().contentPath("scenes/build_list.json"));
        // With exceptions off, a missing or malformed file gives a discarded value, which the next
        // line turns into a test failure.
        auto list = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(list.is_discarded());
        engine().scenes().setBuildList(list["scenes"].get<std::vector<std::string>>());
        ASSERT_TRUE(engine().scenes().loadSceneNow("home"));
        std::vector<eng::GameObject*> created;
        ASSERT_NE(
            eng::loadTemplateFile(engine(), engine().contentPath("templates/promo/quit_menu.json"),
                                  nullptr, created),
            nullptr);
        for (eng::GameObject* o : created) o->setActive(true);
        frames(2);
    }
};

TEST_P(MenuTextFit, EveryCaptionFitsItsBoxWithoutOverlapInEveryLanguage) {
    for (const eng::TextRow<MenuText>& row : menuTexts().rows()) {
        SCOPED_TRACE(std::string(eng::textLanguageName(row.language)));
        start(row);
        // A fatal assertion inside start() only returns from start(), so the test has to stop here
        // itself.
        if (HasFatalFailure()) return;
        auto* menu = engine().findComponent<quitMenu>();
        auto* social = engine().findComponent<socialNetworks>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(social, nullptr);
        menu->quitActive = true;
        frames(2);
        eng::test::expectTextsFit(eng::test::captionsDrawnBy<quitMenu>(),
                                  {row[MenuText::LeaveTitle], row[MenuText::Quit],
                                   row[MenuText::MoreApps], row[MenuText::Cancel]});
        // The quit menu and the resume screen are drawn by the same component, so the first is
        // closed before the second opens; otherwise the captions of both would be collected
        // together.
        menu->quitActive = false;
        menu->resumeActive = true;
        menu->doNotShowResume = false;
        frames(2);
        eng::test::expectTextsFit(eng::test::captionsDrawnBy<quitMenu>(),
                                  {row[MenuText::TapToPlayOn]});
        menu->resumeActive = false;
        social->socialActive = true;
        frames(2);
        eng::test::expectTextsFit(eng::test::captionsDrawnBy<socialNetworks>(),
                                  {row[MenuText::MoreApps], row[MenuText::Cancel]});
        // Ends this row's engine so that the next start() sets up a new one in another language.
        TearDown();
    }
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Screens, MenuTextFit,
                         ::testing::Values(Screen{"SmallPhone", 480, 800, 240},
                                           Screen{"Tablet", 2048, 1536, 264}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
