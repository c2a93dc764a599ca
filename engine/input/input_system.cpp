/*
 * Runs the input step of a frame and answers the static Input queries from its result. Events pass
 * from the source through a filter for dropped presses into the state, and from there to the GUI
 * pointer, the collider taps and the gesture recogniser. Events that the state defers stay in the
 * queue, so new ones are added behind them. A global pointer to the newest input system links the
 * facade to the state, and the queries give neutral values while it is null.
 */
#include "engine/input/input_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/gui/canvas.h"
#include "engine/gui/gui.h"
#include "engine/input/full_screen_menus.h"
#include "engine/input/scripted_input.h"
#include "engine/input/sdl_input.h"
#include "engine/physics/collider.h"
#include "engine/render/screen.h"

namespace eng {

namespace {
InputSystem* g_input = nullptr;
}

InputSystem::InputSystem(std::unique_ptr<InputSource> source) : source_(std::move(source)) {
    if (g_input) log::warning("input: a second input subsystem replaces the first");
    g_input = this;
}

InputSystem::~InputSystem() {
    // An older system that has been replaced must not clear the pointer of its successor.
    if (g_input == this) g_input = nullptr;
}

InputSystem* InputSystem::current() {
    return g_input;
}

void InputSystem::dropPresses(bool waiting) {
    // Returns true if the event must be erased. A refused press puts its id on the list, later
    // events of that id are swallowed, and its release is swallowed too and takes the id off. So a
    // finger pressed during the wait and lifted after it leaves no trace, while its next press
    // goes through.
    auto dropped = [](auto& list, auto id, bool press, bool release) {
        const auto it = std::find(list.begin(), list.end(), id);
        if (it == list.end()) {
            if (!press) return false;
            list.push_back(id);
            return true;
        }
        if (release) list.erase(it);
        return true;
    };
    std::erase_if(events_, [&](const InputEvent& e) {
        using T = InputEvent::Type;
        switch (e.type) {
            case T::TouchDown:
            case T::TouchMove:
            case T::TouchUp:
            case T::TouchCancel: {
                // A press of a finger already down reads as a move: it goes on.
                const bool down = std::any_of(state_.touches().begin(), state_.touches().end(),
                                              [&](const Touch& t) { return t.fingerId == e.id; });
                return dropped(droppedFingers_, e.id, waiting && e.type == T::TouchDown && !down,
                               e.type == T::TouchUp || e.type == T::TouchCancel);
            }
            // A button that was down before the wait is not on the list, so its release still
            // passes and the state does not keep it held.
            case T::MouseDown:
            case T::MouseUp:
                return dropped(droppedButtons_, e.id,
                               waiting && e.type == T::MouseDown && !state_.mouseHeld(e.id),
                               e.type == T::MouseUp);
            case T::KeyDown:
            case T::KeyUp:
                return dropped(droppedKeys_, e.key,
                               waiting && e.type == T::KeyDown && !state_.key(e.key),
                               e.type == T::KeyUp);
            default:
                // Mouse moves, wheel, text and acceleration have no press to pair with and pass
                // even during the wait.
                return false;
        }
    });
}

void InputSystem::beginFrame() {
    // Both the events deferred last frame and the new ones go through the filter below.
    source_->poll(events_);
    // The filter must run before the state is updated, since it uses last frame's held fingers,
    // buttons and keys to tell a new press from a repeated one.
    dropPresses(Engine::current().scenes().activationWaiting());
    double time = Engine::current().time().unscaledTime;
    state_.beginFrame(events_, time);
    menus_.beginFrame();

    GuiPointer pointer;
    glm::vec2 mouse = state_.mousePosition();
    // The state counts y from the bottom and the GUI from the top: on a screen 600 high, mouse y
    // 100 becomes 500.
    pointer.position = {mouse.x, static_cast<float>(Screen::height()) - mouse.y};
    pointer.down = state_.mouseHeld(0);
    pointer.pressedThisFrame = state_.mouseDown(0);
    pointer.releasedThisFrame = state_.mouseUp(0);
    pointer.wheel = state_.wheel();
    pointer.typed = state_.typed();
    GUI::setPointer(pointer);

    taps_.update(state_);
    recogniseGestures(time);
}

void InputSystem::recogniseGestures(double time) {
    hub_.prune();
    const std::vector<Touch>* touches = &state_.touches();
    if (touches->empty()) {
        // The primary mouse button is a finger when no finger is down.
        fingers_.clear();
        // On the release frame the button is no longer held, so the up flag is tested as well;
        // otherwise the recogniser would never get the Ended phase. In between, the mouse finger
        // reports Moved even when it rests.
        if (state_.mouseHeld(0) || state_.mouseUp(0)) {
            Touch t;
            t.fingerId = kMouseFingerId;
            t.position = state_.mousePosition();
            t.phase = state_.mouseDown(0) ? TouchPhase::Began
                      : state_.mouseUp(0) ? TouchPhase::Ended
                                          : TouchPhase::Moved;
            fingers_.push_back(t);
        }
        touches = &fingers_;
    }
    GestureRecognizer::Picker pick;
    // With no one listening in the hub the picker stays empty, which spares the canvas and
    // collider lookups.
    if (!hub_.empty())
        pick = [](glm::vec2 p) {
            // A canvas element that takes the touch is hit before the scene behind it.
            if (Component* ui = canvasInputAt({p.x, static_cast<float>(Screen::height()) - p.y}))
                return Ref<GameObject>(&ui->gameObject());
            Ref<Collider> c = colliderAtScreenPoint(p);
            return c ? Ref<GameObject>(&c->gameObject()) : Ref<GameObject>();
        };
    // The recogniser is updated even while a menu covers the scene; only the delivery of its
    // events is held back.
    recognizer_.update(touches->data(), static_cast<int>(touches->size()), state_.wheel(),
                       state_.mousePosition(), time, pick, [this](const GestureEvent& e) {
                           // Behind a full-screen menu no gesture is heard.
                           if (!FullScreenMenus::top()) hub_.emit(e);
                       });
}

// ---- facade --------------------------------------------------------------------------------

namespace {
const InputState* state() {
    return g_input ? &g_input->state() : nullptr;
}
}  // namespace

int Input::touchCount() {
    auto* s = state();
    return s ? static_cast<int>(s->touches().size()) : 0;
}

// Valid indices run from 0 to touchCount() - 1, including touches that ended this frame. Any other
// index, or no input system, gives a default Touch.
Touch Input::getTouch(int index) {
    auto* s = state();
    if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) return {};
    return s->touches()[static_cast<size_t>(index)];
}

