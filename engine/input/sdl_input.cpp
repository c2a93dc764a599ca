/*
 * Drains SDL's event queue once per poll and translates it into the engine's events, with
 * positions in render pixels from the bottom left. Window changes are reported through
 * windowEvent, while input goes to the output vector. Fingers are renumbered to small reusable
 * ids, and key codes and buttons are mapped to the engine's own. After the queue is empty, the S
 * key and right-button drags gathered on the way are turned into at most one acceleration event.
 */
#include "engine/input/sdl_input.h"

#include <SDL2/SDL.h>

#include "engine/core/log.h"
#include "engine/render/screen.h"

namespace eng {

namespace {

// Acceleration of the emulated shake, in g beside gravity.
constexpr float kShakeKeyG = 3;
constexpr float kDragShakeGPerPixel = 0.05f;
const glm::vec3 kRest{0, -1, 0};

// Letters, the digits 1 to 9 and F1 to F12 are mapped by their offset in the range, so KeyCode
// must list them in the same unbroken order. SDL_SCANCODE_C, for example, is 2 past A and gives
// KeyCode::A + 2.
KeyCode keyOf(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL places 0 after 9, so it falls outside the digit range above.
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_UP:
            return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN:
            return KeyCode::DownArrow;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::RightArrow;
        case SDL_SCANCODE_LEFT:
            return KeyCode::LeftArrow;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        case SDL_SCANCODE_MENU:
            return KeyCode::Menu;
        default:
            // poll sends no key event for a key that ends up here.
            return KeyCode::None;
    }
}

// Window points to screen pixels of the render resolution, bottom-left origin.
glm::vec2 toScreen(Uint32 windowId, int x, int y) {
    const ScreenState& s = Screen::state();
    int w = s.windowWidth, h = s.windowHeight;
    // The live window size is preferred; the stored one serves when the id matches no window.
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
    // In an 800x600 window rendered at 1600x1200, the point (200, 150) scales to (400, 300) and
    // flips to (400, 900). A zero window size skips the scaling instead of dividing by zero.
    float fx = w > 0 ? static_cast<float>(x) * static_cast<float>(s.width) / static_cast<float>(w)
                     : static_cast<float>(x);
    float fy = h > 0 ? static_cast<float>(y) * static_cast<float>(s.height) / static_cast<float>(h)
                     : static_cast<float>(y);
    return {fx, static_cast<float>(s.height) - fy};
}

// SDL gives finger positions as fractions of the window from the top left, so no window size is
// needed: (0.25, 0.25) at 1600x1200 becomes (400, 900).
glm::vec2 fingerToScreen(float nx, float ny) {
    const ScreenState& s = Screen::state();
    return {nx * static_cast<float>(s.width), (1 - ny) * static_cast<float>(s.height)};
}

// SDL numbers the middle button before the right one, while here right is 1 and middle is 2. Other
// buttons give -1, which poll drops.
int buttonOf(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

SdlInput::SdlInput() {
    // Events are started only if nobody has done so yet, and the destructor shuts down only what
    // was started here. A failure is logged and leaves nothing to shut down.
    if (!SDL_WasInit(SDL_INIT_EVENTS)) {
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0)
            log::error(std::string("input: SDL events unavailable: ") + SDL_GetError());
        else
            ownsEvents_ = true;
    }
}

SdlInput::~SdlInput() {
    if (ownsEvents_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// If SDL fingers 77 and 0 go down in turn, the slots hold 77 and -1 and the ids are 0 and 1. When
// 77 lifts, slot 0 is free and the next new finger gets id 0, while the other keeps id 1.
int SdlInput::fingerIndex(int64_t sdlFinger, bool create) {
    // Our ids are small and reused, as a phone's are; SDL's are arbitrary. Id 0 of SDL is
    // stored as -1 so that 0 marks a free slot.
    int64_t key = sdlFinger == 0 ? -1 : sdlFinger;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == key) return static_cast<int>(i);
    // Without create, an unknown finger gives -1, and the caller skips the event.
    if (!create) return -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
        if (fingers_[i] == 0) return fingers_[i] = key, static_cast<int>(i);
    fingers_.push_back(key);
    return static_cast<int>(fingers_.size() - 1);
}

void SdlInput::poll(std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    // Sums the drag of all the motion events in this poll.
    glm::vec3 dragAccel{0, 0, 0};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                windowEvent({WindowEvent::Type::Quit});
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    windowEvent({WindowEvent::Type::Resized, e.window.data1, e.window.data2});
                // A hidden window (a page in a background tab) is left as a lost focus is.
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                         e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    windowEvent({WindowEvent::Type::FocusLost});
                else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                         e.window.event == SDL_WINDOWEVENT_SHOWN)
                    windowEvent({WindowEvent::Type::FocusGained});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // touches come as touches
                int b = buttonOf(e.button.button);
                if (b < 0) break;
                glm::vec2 p = toScreen(e.button.windowID, e.button.x, e.button.y);
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                // The press position becomes the start of the drag, so the first motion is
                // measured from there and not from an earlier drag.
                if (b == 1) {
                    rightDrag_ = down;
                    dragLast_ = p;
                }
                out.push_back({down ? T::MouseDown : T::MouseUp, b, p});
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                glm::vec2 p = toScreen(e.motion.windowID, e.motion.x, e.motion.y);
                if (rightDrag_) {
                    // Each motion counts from the one before it; 20 pixels to the right add 1 to
                    // x.
                    glm::vec2 d = (p - dragLast_) * kDragShakeGPerPixel;
                    dragAccel += glm::vec3(d.x, d.y, 0);
                    dragLast_ = p;
                }
                out.push_back({T::MouseMove, 0, p});
                break;
            }
            case SDL_MOUSEWHEEL: {
                float dy = static_cast<float>(e.wheel.y), dx = static_cast<float>(e.wheel.x);
                // Flipped scrolling arrives with reversed signs, and negating it gives both modes
                // the same meaning.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dx = -dx, dy = -dy;
                out.push_back({T::Wheel, 0, {}, {dx, dy, 0}});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only a finger going down may claim a slot; a motion or lift without a known
                // press is ignored.
                int id = fingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (id < 0) break;
                glm::vec2 p = fingerToScreen(e.tfinger.x, e.tfinger.y);
                T type = e.type == SDL_FINGERDOWN ? T::TouchDown
                         : e.type == SDL_FINGERUP ? T::TouchUp
                                                  : T::TouchMove;
                out.push_back({type, id, p});
                // The slot is freed once the event has its id. A new finger in the same poll may
                // reuse that id, and InputState then holds its press back to the next frame.
                if (type == T::TouchUp) fingers_[static_cast<size_t>(id)] = 0;
                break;
            }
            case SDL_TEXTINPUT: {
                InputEvent te{T::Text};
                te.text = e.text.text;
                out.push_back(te);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Backspace and enter edit text, repeating while held, as the keyboard's text does.
                SDL_Scancode sc = e.key.keysym.scancode;
                // SDL's text events do not carry these keys, so their characters are made here.
                // This stands before the repeat test so that a held backspace keeps deleting.
                // Keypad enter gives text only, as keyOf does not map it.
                if (e.type == SDL_KEYDOWN &&
                    (sc == SDL_SCANCODE_BACKSPACE || sc == SDL_SCANCODE_RETURN ||
                     sc == SDL_SCANCODE_KP_ENTER)) {
                    InputEvent te{T::Text};
                    te.text.assign(1, sc == SDL_SCANCODE_BACKSPACE ? '\b' : '\n');
                    out.push_back(te);
                }
                // Repeats are not new presses, so they go no further than the text above.
                if (e.key.repeat) break;
                KeyCode k = keyOf(e.key.keysym.scancode);
                if (k == KeyCode::None) break;
                bool down = e.type == SDL_KEYDOWN;
                // S still goes out as an ordinary key as well as driving the shake.
                if (k == KeyCode::S) shakeKey_ = down;
                InputEvent ke{down ? T::KeyDown : T::KeyUp};
                ke.key = k;
                out.push_back(ke);
                break;
            }
            default:
                break;
        }
    }
    // The emulated accelerometer: gravity, plus a sideways rattle while shaking.
    if (shakeKey_ || dragAccel != glm::vec3(0)) {
        glm::vec3 a = kRest + dragAccel;
        // The sign changes with each poll while S is held, so x swings between +3 and -3 around
        // any drag.
        if (shakeKey_) a.x += (shakeFrame_++ % 2 ? -kShakeKeyG : kShakeKeyG);
        out.push_back({T::Acceleration, 0, {}, a});
        shaking_ = true;
    } else if (shaking_) {
        // The state keeps the last reading, so one rest event is needed when shaking stops;
        // without it the device would seem tilted for good. The flag keeps it from being sent
        // again on idle polls.
        out.push_back({T::Acceleration, 0, {}, kRest});
        shaking_ = false;
    }
}

}  // namespace eng
