#include "app/script_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace player {
namespace {

constexpr double kTapHold = 0.05;
constexpr double kLongTapHold = 1.0;
constexpr double kObjectSwipeSeconds = 0.25;
constexpr float kObjectSwipeLength = 300;
constexpr double kPinchSeconds = 0.4;
constexpr float kPinchNear = 40, kPinchFar = 180;

bool sameValue(const std::string& stored, const std::string& expected) {
    if (stored == expected) return true;
    char* e1 = nullptr;
    char* e2 = nullptr;
    double a = std::strtod(stored.c_str(), &e1), b = std::strtod(expected.c_str(), &e2);
    return !stored.empty() && !expected.empty() && *e1 == '\0' && *e2 == '\0' &&
           std::abs(a - b) <= 1e-5 * std::max(1.0, std::abs(b));
}

}  // namespace

ScriptRunner::ScriptRunner(Script script, PlayerHost& host) : script_(std::move(script)), host_(host) {}

double ScriptRunner::now() const { return host_.engine().clock().now(); }
int ScriptRunner::frame() const { return host_.engine().time().frameCount; }

void ScriptRunner::after(double seconds, std::function<void()> action) {
    double base = steps_.empty() ? now() : lastStepAt_;
    lastStepAt_ = base + seconds;
    int minFrame = steps_.empty() ? frame() : steps_.back().frame + (seconds > 0 ? 1 : 0);
    steps_.push_back({lastStepAt_, minFrame, std::move(action)});
}

// The input of a finished gesture reaches the game in the next frame; the next command waits
// for it, so that an expectation right after a gesture sees its effect.
void ScriptRunner::settle() {
    int minFrame = (steps_.empty() ? frame() : steps_.back().frame) + 1;
    steps_.push_back({steps_.empty() ? now() : lastStepAt_, minFrame, [] {}});
}

void ScriptRunner::fail(const Command& c, const std::string& what) {
    if (failure_.empty()) failure_ = "line " + std::to_string(c.line) + ": " + c.text + ": " + what;
}

void ScriptRunner::beforeFrame() {
    for (;;) {
        while (!steps_.empty() && steps_.front().at <= now() + 1e-9 && steps_.front().frame <= frame()) {
            auto action = std::move(steps_.front().action);
            steps_.pop_front();
            action();
        }
        if (!steps_.empty() || failed() || quit_ || next_ >= script_.commands.size()) return;
        start(script_.commands[next_++]);
    }
}

eng::GameObject* ScriptRunner::target(const Command& c) {
    eng::Engine& e = host_.engine();
    bool byType = c.op == Op::TapComponent || c.op == Op::SwipeComponent || c.op == Op::ScrubComponent ||
                  c.op == Op::PinchComponent;
    if (!byType) {
        eng::GameObject* o = e.find(c.name);
        if (!o) fail(c, "no object named '" + c.name + "'");
        return o;
    }
    const eng::TypeInfo* type = eng::TypeRegistry::find(c.name);
    if (!type) {
        fail(c, "no component type '" + c.name + "'");
        return nullptr;
    }
    int seen = 0;
    for (auto& o : e.objects()) {
        if (!o->activeInHierarchy()) continue;
        eng::Component* comp = o->getComponent(*type);
        if (!comp || !comp->enabled()) continue;
        if (seen++ == c.index) return o.get();
    }
    fail(c, "found " + std::to_string(seen) + " active object(s) with " + c.name);
    return nullptr;
}

std::optional<glm::vec2> ScriptRunner::aim(const Command& c, std::optional<ScreenRect>* rect) {
    eng::GameObject* o = target(c);
    if (!o) return std::nullopt;
    std::optional<ScreenRect> r = host_.locate(*o);
    if (!r) {
        fail(c, "'" + o->name() + "' is not on the screen");
        return std::nullopt;
    }
    if (rect) *rect = r;
    return r->center();
}

void ScriptRunner::tapAt(glm::vec2 at, double hold) {
    after(0, [this, at] { host_.touchDown(0, at); });
    after(hold, [this, at] { host_.touchUp(0, at); });
    settle();
}

void ScriptRunner::dragAt(glm::vec2 from, glm::vec2 to, double seconds) {
    double step = host_.engine().config().frameStep;
    int n = std::max(2, static_cast<int>(std::ceil(seconds / step)));
    after(0, [this, from] { host_.touchDown(0, from); });
    for (int i = 1; i <= n; ++i) {
        glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(n));
        after(seconds / n, [this, p] { host_.touchMove(0, p); });
    }
    after(step, [this, to] { host_.touchUp(0, to); });
    settle();
}

