#include "promo/parental_gate.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/persistent_object.h"
#include "engine/core/script_answers.h"
#include "engine/gui/canvas.h"
#include "engine/gui/gui.h"
#include "engine/input/full_screen_menus.h"
#include "engine/platform/device.h"
#include "engine/render/screen.h"

namespace qv {

// Sizes in millimetres on the glass, for a grown-up's finger; shrunk only where the screen is
// too small for them.
namespace {
constexpr float kKey = 10.5f, kGap = 2.5f, kMargin = 2.5f, kPrompt = 19, kSlots = 6;
constexpr float kClose = kKey, kBottomClear = 5;

float pixelsPerMm() {
    const float dpi = eng::Screen::dpi();
    return (dpi > 0 ? dpi : 300.f) / 25.4f;
}
}  // namespace

// The panel's parts; portrait screens take a pad of three columns, landscape ones of five.
struct QVParentalGate::Layout {
    eng::Rect panel, prompt, slots, close;
    std::array<eng::Rect, 10> keys;
    float mm = 1;
};

QVParentalGate::Layout QVParentalGate::layout() const {
    const float w = static_cast<float>(eng::Screen::width());
    const float h = static_cast<float>(eng::Screen::height());
    const int columns = w < h ? 3 : 5;
    const int rows = (10 + columns - 1) / columns;
    const float padW = columns * kKey + (columns - 1) * kGap;
    const float padH = rows * kKey + (rows - 1) * kGap;
    // Room for the question beside the close button where the screen has it; never less than
    // the pad needs.
    const float screenMm = w / pixelsPerMm();
    const float panelW = std::max(padW + 2 * kMargin, std::min(70.f, screenMm * 0.96f));
    const float panelH = kMargin + kPrompt + kSlots + 2 * kGap + padH + kMargin;
    // Real millimetres where the screen has room; smaller only where it has not, and always
    // clear of the wrist's edge at the bottom.
    const float real = pixelsPerMm();
    // Above the bottom banner (the SDK's 50 dp, 90 dp on screens over 720 dp high), and never
    // within the wrist's 5 mm of the edge.
    const float dp = real * 25.4f / 160;
    const float bannerMm = (h / dp > 720 ? 90.f : 50.f) * 25.4f / 160;
    const float clear = std::max(kBottomClear, bannerMm + 1) * real;
    const float above = h - clear - real;  // 1 mm at the top
    const float mm = std::min({real, w * 0.96f / panelW, above / panelH});

    Layout l;
    l.mm = mm;
    const float pw = panelW * mm;
    const float ph = panelH * mm;
    l.panel = {(w - pw) / 2, real + std::max((above - ph) / 2, 0.f), pw, ph};
    l.close = {l.panel.xMax() - (kClose + kMargin / 2) * mm, l.panel.y + kMargin / 2 * mm,
               kClose * mm, kClose * mm};
    l.prompt = {l.panel.x + kMargin * mm, l.panel.y + kMargin * mm,
                pw - (2 * kMargin + kClose) * mm, kPrompt * mm};
    l.slots = {l.panel.x + pw / 2 - 1.5f * kSlots * mm - kGap * mm, l.prompt.yMax() + kGap * mm,
               3 * kSlots * mm + 2 * kGap * mm, kSlots * mm};
    const float padX = l.panel.x + (pw - padW * mm) / 2;
    const float padY = l.slots.yMax() + kGap * mm;
    for (int i = 0; i < 10; ++i) {
        // Keys in reading order 1 ... 9, then 0 (under 8 on the three-column pad).
        const int slot = i < 9 ? i : (columns == 3 ? 10 : 9);
        const int row = slot / columns, col = slot % columns;
        const int digit = (i + 1) % 10;
        l.keys[digit] = {padX + col * (kKey + kGap) * mm, padY + row * (kKey + kGap) * mm,
                         kKey * mm, kKey * mm};
    }
    return l;
}

ENG_REGISTER(QVParentalGate) {
    b.field("parentalGateOn", &QVParentalGate::parentalGateOn)
        .field("guiDepth", &QVParentalGate::guiDepth);
}

void QVParentalGate::awake() {
    if (!eng::keepFirstAcrossScenes(*this)) return;
    eng::GameObject* hold =
        eng::Engine::current().createObject(std::string(kHoldObjectName), &transform());
    hold->addComponent<eng::RectTransform>();
    hold->setActive(false);
}

void QVParentalGate::placeHoldObject() {
    eng::Transform* child = transform().find(kHoldObjectName);
    if (!child) return;
    eng::GameObject& hold = child->gameObject();
    hold.setActive(showing());
    if (!showing()) return;
    auto* rect = hold.getComponent<eng::RectTransform>();
    const eng::Rect r = layout().prompt;
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->sizeDelta = {r.width, r.height};
    // The GUI counts from the top, the rectangle from the bottom.
    rect->anchoredPosition = {r.x, static_cast<float>(eng::Screen::height()) - r.yMax()};
}

std::shared_ptr<GateAnswer> QVParentalGate::ask() {
    auto answer = std::make_shared<GateAnswer>();
    if (!parentalGateOn || !isActiveAndEnabled()) {
        answer->decided = answer->passed = true;
        return answer;
    }
    if (pending_.empty()) {
        wrong_ = 0;
        newQuestion();
    }
    pending_.push_back(answer);
    eng::FullScreenMenus::open(gameObject());
    return answer;
}

void QVParentalGate::newQuestion() {
    question_ = drawGateQuestion();
    typed_.clear();
    std::vector<std::string> keys;
    for (int d : question_.digits) keys.push_back(std::to_string(d));
    eng::ScriptAnswers::publish(kAnswerName, std::move(keys));
}

eng::Rect QVParentalGate::panelRect() const {
    return layout().panel;
}
eng::Rect QVParentalGate::keyRect(int digit) const {
    return layout().keys[static_cast<size_t>(std::clamp(digit, 0, 9))];
}
eng::Rect QVParentalGate::closeRect() const {
    return layout().close;
}

void QVParentalGate::update() {
    placeHoldObject();
    if (pending_.empty()) return;
    // The back key closes the gate as its X does; what lies behind hears it only the next time.
    if (eng::FullScreenMenus::backKeyUp(gameObject())) {
        eng::log::info("parental gate: closed by the back key");
        answerAll(false, true);
    }
}

void QVParentalGate::press(int digit) {
    typed_.push_back(digit);
    if (typed_.size() < question_.digits.size()) return;
    if (std::equal(typed_.begin(), typed_.end(), question_.digits.begin())) {
        eng::log::info("parental gate: passed");
        answerAll(true);
        return;
    }
    if (++wrong_ >= kWrongAnswersToClose) {
        eng::log::info("parental gate: closed after " + std::to_string(wrong_) + " wrong answers");
        answerAll(false);
        return;
    }
    newQuestion();
}

void QVParentalGate::onGUI() {
    if (pending_.empty()) return;
    const Layout l = layout();
    const float w = eng::Screen::width(), h = eng::Screen::height();
    // A full-screen catcher keeps taps off whatever lies behind the gate.
    eng::GUI::setDepth(guiDepth);
    eng::GUI::setColor({0, 0, 0, 0.6f});
    eng::GUI::button({0, 0, w, h}, "");
    eng::GUI::setDepth(guiDepth - 1);
    eng::GUI::setColor(eng::Color::white());
    // The skin's box is see-through; three coats make the panel solid, so the game behind it
    // does not show between the keys.
    for (int coat = 0; coat < 3; ++coat) eng::GUI::box(l.panel, "", eng::GUI::skin().box);

    eng::GUIStyle text = eng::GUI::skin().label;
    text.fontSize = static_cast<int>(3.4f * l.mm);
    text.wordWrap = true;
    text.alignment = eng::TextAnchor::MiddleCenter;
    eng::GUI::label(
        l.prompt,
        gateQuestionText(question_, eng::Device::systemLanguage(), eng::Device::iso3Language()),
        text);

    // One dot for each key tapped so far, never the digit.
    eng::GUIStyle slot = eng::GUI::skin().box;
    slot.fontSize = static_cast<int>(4 * l.mm);
    slot.alignment = eng::TextAnchor::MiddleCenter;
    const float slotW = (l.slots.width - 2 * kGap * l.mm) / 3;
    for (size_t i = 0; i < question_.digits.size(); ++i)
        eng::GUI::box({l.slots.x + static_cast<float>(i) * (slotW + kGap * l.mm), l.slots.y, slotW,
                       l.slots.height},
                      i < typed_.size() ? "\u25CF" : "", slot);

    eng::GUIStyle key = eng::GUI::skin().button;
    key.fontSize = static_cast<int>(5.5f * l.mm);
    key.alignment = eng::TextAnchor::MiddleCenter;
    for (int digit = 0; digit < 10; ++digit)
        if (eng::GUI::button(l.keys[static_cast<size_t>(digit)], std::to_string(digit), key)) {
            press(digit);
            if (pending_.empty()) return;
        }
    if (eng::GUI::button(l.close, "X", key)) {
        eng::log::info("parental gate: closed");
        answerAll(false);
    }
}

// Questions still open when the gate goes away are answered "not passed", so that nobody waits for
// them forever.
void QVParentalGate::onDestroy() {
    answerAll(false);
}

void QVParentalGate::answerAll(bool passed, bool backedOut) {
    for (auto& answer : pending_) {
        answer->decided = true;
        answer->passed = passed;
        answer->backedOut = backedOut;
    }
    pending_.clear();
    typed_.clear();
    wrong_ = 0;
    eng::ScriptAnswers::withdraw(kAnswerName);
    eng::FullScreenMenus::close(gameObject());
    placeHoldObject();
}

// The result is never null: without a gate that is on, the caller gets an answer already decided
// as passed and needs no special case.
std::shared_ptr<GateAnswer> askParentalGate() {
    if (auto* gate = eng::Engine::current().findComponent<QVParentalGate>())
        if (gate->parentalGateOn) return gate->ask();
    auto open = std::make_shared<GateAnswer>();
    open->decided = open->passed = true;
    return open;
}

}  // namespace qv
