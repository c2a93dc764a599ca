// The parental gate as a child and as a grown-up meet it: holding and random tapping never pass,
// the asked digits do, three wrong answers close it as no, each showing asks anew, and the
// question is in the device's language without ever showing the digits it waits for.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/gui/gui_labels.h"
#include "engine/input/scripted_input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/runtime.h"
#include "promo/gate_question.h"
#include "promo/parental_gate.h"
#include "support/engine_fixture.h"
#include "tests/support/parental_gate_keys.h"

namespace qv::test {
namespace {

using L = eng::SystemLanguage;

class GateTest : public eng::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::RuntimeOptions options;
        options.platform.profile.systemLanguage = language;
        options.platform.profile.screenWidth = 480;
        options.platform.profile.screenHeight = 800;
        options.platform.profile.screenDpi = 240;
        eng::installRuntime(engine(), options);
        eng::GuiLabels::setRecording(true);
        make("Main Camera")->addComponent<eng::Camera>();
        gate = make("Parental Gate")->addComponent<QVParentalGate>();
        frames(1);
    }
    std::string drawnText() const {
        std::string all;
        for (const eng::GuiControlLabel& c : eng::GuiLabels::lastFrame()) all += c.label + "|";
        return all;
    }
    L language = L::English;
    QVParentalGate* gate = nullptr;
};

TEST_F(GateTest, HoldingAndTappingAtRandomAsAChildDoesNeverPass) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto answer = gate->ask();
        frames(2);
        ASSERT_TRUE(gate->showing());
        // A 5 s hold in the middle of the panel, on a key.
        const glm::vec2 key = gate->keyRect(5).center();
        const float h = static_cast<float>(eng::Screen::height());
        eng::scriptedInput()->mouseDown({key.x, h - key.y});
        seconds(5);
        eng::scriptedInput()->mouseUp({key.x, h - key.y});
        frames(1);
        // Then 10 s of taps anywhere, four a second.
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> x(0, 480), y(0, 800);
        for (int tap = 0; tap < 40 && gate->showing(); ++tap) {
            eng::test::mouseClick(engine(), {x(random), y(random)});
            seconds(0.22);
        }
        EXPECT_FALSE(answer->passed);
        if (gate->showing()) eng::test::closeGate(engine(), *gate);
        frames(1);
        EXPECT_TRUE(answer->decided);
        EXPECT_FALSE(answer->passed);
    }
}

TEST_F(GateTest, TheAskedDigitsPassAndThreeWrongAnswersCloseAsNo) {
    // Two wrong answers leave it open with a new question; the right digits then pass.
    auto answer = gate->ask();
    frames(1);
    for (int d : {0, 0, 0}) eng::test::tapGateKey(engine(), *gate, d);
    EXPECT_EQ(gate->wrongAnswers(), 1);
    ASSERT_TRUE(gate->showing());
    for (int d : {0, 0, 0}) eng::test::tapGateKey(engine(), *gate, d);
    EXPECT_EQ(gate->wrongAnswers(), 2);
    ASSERT_TRUE(gate->showing());
    eng::test::answerGate(engine(), *gate);
    EXPECT_TRUE(answer->decided && answer->passed);
    EXPECT_FALSE(gate->showing());

    // Three wrong answers: closed as no, and the next showing counts from none again.
    answer = gate->ask();
    frames(1);
    for (int wrong = 0; wrong < 3; ++wrong) {
        ASSERT_TRUE(gate->showing()) << wrong;
        const int miss = gate->question().digits[0] == 9 ? 8 : 9;
        for (int k = 0; k < 3; ++k) eng::test::tapGateKey(engine(), *gate, miss);
    }
    EXPECT_TRUE(answer->decided);
    EXPECT_FALSE(answer->passed);
    EXPECT_FALSE(gate->showing());
    answer = gate->ask();
    frames(1);
    EXPECT_EQ(gate->wrongAnswers(), 0);
    eng::test::answerGate(engine(), *gate);
    EXPECT_TRUE(answer->passed);
}