void ScriptRunner::pinchAt(glm::vec2 at, bool in) {
    double step = host_.engine().config().frameStep;
    int n = std::max(2, static_cast<int>(std::ceil(kPinchSeconds / step)));
    float from = in ? kPinchFar : kPinchNear, to = in ? kPinchNear : kPinchFar;
    after(0, [this, at, from] {
        host_.touchDown(0, at - glm::vec2(from / 2, 0));
        host_.touchDown(1, at + glm::vec2(from / 2, 0));
    });
    for (int i = 1; i <= n; ++i) {
        float d = from + (to - from) * (static_cast<float>(i) / static_cast<float>(n));
        after(kPinchSeconds / n, [this, at, d] {
            host_.touchMove(0, at - glm::vec2(d / 2, 0));
            host_.touchMove(1, at + glm::vec2(d / 2, 0));
        });
    }
    after(step, [this, at, to] {
        host_.touchUp(0, at - glm::vec2(to / 2, 0));
        host_.touchUp(1, at + glm::vec2(to / 2, 0));
    });
    settle();
}

// Rubs back and forth over the rectangle, row by row, with the finger down the whole time.
void ScriptRunner::scrub(const ScreenRect& r, double seconds) {
    double step = host_.engine().config().frameStep;
    int moves = std::max(8, static_cast<int>(seconds / step));
    const int rows = 8;
    std::vector<glm::vec2> path;
    for (int row = 0; row < rows; ++row) {
        float y = r.y + r.height * (row + 0.5f) / rows;
        bool leftToRight = row % 2 == 0;
        path.push_back({leftToRight ? r.x + r.width * 0.05f : r.x + r.width * 0.95f, y});
        path.push_back({leftToRight ? r.x + r.width * 0.95f : r.x + r.width * 0.05f, y});
    }
    // Walk the zig-zag at an even pace, finishing on time.
    float total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += glm::length(path[i] - path[i - 1]);
    after(0, [this, p = path[0]] { host_.touchDown(0, p); });
    size_t seg = 1;
    float segStart = 0;
    glm::vec2 last = path[0];
    for (int i = 1; i <= moves; ++i) {
        float want = total * static_cast<float>(i) / static_cast<float>(moves);
        while (seg < path.size() - 1 && segStart + glm::length(path[seg] - path[seg - 1]) < want) {
            segStart += glm::length(path[seg] - path[seg - 1]);
            ++seg;
        }
        float len = glm::length(path[seg] - path[seg - 1]);
        float t = len > 0 ? std::clamp((want - segStart) / len, 0.f, 1.f) : 1.f;
        last = path[seg - 1] + (path[seg] - path[seg - 1]) * t;
        after(seconds / moves, [this, p = last] { host_.touchMove(0, p); });
    }
    after(step, [this, last] { host_.touchUp(0, last); });
    settle();
}

void ScriptRunner::expect(const Command& c) {
    eng::Engine& e = host_.engine();
    switch (c.op) {
        case Op::ExpectScene: {
            const std::string& active = e.scenes().activeScene().name();
            if (active != c.name) fail(c, "the active scene is '" + active + "'");
            break;
        }
        case Op::ExpectObject: {
            eng::GameObject* o = e.find(c.name);
            std::string found = !o ? "missing" : o->activeInHierarchy() ? "active" : "inactive";
            if (found != c.word) fail(c, "the object is " + found);
            break;
        }
        case Op::ExpectSetting: {
            std::optional<std::string> v = e.settings().valueText(c.name);
            if (c.value == "missing") {
                if (v) fail(c, "the setting is " + *v);
            } else if (!v) {
                fail(c, "the setting is missing");
            } else if (!sameValue(*v, c.value)) {
                fail(c, "the setting is " + *v);
            }
            break;
        }
        case Op::ExpectOpened: {
            auto urls = host_.openedUrls();
            bool any = std::any_of(urls.begin(), urls.end(), [&](const std::string& u) { return u.rfind(c.name, 0) == 0; });
            if (!any) fail(c, urls.empty() ? "no link was opened" : "the links opened were: " + [&] {
                std::string s;
                for (auto& u : urls) s += (s.empty() ? "" : ", ") + u;
                return s;
            }());
            break;
        }
        case Op::ExpectEvent: {
            std::string param, value;
            if (!c.value.empty()) {
                param = c.value.substr(0, c.value.find('='));
                value = c.value.substr(c.value.find('=') + 1);
            }
            auto events = host_.analytics();
            bool any = std::any_of(events.begin(), events.end(), [&](const AnalyticsRecord& r) {
                return r.name == c.name && (param.empty() || (r.parameter == param && r.value == value));
            });
            if (!any) {
                std::string seen;
                for (auto& r : events)
                    if (r.name == c.name) seen += (seen.empty() ? "" : ", ") + r.parameter + "=" + r.value;
                fail(c, seen.empty() ? "no such event was logged" : "the event was logged with " + seen);
            }
            break;
        }
        default: break;
    }
}

