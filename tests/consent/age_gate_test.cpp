// The age gate of the shipped start-up scene: its list of years, the pending choice, the keys
// a confirmation stores, what the next launch does with stored keys, and the age log.
#include <gtest/gtest.h>

#include "consent/age_log.h"
#include "consent/consent_keys.h"
#include "consent_fixture.h"
#include "engine/input/scripted_input.h"
#include "support/param_names.h"

namespace qv::test {
namespace {

namespace keys = consentKeys;

// The list on a calendar: the current year down to 1901, with the bar where it opens.
struct ListCase {
    int calendarYear;
    // Both ends count, so this is calendarYear - 1901 + 1: 126 for 2026, and 0 for 1900.
    int cells;
    // The raw start value, 100 divided by the number of cells, which can exceed 1; nullopt when
    // the list is empty.
    std::optional<float> scroll;
};

class AgeList : public ConsentScene, public ::testing::WithParamInterface<ListCase> {
protected:
    // The year is set in the constructor because gtest runs it before SetUp(), and configure()
    // takes the engine's start date from it.
    AgeList() { calendarYear = GetParam().calendarYear; }
};

TEST_P(AgeList, RunsFromTheCurrentYearDownTo1901) {
    const ListCase& c = GetParam();
    launch();
    ASSERT_TRUE(active(kPanel)) << "a fresh start shows the gate at once";
    AgeModule* module = AgeModule::Instance();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->currentYear, c.calendarYear);
    ASSERT_EQ(static_cast<int>(module->cells.size()), c.cells);
    // Compares the value before it is limited to the bar's range; the bar itself is checked
    // further down.
    EXPECT_EQ(AgeModule::startScrollValue(c.calendarYear), c.scroll);
    // With the calendar on 1900 there is no year to list, so no current cell exists. Returning
    // here also keeps the code below from dereferencing an empty scroll.
    if (c.cells == 0) {
        EXPECT_FALSE(module->cellYear);
        return;
    }
    // Cells run from newest to oldest, one year per index: on the 2026 calendar index 0 is 2026
    // and index 125 is 1901. Object names matter too, since the fixture's cell() finds a year by
    // "YEAR " and its number.
    for (int i = 0; i < c.cells; ++i) {
        CellYear* cell = module->cells[static_cast<size_t>(i)].get();
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->year, c.calendarYear - i);
        EXPECT_EQ(cell->gameObject().name(), "YEAR " + std::to_string(c.calendarYear - i));
        ASSERT_TRUE(cell->text);
        EXPECT_EQ(cell->text->text, std::to_string(c.calendarYear - i));
        EXPECT_TRUE(cell->gameObject().activeSelf());
    }
    EXPECT_EQ(module->cellYear->year, 1901);
    ASSERT_TRUE(module->scrollbar);
    // The bar stops at 1. A list of 126 opens at about 0.794, while the single cell of 1901 gives
    // 100 and the bar shows 1.
    EXPECT_NEAR(module->scrollbar->value, std::min(1.f, *c.scroll), 1e-4f);
    EXPECT_FALSE(active(kPlay)) << "the confirm control waits for a year";
}

INSTANTIATE_TEST_SUITE_P(
    Calendar, AgeList,
    ::testing::Values(ListCase{2025, 125, 0.8f}, ListCase{2026, 126, 100.f / 126},
                      ListCase{1901, 1, 100.f}, ListCase{1900, 0, std::nullopt}),
    [](const auto& info) { return "Calendar" + std::to_string(info.param.calendarYear); });

