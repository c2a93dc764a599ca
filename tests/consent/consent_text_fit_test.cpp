// The shipped consent dialog in every language of its texts, on a small phone and a tablet:
// every text lies inside its box and no two overlap, before and after the accept toggle.
#include <gtest/gtest.h>

#include "consent/consent_texts.h"
#include "consent_fixture.h"
#include "engine/gui/canvas.h"
#include "engine/gui/toggle.h"
#include "tests/support/canvas_text_fit.h"

namespace qv::test {
namespace {

using L = eng::SystemLanguage;

struct Screen {
    const char* name;
    int width, height;
    float dpi;
};

class ConsentTextFit : public ConsentScene, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override {}
    // A new engine for the row's language on the screen, the dialog open for a player of 30.
    void openFor(const eng::TextRow<ConsentText>& row) {
        language = row.language == eng::kHindi ? L::English : row.language;
        locale = row.language == eng::kHindi ? "hi_IN" : eng::defaultLocaleFor(row.language);
        screenWidth = GetParam().width;
        screenHeight = GetParam().height;
        screenDpi = GetParam().dpi;
        ConsentScene::SetUp();
        if (HasFatalFailure()) return;
        eng::Settings::deleteAll();
        openConsentDialog();
    }
};

TEST_P(ConsentTextFit, EveryTextFitsItsBoxWithoutOverlapInEveryLanguage) {
    for (const eng::TextRow<ConsentText>& row : consentTexts().rows()) {
        SCOPED_TRACE(std::string(eng::textLanguageName(row.language)));
        openFor(row);
        if (HasFatalFailure()) return;
        const eng::GameObject& dialog = *at("GDPR");
        EXPECT_EQ(at("GDPR/Consent Panel/Accept/Accept Label")->getComponent<eng::Text>()->text,
                  row[ConsentText::Accept]);
        eng::test::expectCanvasTextsFit(dialog);
        at("GDPR/Consent Panel/Accept")->getComponent<eng::Toggle>()->setIsOn(true);
        frames(1);
        eng::test::expectCanvasTextsFit(dialog);
        TearDown();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ConsentTextFit,
                         ::testing::Values(Screen{"SmallPhone", 480, 800, 240},
                                           Screen{"Tablet", 2048, 1536, 264}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
