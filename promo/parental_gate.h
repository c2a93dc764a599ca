#pragma once
// The parental gate in front of every link that leaves the app: a grown-up holds a button for
// a few seconds, which a preschooler does not do by chance. The prompt is in the device's
// language. A framework setting: with the gate object missing or `parentalGateOn` off, every
// question is answered "passed" at once.
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/rect.h"

namespace qv {

struct GateAnswer {
    bool decided = false;
    bool passed = false;
    bool backedOut = false;  // closed by the back key: the screen behind stays as it was
};

class QVParentalGate : public eng::Component {
    ENG_COMPONENT(QVParentalGate, eng::Component)
public:
    // A child object over the hold button while the gate shows, so that scripts can hold it.
    static constexpr std::string_view kHoldObjectName = "Parental Gate Hold";

    bool parentalGateOn = true;
    float holdSeconds = 3;
    int guiDepth = -2500000;  // in front of the quit menu, behind the loading indicator

    // A persistent gate: a later copy removes itself.
    void awake() override;
    void update() override;
    void onGUI() override;
    void onDestroy() override;

    // Shows the gate (or answers at once when it is off); the answer arrives in the result.
    std::shared_ptr<GateAnswer> ask();
    bool showing() const { return !pending_.empty(); }
    // Where the hold button and the close button are, in GUI pixels (top-left origin).
    eng::Rect holdRect() const;
    eng::Rect closeRect() const;
    float heldFor() const { return held_; }

    // The prompt and the button's label in the device's language (English when it has none).
    static std::string promptText();
    static std::string holdLabel();

private:
    void answerAll(bool passed, bool backedOut = false);
    void placeHoldObject();

    std::vector<std::shared_ptr<GateAnswer>> pending_;
    float held_ = 0;
};

// Asks the gate of the running app, if there is one that is on.
std::shared_ptr<GateAnswer> askParentalGate();

}  // namespace qv