TEST_F(GateTest, EachShowingAndEachWrongAnswerAsksANewQuestionAndNoneShowsItsDigits) {
    std::set<std::array<int, 3>> seen;
    for (int round = 0; round < 10; ++round) {
        auto answer = gate->ask();
        frames(1);
        const std::array<int, 3> digits = gate->question().digits;
        seen.insert(digits);
        EXPECT_EQ(std::set<int>(digits.begin(), digits.end()).size(), 3u) << "no digit twice";
        // Nothing drawn but the keys carries a digit: the question says them in words.
        for (const eng::GuiControlLabel& c : eng::GuiLabels::lastFrame()) {
            if (!c.takesInput) {
                EXPECT_EQ(c.label.find_first_of("0123456789"), std::string::npos) << c.label;
            }
        }
        // A wrong answer draws another question.
        const int miss = digits[0] == 9 ? 8 : 9;
        for (int k = 0; k < 3; ++k) eng::test::tapGateKey(engine(), *gate, miss);
        seen.insert(gate->question().digits);
        eng::test::closeGate(engine(), *gate);
        EXPECT_FALSE(answer->passed);
    }
    EXPECT_GE(seen.size(), 15u) << "twenty questions, nearly all different";
}

// The keys and the close button are for a grown-up's finger on every screen shape: at least
// 9 mm on their shorter side, 2 mm apart, and clear of the bottom banner (50 dp, 90 dp on a
// screen over 720 dp high) and of the wrist's 5 mm at the edge.
TEST_F(GateTest, KeysAreFingerSizedOnEveryScreen) {
    struct Shape {
        int width, height;
        float dpi;
    } shapes[] = {{1080, 1920, 420}, {1920, 1080, 420}, {720, 1280, 320},
                  {480, 800, 240},   {2048, 1536, 264}, {1536, 2048, 264}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        eng::Screen::state().width = shape.width;
        eng::Screen::state().height = shape.height;
        eng::Screen::state().dpi = shape.dpi;
        const float perMm = shape.dpi / 25.4f;
        std::vector<eng::Rect> targets;
        for (int d = 0; d < 10; ++d) targets.push_back(gate->keyRect(d));
        targets.push_back(gate->closeRect());
        for (size_t i = 0; i < targets.size(); ++i) {
            const eng::Rect& r = targets[i];
            EXPECT_GE(std::min(r.width, r.height) / perMm, 9.f) << i;
            const float dp = shape.dpi / 160;
            const float banner = (static_cast<float>(shape.height) / dp > 720 ? 90 : 50) * dp;
            EXPECT_GE(static_cast<float>(shape.height) - r.yMax(), banner)
                << i << " under the banner";
            EXPECT_GE((static_cast<float>(shape.height) - r.yMax()) / perMm, 5.f) << i;
            EXPECT_GE(r.x, 0.f);
            EXPECT_LE(r.xMax(), static_cast<float>(shape.width));
            for (size_t j = i + 1; j < targets.size(); ++j) {
                const eng::Rect& o = targets[j];
                const float dx = std::max({0.f, o.x - r.xMax(), r.x - o.xMax()});
                const float dy = std::max({0.f, o.y - r.yMax(), r.y - o.yMax()});
                EXPECT_GE(std::max(dx, dy) / perMm, 2.f) << i << " and " << j;
            }
        }
    }
}

TEST(GateQuestionText, SaysTheDigitsInWordsInTheDevicesLanguage) {
    const GateQuestion q{{4, 7, 2}};
    struct Case {
        L language;
        std::string_view iso3, text;
    } cases[] = {
        {L::English, "eng", "For grown-ups: tap the numbers\nfour, seven, two"},
        {L::German, "deu", "Für Erwachsene: Tippe die Zahlen\nvier, sieben, zwei"},
        {L::Arabic, "ara", "للكبار: اضغط على الأرقام\nأربعة، سبعة، اثنان"},
        {L::Hebrew, "heb", "למבוגרים: הקישו על המספרים\nארבע, שבע, שתיים"},
        {L::Thai, "tha", "สำหรับผู้ใหญ่: แตะตัวเลข\nสี่ เจ็ด สอง"},
        {L::Japanese, "jpn", "保護者の方へ：次の数字を押してください\n四、七、二"},
        {L::English, "hin", "बड़ों के लिए: ये अंक दबाएँ\nचार, सात, दो"},
        {L::ChineseTraditional, "zho", "家长请注意：请按下这些数字\n肆、柒、贰"},
        {L::Icelandic, "isl", "For grown-ups: tap the numbers\nfour, seven, two"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gateQuestionText(q, c.language, c.iso3), c.text) << c.iso3;
}

}  // namespace
}  // namespace qv::test
