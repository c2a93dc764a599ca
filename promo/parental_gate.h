#pragma once
// The parental gate in front of every link that leaves the app: a question only a reader can
// answer ("tap the numbers four, seven, two" in the device's language) on a number pad. A new
// question each time it asks and after each wrong answer; three wrong answers close it as no.
// It never shows the digits it waits for. A framework setting: with the gate object missing or
// `parentalGateOn` off, every question is answered "passed" at once.
//
// Scripts: the keys are GUI buttons labelled "0" to "9", the close button "X"; the expected keys
// are published for the player's scripts only (`tap-answer "parental gate"`).
#include <array>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/rect.h"
#include "promo/gate_question.h"

namespace qv {

struct GateAnswer {
    bool decided = false;
    bool passed = false;
    bool backedOut = false;  // closed by the back key: the screen behind stays as it was
};

class QVParentalGate : public eng::Component {
    ENG_COMPONENT(QVParentalGate, eng::Component)
public:
    // A child object over the question while the gate shows, under the name scripts look for.
    static constexpr std::string_view kHoldObjectName = "Parental Gate Hold";
    // The name its expected keys are published under for scripts.
    static constexpr std::string_view kAnswerName = "parental gate";
    static constexpr int kWrongAnswersToClose = 3;

    bool parentalGateOn = true;
    int guiDepth = -2500000;  // in front of the quit menu, behind the loading indicator

    // A persistent gate: a later copy removes itself.
    void awake() override;
    void update() override;
    void onGUI() override;
    void onDestroy() override;

    // Shows the gate (or answers at once when it is off); the answer arrives in the result.
    std::shared_ptr<GateAnswer> ask();
    bool showing() const { return !pending_.empty(); }
    const GateQuestion& question() const { return question_; }
    int wrongAnswers() const { return wrong_; }

    // Where the panel, a digit's key and the close button are, in GUI pixels (top-left origin).
    eng::Rect panelRect() const;
    eng::Rect keyRect(int digit) const;
    eng::Rect closeRect() const;

private:
    struct Layout;
    Layout layout() const;
    void press(int digit);
    void newQuestion();
    void answerAll(bool passed, bool backedOut = false);
    void placeHoldObject();

    std::vector<std::shared_ptr<GateAnswer>> pending_;
    GateQuestion question_;
    std::vector<int> typed_;
    int wrong_ = 0;
};

// Asks the gate of the running app, if there is one that is on.
std::shared_ptr<GateAnswer> askParentalGate();

}  // namespace qv