void ScriptRunner::start(const Command& c) {
    eng::Engine& e = host_.engine();
    auto xy = [&](size_t i) { return glm::vec2(static_cast<float>(c.numbers[i]), static_cast<float>(c.numbers[i + 1])); };
    switch (c.op) {
        case Op::Wait: after(c.numbers[0], [] {}); break;
        case Op::Frames: {
            int until = frame() + static_cast<int>(c.numbers[0]);
            steps_.push_back({now(), until, [] {}});
            lastStepAt_ = now();
            break;
        }
        case Op::Tap: tapAt(xy(0), kTapHold); break;
        case Op::LongTap: tapAt(xy(0), kLongTapHold); break;
        case Op::Press: host_.touchDown(0, xy(0)); settle(); break;
        case Op::Move: host_.touchMove(0, xy(0)); settle(); break;
        case Op::Release: host_.touchUp(0, xy(0)); settle(); break;
        case Op::Swipe: dragAt(xy(0), xy(2), c.numbers[4]); break;
        case Op::Pinch: pinchAt(xy(0), c.word == "in"); break;
        case Op::TapObject:
        case Op::TapComponent:
            if (auto at = aim(c)) tapAt(*at, kTapHold);
            break;
        case Op::SwipeObject:
        case Op::SwipeComponent:
            if (auto at = aim(c)) {
                glm::vec2 d = c.word == "up" ? glm::vec2(0, -1) : c.word == "down" ? glm::vec2(0, 1)
                            : c.word == "left" ? glm::vec2(-1, 0) : glm::vec2(1, 0);
                dragAt(*at, *at + d * kObjectSwipeLength, kObjectSwipeSeconds);
            }
            break;
        case Op::ScrubObject:
        case Op::ScrubComponent: {
            std::optional<ScreenRect> rect;
            if (aim(c, &rect)) scrub(*rect, c.numbers[0]);
            break;
        }
        case Op::PinchObject:
        case Op::PinchComponent:
            if (auto at = aim(c)) pinchAt(*at, c.word == "in");
            break;
        case Op::Key: {
            std::string name = c.name;
            if (c.word == "down" || c.word == "press") host_.key(name, true);
            if (c.word == "up") host_.key(name, false);
            if (c.word == "press") after(host_.engine().config().frameStep, [this, name] { host_.key(name, false); });
            settle();
            break;
        }
        case Op::Accel: host_.accel({c.numbers[0], c.numbers[1], c.numbers[2]}); settle(); break;
        case Op::Shake: {
            // A hard shake from side to side, then the device at rest again.
            for (int i = 0; i < 12; ++i) {
                float side = i % 2 == 0 ? 3.f : -3.f;
                after(i == 0 ? 0 : 0.05, [this, side] { host_.accel({side, -1, 0}); });
            }
            after(0.05, [this] { host_.accel({0, -1, 0}); });
            settle();
            break;
        }
        case Op::Online: host_.setOnline(c.word == "on"); settle(); break;
        case Op::Pause: e.setPaused(true); break;
        case Op::Resume: e.setPaused(false); break;
        case Op::CallState: host_.callState(c.value); settle(); break;
        case Op::Screenshot: {
            std::string error;
            if (!host_.screenshot(c.name, error)) eng::log::warning("script line " + std::to_string(c.line) + ": " + error);
            break;
        }
        case Op::AdConfig: {
            std::string error;
            if (!host_.adConfig(c.name, error)) fail(c, error);
            break;
        }
        case Op::Quit:
            quit_ = true;
            eng::Application::quit();
            break;
        default: expect(c); break;
    }
}

}  // namespace player
