#pragma once
// The year-of-birth gate under "Quorvel Age Verification" in the start-up scene: a scrolling
// list of years from the current one down to 1901 (AgeModule, one CellYear each), a confirm
// control (PlayButton) that appears after a year is tapped, and the question label (AgeText,
// age_text.h). A tapped year is only a pending choice ("QVmyAgeSelection"); confirming it
// stores the year and the consent state: under 16 the start-up goes straight on ("QVGDPRset"
// 2), at 16 or more the consent dialog opens and its confirmation stores "QVGDPRset" 1.
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/gui/canvas.h"

namespace qv {

class CellYear : public eng::Component {
    ENG_COMPONENT(CellYear, eng::Component)
public:
    int year = 0;
    eng::Ref<eng::Text> text;
    eng::Ref<eng::Image> image;

    // Makes this year the pending choice, highlights it alone and shows the confirm control.
    void OnClick();
};

class AgeModule : public eng::Component {
    ENG_COMPONENT(AgeModule, eng::Component)
public:
    std::string settingsKeyTag = "QVAVerification";
    eng::Ref<eng::RectTransform> content;  // the list container
    eng::Ref<eng::GameObject> cellTemplate;
    eng::Ref<eng::GameObject> playButton;
    std::vector<eng::Ref<CellYear>> cells;  // creation order: current year first
    eng::Ref<eng::ScrollBar> scrollbar;
    eng::Ref<CellYear> cellYear;  // the cell made last
    int currentYear = 0;

    static inline eng::Ref<AgeModule> instance;
    static AgeModule* Instance() { return instance.get(); }

    // Where the scroll bar starts for a list that begins in `year`: 100 / (year - 1900), the
    // value the list has always opened at; nothing when the list has no cells.
    static std::optional<float> startScrollValue(int year);

    void awake() override;
    void start() override;
    void onEnable() override;
    // The back key quits the app while the gate is up.
    void update() override;

    // Background white and label black for every cell (keeping their alpha), then blue and
    // white for `chosen`.
    void highlight(const CellYear& chosen);

private:
    int enabledFrame_ = -1;
};

class PlayButton : public eng::Component {
    ENG_COMPONENT(PlayButton, eng::Component)
public:
    eng::Ref<eng::GameObject> GDPR;  // the consent dialog's panel

    // Confirms the pending year: under 16 it is stored and the start-up goes on; at 16 or
    // more the consent dialog opens in place of the gate.
    void OnClick();
    // The consent dialog's confirmation: stores the pending year with "QVGDPRset" 1.
    void OnClickAfterGDPR();

private:
    // The pending year when it is one of the list's (1901 up to the current year).
    static std::optional<int> pendingYear();
    void showGateAgain();
    bool confirmed_ = false;  // keys stored: a second press changes nothing
};

}  // namespace qv
