// The consent dialog: its texts by language and locale, the company name, the accept toggle
// that enables the confirm control, the privacy link and the back key.
#include <gtest/gtest.h>

#include "consent/consent_keys.h"
#include "consent/consent_texts.h"
#include "consent/privacy_policy.h"
#include "consent/qv_gdpr.h"
#include "consent_fixture.h"
#include "engine/core/application.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/device.h"
#include "engine/render/screen.h"
#include "promo/parental_gate.h"
#include "tests/support/parental_gate_keys.h"

namespace qv::test {
namespace {

using L = eng::SystemLanguage;

// The company name is filled in at run time, so a translation that lost its {name} mark would show
// a statement without the company. The yellow markup is checked in order: the closing tag is
// searched for from the opening one onwards.
TEST(ConsentTexts, EveryLanguageNamesTheCompanyAndMarksThePrivacyWordsYellow) {
    for (const eng::TextRow<ConsentText>& t : consentTexts().rows()) {
        SCOPED_TRACE(std::string(eng::textLanguageName(t.language)));
        EXPECT_NE(t[ConsentText::Statement].find("{name}"), std::string_view::npos);
        EXPECT_NE(t[ConsentText::Policy].find("{name}"), std::string_view::npos);
        EXPECT_NE(t[ConsentText::WithdrawQuestion].find("{name}"), std::string_view::npos);
        const std::string_view policy = t[ConsentText::Policy];
        const size_t open = policy.find("<color=#ffff00ff>");
        ASSERT_NE(open, std::string_view::npos);
        const size_t close = policy.find("</color>", open);
        ASSERT_NE(close, std::string_view::npos);
        // The opening tag is 17 characters long, so a closing tag found exactly at open + 17 would
        // enclose nothing. Being greater means at least one character is coloured.
        EXPECT_GT(close, open + 17) << "the privacy words sit inside the markup";
    }
}

// The control that opens the consent settings speaks every language the dialog speaks, in
// words of its own (a copied English row would leave a parent without the way to withdraw).
TEST(ConsentTexts, SettingsControlHasALabelOfItsOwnInEveryLanguageOfTheDialog) {
    for (const eng::TextRow<ConsentText>& t : consentTexts().rows()) {
        // English is the row the others are compared with, so it is left out.
        if (t.language == L::English) continue;
        EXPECT_NE(t[ConsentText::Settings], "Settings") << eng::textLanguageName(t.language);
    }
}

// The three-letter language code can outrank the system language: "hin" gives the Hindi texts with
// English and with German alike, while "deu" with German gives German. A language without a row,
// and an unknown one with an empty code, give null, and the caller has to cope with that.
TEST(ConsentTexts, LocaleAndLanguageChooseTheTexts) {
    struct Case {
        L language;
        const char* iso3;
        const char* accept;  // null: no texts
    };
    for (const Case& c :
         {Case{L::English, "eng", "I ACCEPT"}, Case{L::English, "hin", "मैं स्वीकार करता हूँ"},
          Case{L::German, "hin", "मैं स्वीकार करता हूँ"}, Case{L::German, "deu", "ICH STIMME ZU"},
          Case{L::ChineseSimplified, "zho", "我接受"}, Case{L::Thai, "tha", "ข้าพเจ้ายอมรับ"},
          Case{L::Icelandic, "isl", nullptr}, Case{L::Unknown, "", nullptr}}) {
        const eng::TextRow<ConsentText>* t = consentTexts().find(c.language, c.iso3);
        SCOPED_TRACE(c.iso3);
        if (!c.accept) {
            EXPECT_EQ(t, nullptr);
            continue;
        }
        ASSERT_NE(t, nullptr);
        EXPECT_EQ((*t)[ConsentText::Accept], c.accept);
    }
    // Two marks in one string show that the replacement goes on after the first.
    EXPECT_EQ(withCompanyName("{name}'s and {name}'s", "Quorvel"), "Quorvel's and Quorvel's");
}

// The page and the company name are chosen by separate functions that differ for an identifier
// neither side owns. The last case gets the affiliated page but the publisher's name, so one
// result cannot be derived from the other.
TEST(PrivacyPolicy, PageAndCompanyFollowTheAppIdentifier) {
    const std::string publisher = "https://p.example/privacy",
                      affiliated = "https://a.example/privacy";
    struct Case {
        const char* id;
        const std::string* page;
        const char* company;
    };
    for (const Case& c :
         {Case{"com.quorvel.surpriseeggs", &publisher, "Pub"},
          Case{"ch.quor.toy", &publisher, "Pub"}, Case{"com.lanternix.eggs", &affiliated, "Aff"},
          Case{"org.other.app", &affiliated, "Pub"}}) {
        EXPECT_EQ(privacyPageFor(c.id, publisher, affiliated), *c.page) << c.id;
        EXPECT_EQ(companyNameFor(c.id, "Pub", "Aff"), c.company) << c.id;
    }
}

// The shipped dialog on a device of each kind.
struct DialogCase {
    const char* name;
    L language;
    const char* locale;
    const char* accept;  // the scene's own label for a language without texts
    const char* confirm;
};

// Language and locale are set in the constructor because GoogleTest runs it before SetUp(), and
// the scene's set-up is where the device is created from them.
class ConsentDialog : public ConsentScene, public ::testing::WithParamInterface<DialogCase> {
protected:
    ConsentDialog() {
        language = GetParam().language;
        locale = GetParam().locale;
    }
    eng::Text* text(std::string_view path) { return at(path)->getComponent<eng::Text>(); }
};

// Follows the dialog from opening to the privacy link. The confirm button is hidden at first and
// appears as soon as the toggle is set, with no frame in between. The dialog's OnClick() is the
// privacy link and not the confirm button, and it ends at the parental gate before a page is
// opened.
TEST_P(ConsentDialog, ShowsTheTextsOfTheDeviceAndConfirmsOnlyOnceAccepted) {
    const DialogCase& c = GetParam();
    openConsentDialog();
    EXPECT_EQ(text("GDPR/Consent Panel/Accept/Accept Label")->text, c.accept);
    EXPECT_EQ(text("GDPR/Consent Panel/OK Button/Label")->text, c.confirm);
    const std::string policy = text("GDPR/Consent Panel/Policy")->text;
    EXPECT_NE(policy.find("<color=#ffff00ff>"), std::string::npos);
    // No mark left over means the company name was filled in, also for a language that falls back
    // to the scene's own label.
    EXPECT_EQ(policy.find("{name}"), std::string::npos);
    EXPECT_FALSE(active("GDPR/Consent Panel/OK Button")) << "confirm waits for the accept toggle";
    at("GDPR/Consent Panel/Accept")->getComponent<eng::Toggle>()->setIsOn(true);
    EXPECT_TRUE(active("GDPR/Consent Panel/OK Button"));
    EXPECT_TRUE(active("GDPR/Consent Panel/Accept/Accepted Label"));
    engine().find("GDPR")->getComponent<QVGDPR>()->OnClick();
    frames(2);
    // The privacy page is a link out of the app: a grown-up lets it through.
    auto* gate = engine().findComponent<QVParentalGate>();
    // An assertion and not an expectation, because the gate is dereferenced to pass it.
    ASSERT_TRUE(gate && gate->showing());
    // Checked while the gate is still up: the link must not have gone out before a grown-up has
    // answered.
    EXPECT_TRUE(eng::Device::openedURLs().empty());
    eng::test::passGate(engine(), *gate);
    ASSERT_FALSE(eng::Device::openedURLs().empty());
    EXPECT_EQ(eng::Device::openedURLs().back(), kPublisherPrivacyPage)
        << "the shipped app is the publisher's";
}

// The third device reports English as its language and is recognised as Hindi by its locale alone.
// Icelandic has no texts, so its labels are those of the scene.
INSTANTIATE_TEST_SUITE_P(
    Devices, ConsentDialog,
    ::testing::Values(DialogCase{"English", L::English, "en_US", "I ACCEPT", "OK"},
                      DialogCase{"German", L::German, "de_DE", "ICH STIMME ZU", "OK"},
                      DialogCase{"HindiLocaleOnEnglish", L::English, "hi_IN", "मैं स्वीकार करता हूँ",
                                 "ठीक"},
                      DialogCase{"Icelandic", L::Icelandic, "is_IS", "I ACCEPT", "OK"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two back presses with different results: the first closes the dialog and shows the gate again,
// the second quits. Releasing the key between them matters, since otherwise a single press could
// be taken for both steps.
TEST_F(ConsentScene, BackFromTheDialogReturnsToTheGateWithThePendingYear) {
    launch();
    cell(1990)->OnClick();
    playButton()->OnClick();
    frames(2);
    ASSERT_TRUE(active("GDPR"));
    eng::scriptedInput()->keyDown(eng::KeyCode::Escape);
    frames(1);
    eng::scriptedInput()->keyUp(eng::KeyCode::Escape);
    frames(2);
    EXPECT_FALSE(active("GDPR"));
    EXPECT_TRUE(active(kPanel));
    EXPECT_FALSE(eng::Application::quitRequested())
        << "the back press that closed the dialog does not quit";
    // The chosen year is kept as a selection so the gate can offer it again, while the key of a
    // confirmed age stays unset. Leaving the dialog must not count as an answer.
    EXPECT_EQ(eng::Settings::getInt(consentKeys::kAgeSelection), 1990);
    EXPECT_FALSE(eng::Settings::hasKey(consentKeys::kAgeVerification));
    // Back on the gate itself quits the app.
    eng::scriptedInput()->keyDown(eng::KeyCode::Escape);
    frames(1);
    eng::scriptedInput()->keyUp(eng::KeyCode::Escape);
    frames(2);
    EXPECT_TRUE(eng::Application::quitRequested());
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// Each setLanguage(0) call moves one step on through the list, with Hindi as an extra step after
// the last language. Just the accept label is wired up, since its text is enough to tell the
// languages apart.
TEST_F(ConsentScene, TranslationAidWalksEveryLanguageThenHindiThenStartsOver) {
    eng::GameObject* o = make("Dialog");
    o->setActive(false);
    auto* dialog = o->addComponent<QVGDPR>();
    dialog->AcceptButton = make("Accept")->addComponent<eng::Text>();
    o->setActive(true);
    frames(1);
    std::vector<std::string> seen;
    // The bound is inclusive to make room for the Hindi step: with n languages the loop makes n +
    // 1 calls, and the last text seen is the Hindi one.
    for (size_t i = 0; i <= consentLanguages().size(); ++i) {
        dialog->setLanguage(0);
        seen.push_back(dialog->AcceptButton->text);
    }
    EXPECT_EQ(seen.front(), "I ACCEPT");
    EXPECT_EQ(seen[1], "ICH STIMME ZU");
    EXPECT_EQ(seen.back(), "मैं स्वीकार करता हूँ");
    // The message belongs to the step that wraps round. It must be absent after the Hindi step and
    // present after the one call that follows.
    EXPECT_FALSE(eng::log::contains("Language rotation done"));
    dialog->setLanguage(0);
    EXPECT_EQ(dialog->AcceptButton->text, "I ACCEPT");
    EXPECT_TRUE(eng::log::contains("Language rotation done"));
}

}  // namespace
}  // namespace qv::test
