#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/sdl_input.h"
#include "engine/render/screen.h"

namespace eng {
namespace {

void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Returns the first match, or null if there is none. The pointer leads into the vector and is
// valid only as long as that is not changed.
template <class P>
const InputEvent* findEvent(const std::vector<InputEvent>& events, P pred) {
    auto it = std::find_if(events.begin(), events.end(), pred);
    return it == events.end() ? nullptr : &*it;
}

// Without a window: events pushed onto SDL's queue come out as input and window events.
TEST(InputSdl, BackButtonTouchesQuitAndShakeKey) {
    SdlInput source;
    std::vector<WindowEvent> window;
    source.setWindowEventHandler([&](const WindowEvent& e) { window.push_back(e); });
    std::vector<InputEvent> flushed;
    source.poll(flushed);  // whatever SDL had queued before

    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    push(e);
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 77;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.25f;
    push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = SDL_SCANCODE_S;
    push(e);
    e = {};
    e.type = SDL_QUIT;
    push(e);

    std::vector<InputEvent> out;
    source.poll(out);
    EXPECT_TRUE(findEvent(out, [](const InputEvent& i) {
        return i.type == InputEvent::Type::KeyDown && i.key == KeyCode::Escape;
    }));
    const InputEvent* touch =
        findEvent(out, [](const InputEvent& i) { return i.type == InputEvent::Type::TouchDown; });
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->id, 0);  // SDL's finger ids become small ones
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    EXPECT_FLOAT_EQ(touch->position.x, 0.25f * w);
    EXPECT_FLOAT_EQ(touch->position.y, 0.75f * h);  // bottom-left origin
    const InputEvent* accel = findEvent(
        out, [](const InputEvent& i) { return i.type == InputEvent::Type::Acceleration; });
    ASSERT_TRUE(accel);
    EXPECT_GT(std::abs(accel->value.x), 2);
    EXPECT_EQ(accel->value.y, -1);
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(window.back().type, WindowEvent::Type::Quit);
}

// The keyboard's text, with backspace and enter (held keys repeating), in the order typed.
TEST(InputSdl, TypedTextBackspaceAndEnter) {
    SdlInput source;
    std::vector<InputEvent> flushed;
    source.poll(flushed);

    // The repeat flag marks the events of a key that is held down.
    auto key = [](SDL_Scancode code, bool repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        push(e);
    };
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "Jü");
    push(e);
    key(SDL_SCANCODE_BACKSPACE, false);
    key(SDL_SCANCODE_BACKSPACE, true);
    key(SDL_SCANCODE_RETURN, false);

    std::vector<InputEvent> out;
    source.poll(out);
    std::string typed;
    int backspaceKeyDowns = 0;
    for (const InputEvent& i : out) {
        if (i.type == InputEvent::Type::Text) typed += i.text;
        if (i.type == InputEvent::Type::KeyDown && i.key == KeyCode::Backspace) ++backspaceKeyDowns;
    }
    // The repeated backspace counts in the text, so two of them follow the letters, and return
    // becomes a line break. Text and control characters share one stream, which keeps their order.
    EXPECT_EQ(typed, "Jü\b\b\n");
    EXPECT_EQ(backspaceKeyDowns, 1);  // the key itself does not repeat
}

// A hidden window (a page in a background tab) pauses as a lost focus does; shown again, it
// resumes. Focus events keep their meaning.
TEST(InputSdl, HiddenAndShownWindowsLeaveAndComeBack) {
    SdlInput source;
    std::vector<WindowEvent::Type> seen;
    source.setWindowEventHandler([&](const WindowEvent& e) { seen.push_back(e.type); });
    std::vector<InputEvent> out;
    source.poll(out);
    seen.clear();
    for (Uint8 what : {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_LOST,
                       SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_MOVED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }
    source.poll(out);
    using T = WindowEvent::Type;
    EXPECT_EQ(seen, (std::vector<T>{T::FocusLost, T::FocusGained, T::FocusLost, T::FocusGained}));
}

}  // namespace
}  // namespace eng