// Taps three years in turn and checks that the last one wins: its year is the pending choice, its
// cell alone is highlighted, and the earlier cells get their normal colours back.
TEST_F(ConsentScene, TappedYearsKeepOneHighlightedCellAndTheirAlpha) {
    launch();
    for (int year : {2000, 1999}) ASSERT_NE(cell(year), nullptr);
    // Unusual alphas on 1999 before it is tapped show that both highlighting and restoring change
    // the red, green and blue parts and leave alpha alone.
    cell(1999)->image->color.a = 0.5f;
    cell(1999)->text->color.a = 0.75f;
    for (int year : {2000, 1999, 2001}) cell(year)->OnClick();
    EXPECT_EQ(eng::Settings::getInt(keys::kAgeSelection), 2001);
    EXPECT_TRUE(active(kPlay));
    int blue = 0;
    for (const auto& ref : AgeModule::Instance()->cells) {
        const CellYear* c = ref.get();
        const bool chosen = c->year == 2001;
        // Counts exact matches with opaque blue. The chosen cell has a blue background and white
        // text, the others a white background and black text, so the red part alone tells the two
        // states apart below.
        blue += c->image->color == eng::Color{0, 0, 1, 1};
        EXPECT_EQ(c->image->color.r, chosen ? 0.f : 1.f) << c->year;
        EXPECT_EQ(c->text->color.r, chosen ? 1.f : 0.f) << c->year;
    }
    EXPECT_EQ(blue, 1);
    // 1999 was highlighted by the second tap and released by the third, so it has been through
    // both changes and must still have the alphas set above.
    EXPECT_EQ(cell(1999)->image->color, (eng::Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(cell(1999)->text->color, (eng::Color{0, 0, 0, 0.75f}));
}

// A pending year confirmed, and the consent dialog's confirmation after it where it opens.
struct BirthYear {
    const char* name;
    int year;
    // Read for accepted years alone; the test returns before this for the others.
    bool consentDialog;  // 16 or more
    bool accepted;       // a year of the list
};

class BirthYears : public ConsentScene, public ::testing::WithParamInterface<BirthYear> {};

// Follows one pending year through the confirm button. A year outside the list stores nothing, an
// age under 16 stores both keys at once, and an age of 16 or more stores them after the consent
// dialog is confirmed.
TEST_P(BirthYears, ConfirmStoresTheKeysOfTheAge) {
    const BirthYear& b = GetParam();
    launch();
    // The choice is written straight to the settings, since years such as 1900 or 2027 have no
    // cell to tap. The button waits for a tapped year, so it is switched on by hand below.
    eng::Settings::setInt(keys::kAgeSelection, b.year);
    PlayButton* play = playButton();
    ASSERT_NE(play, nullptr);
    play->gameObject().setActive(true);
    play->OnClick();
    frames(2);
    GlobalVariables* global = GlobalVariables::find();
    ASSERT_NE(global, nullptr);
    if (!b.accepted) {
        // Neither control stores a year that is not in the list, and the gate stays.
        play->OnClickAfterGDPR();
        frames(2);
        EXPECT_FALSE(eng::Settings::hasKey(keys::kAgeVerification));
        EXPECT_FALSE(eng::Settings::hasKey(keys::kGDPRset));
        EXPECT_TRUE(active(kPanel));
        EXPECT_FALSE(active("GDPR"));
        // Zero means that no year has been taken over for this session.
        EXPECT_EQ(global->ageVerifYear, 0);
        return;
    }
    // Under 16 no consent is asked: the consent key becomes 2, the year is stored along with it,
    // and the game loads without the dialog.
    if (!b.consentDialog) {
        EXPECT_EQ(eng::Settings::getInt(keys::kGDPRset), 2);
        EXPECT_EQ(eng::Settings::getInt(keys::kAgeVerification), b.year);
        EXPECT_EQ(global->ageVerifYear, b.year);
        EXPECT_FALSE(active("GDPR"));
        ASSERT_TRUE(runUntil([this] { return sceneName() == "home"; }));
        return;
    }
    EXPECT_TRUE(active("GDPR"));
    EXPECT_FALSE(active(kPanel));
    EXPECT_FALSE(eng::Settings::hasKey(keys::kAgeVerification))
        << "only a pending choice until consent";
    EXPECT_FALSE(eng::Settings::hasKey(keys::kGDPRset));
    // The dialog's own confirmation is what turns the pending year into a stored one and sets the
    // consent key to 1.
    play->OnClickAfterGDPR();
    EXPECT_EQ(eng::Settings::getInt(keys::kGDPRset), 1);
    EXPECT_EQ(eng::Settings::getInt(keys::kAgeVerification), b.year);
    EXPECT_EQ(global->ageVerifYear, b.year);
    EXPECT_FALSE(active("GDPR"));
}

// The age is the calendar year minus the birth year, so 2011 counts as 15 and skips the dialog,
// while 2010 counts as 16 and opens it. 1901 and 2026 are the ends of the list; 1900 and 2027 lie
// just outside.
INSTANTIATE_TEST_SUITE_P(Table, BirthYears,
                         ::testing::Values(BirthYear{"Current", kYear, false, true},
                                           BirthYear{"Fifteen", kYear - 15, false, true},
                                           BirthYear{"Sixteen", kYear - 16, true, true},
                                           BirthYear{"First", 1901, true, true},
                                           BirthYear{"Before", 1900, true, false},
                                           BirthYear{"None", 0, true, false},
                                           BirthYear{"Future", kYear + 1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a launch does with the keys it finds.
struct Stored {
    const char* name;
    // An empty value leaves its key unwritten, which is a different case from a stored 0.
    std::optional<int> year, gdpr;
    bool gate;         // the gate shows at once
    bool keysDeleted;  // an age without consent is asked again
};

class StoredKeys : public ConsentScene, public ::testing::WithParamInterface<Stored> {};

// The keys are written before launch() because the scene decides at its start whether to show the
// gate.
TEST_P(StoredKeys, DecideWhetherTheGateShows) {
    const Stored& s = GetParam();
    if (s.year) eng::Settings::setInt(keys::kAgeVerification, *s.year);
    if (s.gdpr) eng::Settings::setInt(keys::kGDPRset, *s.gdpr);
    // A leftover pending choice is present in every row, so the rows that delete keys can show
    // that it goes together with the other two.
    eng::Settings::setInt(keys::kAgeSelection, 1990);
    launch();
    EXPECT_EQ(active(kGate), s.gate);
    EXPECT_FALSE(active("GDPR"));
    if (s.keysDeleted) {
        for (std::string_view k : {keys::kAgeVerification, keys::kGDPRset, keys::kAgeSelection})
            EXPECT_FALSE(eng::Settings::hasKey(k)) << k;
    }
    if (s.gate) return;
    // A returning player leaves the picture with the back key and reaches the game with the
    // stored year.
    ASSERT_TRUE(runUntil([] {
        // Waits for both the picture's object and the globals, so that the key presses below do
        // not come before the scene is ready for them.
        const eng::GameObject* d = eng::find("PreAd");
        return d && GlobalVariables::find();
    }));
    // Each try holds the key for one frame, then gives the game some time to appear. A press that
    // had no effect is repeated, up to 20 times.
    for (int tries = 0; tries < 20 && sceneName() != "home"; ++tries) {
        eng::scriptedInput()->keyDown(eng::KeyCode::Escape);
        frames(1);
        eng::scriptedInput()->keyUp(eng::KeyCode::Escape);
        runUntil([this] { return sceneName() == "home"; }, 30);
    }
    ASSERT_EQ(sceneName(), "home");
    EXPECT_EQ(GlobalVariables::find()->ageVerifYear, *s.year);
}

// A consent value of 0 is treated like a missing key: the year alone is not enough, and the gate
// asks again. Values 1 and 2 both let the player through with the stored year.
INSTANTIATE_TEST_SUITE_P(Table, StoredKeys,
                         ::testing::Values(Stored{"Fresh", {}, {}, true, false},
                                           Stored{"AgeWithoutConsent", 1990, 0, true, true},
                                           Stored{"AgeWithoutConsentKey", 1990, {}, true, true},
                                           Stored{"Adult", 1990, 1, false, false},
                                           Stored{"Child", 2016, 2, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Splitting at "&" leaves an empty piece, which is skipped, as is the piece without a name. Both
// own_apps entries go, wherever they stand. "b=c=d" is cut at its first "=", giving the name b and
// the value "c=d".
TEST(AgeLogForm, SendsTheYearFirstAndTheQueryWithoutOwnApps) {
    const eng::WebForm form = QVAgeLog::form(1990, "a=1&&own_apps=x,y&=nameless&b=c=d&own_apps=z");
    const std::vector<std::pair<std::string, std::string>> expected{
        {"y", "1990"}, {"a", "1"}, {"b", "c=d"}};
    EXPECT_EQ(form.fields, expected);
}

TEST_F(ConsentScene, ConfirmingTwiceLogsTheAgeOnceAndLoadsTheGameOnce) {
    launch();
    int loads = 0;
    // Registered before the clicks so that no load of the game is missed.
    engine().scenes().onSceneLoaded([&](eng::Scene& s) { loads += s.name() == "home"; });
    ASSERT_NE(cell(2016), nullptr);
    cell(2016)->OnClick();
    // Two clicks with no frame between them, as a quick double tap would give.
    playButton()->OnClick();
    playButton()->OnClick();
    ASSERT_TRUE(
        runUntil([this] { return sceneName() == "home" && !eng::find(QVAgeLog::kObjectName); }));
    // Extra frames give a second load or a second request time to appear before the counts are
    // checked.
    frames(30);
    EXPECT_EQ(loads, 1);
    const auto logs = requestsTo("/android/ad/pread/age_gate.pl");
    ASSERT_EQ(logs.size(), 1u);
    ASSERT_FALSE(logs[0].form.empty());
    EXPECT_EQ(logs[0].form[0], (std::pair<std::string, std::string>{"y", "2016"}));
    for (const auto& [name, value] : logs[0].form) EXPECT_NE(name, "own_apps");
    EXPECT_GT(logs[0].form.size(), 5u) << "the app query goes with the year";
}

// The age log answered badly: the game still starts and the log ends.
class AgeLogFaults : public ConsentScene, public ::testing::WithParamInterface<const char*> {};

// The log's request runs beside the game's start, so home is awaited first and the end of the log
// object separately, with a limit of its own.
TEST_P(AgeLogFaults, NeverHoldTheGameBack) {
    // The fault is set before the launch, so it is in place when the confirmation sends the log.
    // The year 2014 means an age of 12, which goes home without the dialog.
    serverConfig(GetParam());
    launch();
    ASSERT_NE(cell(2014), nullptr);
    cell(2014)->OnClick();
    playButton()->OnClick();
    ASSERT_TRUE(runUntil([this] { return sceneName() == "home"; }));
    ASSERT_TRUE(runUntil([] { return !eng::find(QVAgeLog::kObjectName); }, 4000))
        << "the age log ends within its limits";
    EXPECT_EQ(eng::Settings::getInt(keys::kGDPRset), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Server, AgeLogFaults,
    ::testing::Values(R"({"replies": {"/android/ad/pread/age_gate.pl": {"delayMs": 8000}}})",
                      R"({"replies": {"/android/ad/pread/age_gate.pl": {"status": 500}}})",
                      R"({"replies": {"/android/ad/pread/age_gate.pl": {"fault": "oneChar"}}})",
                      R"({"hosts": {"android": {"fault": "tls"}}})"),
    ([](const auto& info) {
        // These names are matched to the values above by position, so a new row needs a name at
        // the same place. The parameters are JSON and cannot serve as test names. The parentheses
        // around the lambda keep the commas in this list from splitting the macro's arguments.
        const char* names[] = {"SlowReply", "Status500", "OneCharReply", "TlsFault"};
        return std::string(names[info.index]);
    }));

}  // namespace
}  // namespace qv::test