glm::vec2 Input::mousePosition() {
    auto* s = state();
    return s ? s->mousePosition() : glm::vec2(0);
}

bool Input::getMouseButton(int b) {
    auto* s = state();
    return s && s->mouseHeld(b);
}
bool Input::getMouseButtonDown(int b) {
    auto* s = state();
    return s && s->mouseDown(b);
}
bool Input::getMouseButtonUp(int b) {
    auto* s = state();
    return s && s->mouseUp(b);
}

glm::vec2 Input::mouseScrollDelta() {
    auto* s = state();
    return s ? s->wheel() : glm::vec2(0);
}

bool Input::getKey(KeyCode k) {
    auto* s = state();
    return s && s->key(k);
}
bool Input::getKeyDown(KeyCode k) {
    auto* s = state();
    return s && s->keyDown(k);
}
bool Input::getKeyUp(KeyCode k) {
    auto* s = state();
    return s && s->keyUp(k);
}
bool Input::anyKey() {
    auto* s = state();
    return s && s->anyKey();
}
bool Input::anyKeyDown() {
    auto* s = state();
    return s && s->anyKeyDown();
}

// Without input this reports the same rest value that InputState starts with.
glm::vec3 Input::acceleration() {
    auto* s = state();
    return s ? s->acceleration() : glm::vec3(0, -1, 0);
}

// A second call keeps the source already installed, whatever kind it asks for, and returns that
// one. The returned reference belongs to the subsystem, which owns the source.
InputSource& installInput(Engine& engine, InputSourceKind kind) {
    if (InputSystem* existing = engine.subsystem<InputSystem>()) {
        log::warning("input: already installed");
        return existing->source();
    }
    std::unique_ptr<InputSource> source;
    if (kind == InputSourceKind::SDL)
        source = std::make_unique<SdlInput>();
    else
        source = std::make_unique<ScriptedInput>();
    return engine.addSubsystem<InputSystem>(std::move(source)).source();
}

// Null if no input is installed or if the source is another kind, so callers have to check it.
ScriptedInput* scriptedInput() {
    return g_input ? dynamic_cast<ScriptedInput*>(&g_input->source()) : nullptr;
}

}  // namespace eng
