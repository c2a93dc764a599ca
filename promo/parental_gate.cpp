#include "promo/parental_gate.h"

#include <algorithm>
#include <array>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/persistent_object.h"
#include "engine/gui/canvas.h"
#include "engine/gui/gui.h"
#include "engine/input/full_screen_menus.h"
#include "engine/platform/device.h"
#include "engine/render/screen.h"

namespace qv {

namespace {

using eng::SystemLanguage;

struct GateTexts {
    SystemLanguage language;
    const char* prompt;
    const char* hold;
};

// The gate speaks to the grown-up holding the phone.
constexpr std::array<GateTexts, 12> kTexts{{
    {SystemLanguage::English, "For grown-ups: hold the button for 3 seconds to leave the app.",
     "Hold"},
    {SystemLanguage::German,
     "Für Erwachsene: Halte die Taste 3 Sekunden lang, um die App zu verlassen.", "Halten"},
    {SystemLanguage::French,
     "Pour les adultes : maintenez le bouton 3 secondes pour quitter l'application.", "Maintenir"},
    {SystemLanguage::Spanish,
     "Para adultos: mantén pulsado el botón 3 segundos para salir de la aplicación.", "Mantener"},
    {SystemLanguage::Italian,
     "Per gli adulti: tieni premuto il pulsante per 3 secondi per uscire dall'app.",
     "Tieni premuto"},
    {SystemLanguage::Portuguese,
     "Para adultos: mantenha o botão premido 3 segundos para sair da aplicação.", "Manter"},
    {SystemLanguage::Dutch,
     "Voor volwassenen: houd de knop 3 seconden ingedrukt om de app te verlaten.", "Vasthouden"},
    {SystemLanguage::Polish,
     "Dla dorosłych: przytrzymaj przycisk przez 3 sekundy, aby opuścić aplikację.", "Przytrzymaj"},
    {SystemLanguage::Turkish,
     "Yetişkinler için: uygulamadan çıkmak için düğmeyi 3 saniye basılı tutun.", "Basılı tut"},
    {SystemLanguage::Russian,
     "Для взрослых: удерживайте кнопку 3 секунды, чтобы выйти из приложения.", "Удерживать"},
    {SystemLanguage::Japanese, "保護者の方へ：アプリを出るにはボタンを3秒間押し続けてください。",
     "長押し"},
    {SystemLanguage::Korean, "보호자용: 앱을 나가려면 버튼을 3초 동안 누르고 계세요.",
     "길게 누르기"},
}};

const GateTexts& texts() {
    const SystemLanguage language = eng::Device::systemLanguage();
    for (const GateTexts& t : kTexts)
        if (t.language == language) return t;
    return kTexts[0];
}

// The panel's unit: a share of the shorter screen side, so the gate fits any screen.
float unit() {
    return static_cast<float>(std::min(eng::Screen::width(), eng::Screen::height())) / 100.f;
}

}  // namespace

ENG_REGISTER(QVParentalGate) {
    b.field("parentalGateOn", &QVParentalGate::parentalGateOn)
        .field("holdSeconds", &QVParentalGate::holdSeconds)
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
    const eng::Rect r = holdRect();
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
    if (pending_.empty()) held_ = 0;
    pending_.push_back(answer);
    eng::FullScreenMenus::open(gameObject());
    return answer;
}

eng::Rect QVParentalGate::holdRect() const {
    const float u = unit();
    const float w = eng::Screen::width(), h = eng::Screen::height();
    return {w / 2 - 30 * u, h / 2 + 4 * u, 60 * u, 18 * u};
}

eng::Rect QVParentalGate::closeRect() const {
    const float u = unit();
    const float w = eng::Screen::width(), h = eng::Screen::height();
    return {w / 2 + 32 * u, h / 2 - 34 * u, 12 * u, 12 * u};
}

void QVParentalGate::update() {
    placeHoldObject();
    if (pending_.empty()) return;
    // The back key closes the gate as its X does; what lies behind hears it only the next time.
    if (eng::FullScreenMenus::backKeyUp(gameObject())) {
        eng::log::info("parental gate: closed by the back key");
        answerAll(false, true);
        return;
    }
    const eng::GuiPointer& pointer = eng::GUI::pointer();
    if (pointer.down && holdRect().contains(pointer.position))
        held_ += eng::Time::unscaledDeltaTime();
    else
        held_ = 0;
    if (held_ >= holdSeconds) {
        eng::log::info("parental gate: passed");
        answerAll(true);
    }
}

void QVParentalGate::onGUI() {
    if (pending_.empty()) return;
    const float u = unit();
    const float w = eng::Screen::width(), h = eng::Screen::height();
    // A full-screen catcher keeps taps off whatever lies behind the gate.
    eng::GUI::setDepth(guiDepth);
    eng::GUI::setColor({0, 0, 0, 0.6f});
    eng::GUI::button({0, 0, w, h}, "");
    eng::GUI::setDepth(guiDepth - 1);
    eng::GUI::setColor(eng::Color::white());
    eng::GUIStyle panel = eng::GUI::skin().box;
    eng::GUI::box({w / 2 - 45 * u, h / 2 - 36 * u, 90 * u, 64 * u}, "", panel);
    eng::GUIStyle text = eng::GUI::skin().label;
    text.fontSize = static_cast<int>(5 * u);
    text.wordWrap = true;
    text.alignment = eng::TextAnchor::MiddleCenter;
    eng::GUI::label({w / 2 - 40 * u, h / 2 - 24 * u, 80 * u, 26 * u}, promptText(), text);
    eng::GUIStyle hold = eng::GUI::skin().button;
    hold.fontSize = static_cast<int>(6 * u);
    hold.alignment = eng::TextAnchor::MiddleCenter;
    const float progress = holdSeconds > 0 ? std::clamp(held_ / holdSeconds, 0.f, 1.f) : 1.f;
    eng::GUI::button(holdRect(), holdLabel(), hold);
    const eng::Rect bar = holdRect();
    eng::GUI::box({bar.x, bar.yMax() + 2 * u, bar.width * progress, 3 * u}, "");
    if (eng::GUI::button(closeRect(), "X", hold)) {
        eng::log::info("parental gate: closed");
        answerAll(false);
    }
}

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
    held_ = 0;
    eng::FullScreenMenus::close(gameObject());
    placeHoldObject();
}

std::string QVParentalGate::promptText() {
    return texts().prompt;
}
std::string QVParentalGate::holdLabel() {
    return texts().hold;
}

std::shared_ptr<GateAnswer> askParentalGate() {
    if (auto* gate = eng::Engine::current().findComponent<QVParentalGate>())
        if (gate->parentalGateOn) return gate->ask();
    auto open = std::make_shared<GateAnswer>();
    open->decided = open->passed = true;
    return open;
}

}  // namespace qv
