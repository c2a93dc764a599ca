// The menus' captions in every language they have: each row fills every key, and on a small
// phone and a tablet each caption of the shipped quit menu, resume screen and social networks
// screen fits its box and overlaps no other (rectangles from the GUI labels).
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

TEST(MenuTextsTable, EveryLanguageFillsEveryCaptionAndChineseAndHindiAreFound) {
    for (const MenuTexts& t : menuLanguages()) {
        SCOPED_TRACE(std::string(eng::systemLanguageName(t.language)));
        for (std::string_view text : {t.leaveTitle, t.quit, t.moreApps, t.cancel, t.tapToPlayOn})
            EXPECT_FALSE(text.empty());
    }
    EXPECT_EQ(menuTextsFor(L::German, "deu").quit, "BEENDEN");
    EXPECT_EQ(menuTextsFor(L::ChineseTraditional, "zho").quit, "退出");
    EXPECT_EQ(menuTextsFor(L::English, "hin").quit, "बाहर जाएँ");
    EXPECT_EQ(menuTextsFor(L::Icelandic, "isl").quit, "QUIT") << "English where there is no row";
}

struct Screen {
    const char* name;
    int width, height;
    float dpi;
};

class MenuTextFit : public eng::test::EngineTest, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {}
    // A new engine for the language with the shipped menus, everything closed.
    void start(const MenuTexts& row) {
        EngineTest::SetUp();
        eng::RuntimeOptions options;
        options.platform.profile.systemLanguage = row.language;
        if (row.language == L::Unknown) options.platform.profile.locale = "hi_IN";
        options.platform.profile.screenWidth = GetParam().width;
        options.platform.profile.screenHeight = GetParam().height;
        options.platform.profile.screenDpi = GetParam().dpi;
        eng::installRuntime(engine(), options);
        eng::GuiLabels::setRecording(true);
        std::ifstream in(engine().contentPath("scenes/build_list.json"));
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
    for (const MenuTexts& row : menuLanguages()) {
        const std::string language(
            row.language == L::Unknown ? "Hindi" : eng::systemLanguageName(row.language));
        SCOPED_TRACE(language);
        start(row);
        if (HasFatalFailure()) return;
        auto* menu = engine().findComponent<quitMenu>();
        auto* social = engine().findComponent<socialNetworks>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(social, nullptr);
        menu->quitActive = true;
        frames(2);
        eng::test::expectTextsFit(eng::test::captionsDrawnBy<quitMenu>(),
                                  {row.leaveTitle, row.quit, row.moreApps, row.cancel});
        menu->quitActive = false;
        menu->resumeActive = true;
        menu->doNotShowResume = false;
        frames(2);
        eng::test::expectTextsFit(eng::test::captionsDrawnBy<quitMenu>(), {row.tapToPlayOn});
        menu->resumeActive = false;
        social->socialActive = true;
        frames(2);
        eng::test::expectTextsFit(eng::test::captionsDrawnBy<socialNetworks>(),
                                  {row.moreApps, row.cancel});
        TearDown();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuTextFit,
                         ::testing::Values(Screen{"SmallPhone", 480, 800, 240},
                                           Screen{"Tablet", 2048, 1536, 264}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
