/*
 * Plays a parsed script by turning its commands into touch, key and device input on the host,
 * spread over the frames of the running engine. beforeFrame drives it: it runs the queued steps
 * that are due and, once the queue is empty, starts the next command, which checks its prefixes
 * and then acts at once or queues steps through after() and settle(). Commands aimed at objects or
 * GUI controls first turn a name into a screen position, or record a failure. After a failure no
 * further command starts, though steps already queued still run. The step queue, the due time of
 * its last step and the failure text are the state these methods share.
 */
#include "app/script_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/script_answers.h"
#include "engine/gui/scroll_view.h"
#include "engine/platform/ads/ads_system.h"

namespace player {
namespace {

// Seconds the finger stays down in a plain tap and in a long tap.
constexpr double kTapHold = 0.05;
constexpr double kLongTapHold = 1.0;
// Scroll swipes share this duration, but their length comes from the list, not from
// kObjectSwipeLength.
constexpr double kObjectSwipeSeconds = 0.25;
constexpr float kObjectSwipeLength = 300;
constexpr double kPinchSeconds = 0.4;
// Distance between the two fingers at the closed and the open end of a pinch, in script pixels.
constexpr float kPinchNear = 40, kPinchFar = 180;
constexpr double kRequestWaitSeconds = 2;
// scroll-*: the most swipes one command makes, and how much of the list's viewport one swipe
// moves at most (the finger stays inside the viewport).
constexpr int kScrollSwipes = 100;
// A swipe is centred on the viewport, so at 0.8 the finger goes at most 40% of the viewport's size
// to either side of the centre.
constexpr float kScrollReach = 0.8f;

// Compares as text first, then as numbers if both strings parse to their end. The tolerance is
// 1e-5 for expected values up to 1 in size and grows with larger ones: expecting 200 accepts a
// difference of 0.002.
bool sameValue(const std::string& stored, const std::string& expected) {
    if (stored == expected) return true;
    char* e1 = nullptr;
    char* e2 = nullptr;
    double a = std::strtod(stored.c_str(), &e1), b = std::strtod(expected.c_str(), &e2);
    // strtod leaves its end pointer on the terminator for an empty string too, so without the
    // empty checks an empty setting would count as the number 0.
    return !stored.empty() && !expected.empty() && *e1 == '\0' && *e2 == '\0' &&
           std::abs(a - b) <= 1e-5 * std::max(1.0, std::abs(b));
}

// The text a player reads: rich-text tags (<color=...>, <b>, <i>, <size=...> and their ends)
// taken out.
std::string plainText(const std::string& s) {
    // "<b>Play</b>" becomes "Play", while a '<' that opens no known tag stays in the text, as in
    // "<3".
    if (s.find('<') == std::string::npos) return s;
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            size_t end = s.find('>', i);
            if (end != std::string::npos) {
                std::string tag = s.substr(i + 1, end - i - 1);
                // Dropping the slash and then everything from '=' on reduces "/color" and
                // "color=red" to the same word, so one comparison covers opening and closing tags.
                if (!tag.empty() && tag[0] == '/') tag.erase(0, 1);
                tag = tag.substr(0, tag.find('='));
                if (tag == "color" || tag == "b" || tag == "i" || tag == "size") {
                    i = end + 1;
                    continue;
                }
            }
        }
        out += s[i++];
    }
    return out;
}

// A script may write the label with its rich-text tags or as the player sees it; both match.
bool labelled(const GuiControl& g, const std::string& label) {
    return g.label == label || plainText(g.label) == label;
}

// The part of `r` inside the screen; empty when none is.
ScreenRect onScreen(const ScreenRect& r, glm::vec2 screen) {
    // Clips each edge to the screen: x = -20 with width 50 becomes x = 0 with width 30. A
    // rectangle that merely touches the screen's edge counts as outside.
    float x0 = std::max(r.x, 0.f), y0 = std::max(r.y, 0.f);
    float x1 = std::min(r.x + r.width, screen.x), y1 = std::min(r.y + r.height, screen.y);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Testing the width is enough, because onScreen gives either a rectangle with both sides positive
// or an empty one.
bool visible(const GuiControl& g, glm::vec2 screen) {
    return g.alpha > 0 && onScreen(g.rect, screen).width > 0;
}

std::string describe(const GuiControl& g) {
    std::string label = plainText(g.label);
    return (label.empty() ? std::string("a control without a label") : "'" + label + "'") +
           (g.drawer ? " of " + g.drawer->name : "");
}

// Tells target() to read the command's name as a component type instead of an object name. A new
// command that aims by component type through target() must be added here, or its type name is
// looked up as an object. TapGuiComponent is absent because aimGui looks up the type itself.
bool byType(Op op) {
    return op == Op::TapComponent || op == Op::SwipeComponent || op == Op::ScrubComponent ||
           op == Op::ScrollComponent || op == Op::PinchComponent || op == Op::HoldComponent;
}

// An active object with an enabled component of `type`, the n-th in creation order.
eng::GameObject* nthWith(eng::Engine& e, const eng::TypeInfo& type, int n, int& seen) {
    // n counts from 0, and an object adds at most one to the count. When the search fails, seen
    // holds the number of matching objects, which target() puts in its message; when it succeeds,
    // seen is n + 1.
    seen = 0;
    for (auto& o : e.objects()) {
        if (!o->activeInHierarchy()) continue;
        eng::Component* comp = o->getComponent(type);
        if (!comp || !comp->enabled()) continue;
        if (seen++ == n) return o.get();
    }
    return nullptr;
}

std::string quotedList(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += (s.empty() ? "'" : ", '") + w + "'";
    return s;
}

// A prefix as a script writes it: if-object "Age Panel".
std::string prefixText(const Condition& k) {
    // The word is looked up in the command table, so messages use the same spelling as the parser.
    // Names with a space get quotes.
    std::string word;
    for (const CommandInfo& info : commandTable())
        if (info.op == k.op) word = info.word;
    bool blank = k.name.find(' ') != std::string::npos;
    return word + " " + (blank ? "\"" + k.name + "\"" : k.name);
}

}  // namespace

ScriptRunner::ScriptRunner(Script script, PlayerHost& host)
    : script_(std::move(script)), host_(host) {}

double ScriptRunner::now() const {
    return host_.engine().clock().now();
}
int ScriptRunner::frame() const {
    return host_.engine().time().frameCount;
}

// Queues an action `seconds` after the step before it, or after now when the queue is empty. Times
// build on the previous step's due time, not on when it ran, so a slow frame does not stretch the
// rest of a gesture.
void ScriptRunner::after(double seconds, std::function<void()> action) {
    double base = steps_.empty() ? now() : lastStepAt_;
    lastStepAt_ = base + seconds;
    // A step with a delay behind another step also has to wait for a later frame, even if both are
    // due by time. A tap begun in frame 100 has its release held back to frame 101 or later, so
    // the game gets a frame with the finger down. Steps with no delay may share a frame.
    int minFrame = steps_.empty() ? frame() : steps_.back().frame + (seconds > 0 ? 1 : 0);
    steps_.push_back({lastStepAt_, minFrame, std::move(action)});
}

// The input of a finished gesture reaches the game in the next frame; the next command waits
// for it, so that an expectation right after a gesture sees its effect. The frame is counted
// from when the gesture's last step runs: a step due by time may run many frames after the
// frame it was queued for.
void ScriptRunner::settle() {
    int minFrame = steps_.empty() ? frame() : steps_.back().frame;
    steps_.push_back({steps_.empty() ? now() : lastStepAt_, minFrame, [this] {
                          // The wait goes to the front so that steps already queued behind this
                          // one are held back as well, such as the next tap of tapAnswer or the
                          // next look of scrollTo.
                          steps_.push_front({now(), frame() + 1, [] {}});
                      }});
}

// Keeps the first failure; later ones are usually its consequences and are dropped. It does not
// interrupt the caller, which has to return by itself.
void ScriptRunner::fail(const Command& c, const std::string& what) {
    if (failure_.empty()) failure_ = "line " + std::to_string(c.line) + ": " + c.text + ": " + what;
}

// Meant to be called once before the engine runs a frame. A command that queues nothing, such as
// an expectation that holds, lets the next one start within the same call, so several commands may
// run in one frame.
void ScriptRunner::beforeFrame() {
    for (;;) {
        // Just the front step is tested, so steps run strictly in queue order even if a later one
        // is already due. The 1e-9 absorbs rounding from adding up many small delays.
        while (!steps_.empty() && steps_.front().at <= now() + 1e-9 &&
               steps_.front().frame <= frame()) {
            // The step leaves the queue before its action runs, because the action may add steps
            // itself: settle() pushes one to the front, and popping afterwards would remove that
            // one instead.
            auto action = std::move(steps_.front().action);
            steps_.pop_front();
            action();
        }
        if (!steps_.empty() || failed() || quit_ || next_ >= script_.commands.size()) return;
        start(script_.commands[next_++]);
    }
}

// Finds the object a command names, by object name or by component type and index. A null result
// means the failure is already recorded, so callers just return.
eng::GameObject* ScriptRunner::target(const Command& c) {
    eng::Engine& e = host_.engine();
    if (!byType(c.op)) {
        eng::GameObject* o = e.find(c.name);
        if (!o)
            fail(c, "no object named '" + c.name + "'");
        else if (!o->activeInHierarchy())
            fail(c, "'" + c.name + "' is inactive");
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    const eng::TypeInfo* type = eng::TypeRegistry::find(c.name);
    if (!type) {
        fail(c, "no component type '" + c.name + "'");
        return nullptr;
    }
    int seen = 0;
    if (eng::GameObject* o = nthWith(e, *type, c.index, seen)) return o;
    fail(c, "found " + std::to_string(seen) + " active object(s) with " + c.name);
    return nullptr;
}

// The centre of the visible part of the N-th control with the label (tap-gui) or the N-th
// control taking input that a component of the type drew (tap-gui-component).
std::optional<glm::vec2> ScriptRunner::aimGui(const Command& c) {
    // This is the list from the last drawn frame, and `found` points into it, so the method hands
    // back a position by value.
    std::vector<GuiControl> controls = host_.guiControls();
    const eng::TypeInfo* type = nullptr;
    if (c.op == Op::TapGuiComponent && !(type = eng::TypeRegistry::find(c.name))) {
        fail(c, "no component type '" + c.name + "'");
        return std::nullopt;
    }
    int seen = 0;
    const GuiControl* found = nullptr;
    for (const GuiControl& g : controls) {
        // Matches are counted whether or not they can be seen, so the index also steps over
        // controls that are off the screen. The count starts at 0.
        bool match = type ? g.takesInput && g.drawer && g.drawer->isA(*type) : labelled(g, c.name);
        if (match && seen++ == c.index) {
            found = &g;
            break;
        }
    }
    if (!found) {
        if (type) {
            fail(c, c.name + " drew " + std::to_string(seen) +
                        " control(s) taking input in the last frame");
        } else {
            // Lists up to 12 different labels that were drawn, so that a misspelt label in a
            // script is easy to spot.
            std::vector<std::string> shown;
            for (const GuiControl& g : controls)
                if (std::string text = plainText(g.label);
                    !text.empty() && std::find(shown.begin(), shown.end(), text) == shown.end() &&
                    shown.size() < 12)
                    shown.push_back(text);
            fail(c, std::to_string(seen) + " GUI control(s) labelled '" + c.name +
                        "' in the last frame" +
                        (shown.empty() ? " (no labelled controls)"
                                       : "; labels: " + quotedList(shown)));
        }
        return std::nullopt;
    }
    // Aiming at the visible part keeps the tap on the screen: a control from x = -20 to 30 is
    // tapped at x = 15, not at its own centre of 5.
    ScreenRect inside = onScreen(found->rect, host_.screenSize());
    if (inside.width <= 0) {
        fail(c, "the control is off the screen");
        return std::nullopt;
    }
    // A control in front that takes input would take the tap (lower depth is in front; at equal
    // depth the later one).
    glm::vec2 at = inside.center();
    auto contains = [&](const ScreenRect& r) {
        return at.x >= r.x && at.x < r.x + r.width && at.y >= r.y && at.y < r.y + r.height;
    };
    // Controls later in the list win at equal depth, hence <= here and a strict < for the earlier
    // ones below. With the target at depth 0, a later control at depth 0 covers it but an earlier
    // one at depth 0 does not.
    for (const GuiControl* g = found + 1; g != controls.data() + controls.size(); ++g)
        if (g->takesInput && g->depth <= found->depth && contains(g->rect))
            return fail(c, "the control is covered by " + describe(*g)), std::nullopt;
    for (const GuiControl* g = controls.data(); g != found; ++g)
        if (g->takesInput && g->depth < found->depth && contains(g->rect))
            return fail(c, "the control is covered by " + describe(*g)), std::nullopt;
    return at;
}

// Taps, one after another, the GUI controls labelled with the answer published under the name.
void ScriptRunner::tapAnswer(const Command& c) {
    const std::vector<std::string>* answer = eng::ScriptAnswers::find(c.name);
    if (!answer) return fail(c, "no answer is published under '" + c.name + "'");
    const std::vector<std::string> labels = *answer;
    // The positions are all worked out now, while the taps are merely queued, so the controls must
    // stay in place as the taps play. If a label is not found, the taps queued for the labels
    // before it still run.
    for (const std::string& label : labels) {
        // A copy of the command with the label as its name lets aimGui do the search, and failures
        // still carry the line and text of the script's own command.
        Command key = c;
        key.op = Op::TapGui;
        key.name = label;
        key.index = 0;
        auto at = aimGui(key);
        if (!at) return;
        tapAt(*at, kTapHold);
    }
}

// Answers without recording a failure: an unknown object or component type simply makes the
// condition false, and the command is skipped.
bool ScriptRunner::holds(const Condition& k) {
    eng::Engine& e = host_.engine();
    switch (k.op) {
        case Op::IfScene:
            return e.scenes().activeScene().name() == k.name;
        case Op::IfObject: {
            eng::GameObject* o = e.find(k.name);
            return o && o->activeInHierarchy();
        }
        case Op::IfComponent: {
            const eng::TypeInfo* type = eng::TypeRegistry::find(k.name);
            int seen = 0;
            return type && nthWith(e, *type, 0, seen);
        }
        case Op::IfGui: {
            glm::vec2 screen = host_.screenSize();
            auto controls = host_.guiControls();
            return std::any_of(controls.begin(), controls.end(), [&](const GuiControl& g) {
                return labelled(g, k.name) && visible(g, screen);
            });
        }
        default:
            return false;
    }
}

// Gives the centre of the target's rectangle as the host locates it. When a position is returned,
// `rect`, if passed, has been filled too; otherwise a failure is recorded.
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

// Both touches use finger 0. The release comes `hold` seconds after the press and not before the
// next frame.
void ScriptRunner::tapAt(glm::vec2 at, double hold) {
    after(0, [this, at] { host_.touchDown(0, at); });
    after(hold, [this, at] { host_.touchUp(0, at); });
    settle();
}

void ScriptRunner::dragAt(glm::vec2 from, glm::vec2 to, double seconds) {
    double step = host_.engine().config().frameStep;
    // About one move a frame, and at least two: 0.25 seconds at a frame step of 0.02 gives 12.5,
    // rounded up to 13 moves.
    int n = std::max(2, static_cast<int>(std::ceil(seconds / step)));
    after(0, [this, from] { host_.touchDown(0, from); });
    for (int i = 1; i <= n; ++i) {
        // The last move has i == n and lands on `to`, so the finger is already at the end when the
        // release follows one frame step later.
        glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(n));
        after(seconds / n, [this, p] { host_.touchMove(0, p); });
    }
    after(step, [this, to] { host_.touchUp(0, to); });
    settle();
}

// The fingers lie on a horizontal line, evenly about `at`. Pinching in at x = 200 moves them from
// 110 and 290 to 180 and 220.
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
        // Both fingers move in one step, so the game does not see a frame in which one has moved
        // and the other has not.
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
    // At least 8 moves however short the time is. A lower count makes longer jumps along the path,
    // so a quick scrub covers the rectangle more coarsely.
    int moves = std::max(8, static_cast<int>(seconds / step));
    const int rows = 8;
    std::vector<glm::vec2> path;
    for (int row = 0; row < rows; ++row) {
        // Each row runs through the middle of its eighth of the height: for a height of 80 the
        // rows lie 5, 15 and so on up to 75 pixels below the top.
        float y = r.y + r.height * (row + 0.5f) / rows;
        bool leftToRight = row % 2 == 0;
        // Two points a row, 5% in from the sides, with the direction alternating so that the end
        // of one row lies right above the start of the next.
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
        // Moves on to the segment that contains the wanted distance. For a 100 by 80 rectangle a
        // row is 90 long and a step down 10, so a distance of 95 passes the first row and ends
        // halfway down the first step. The last segment is never left, which keeps `seg` within
        // the path.
        while (seg < path.size() - 1 && segStart + glm::length(path[seg] - path[seg - 1]) < want) {
            segStart += glm::length(path[seg] - path[seg - 1]);
            ++seg;
        }
        float len = glm::length(path[seg] - path[seg - 1]);
        // The clamp absorbs rounding at the ends of a segment, and a segment of no length, as in a
        // rectangle without height, counts as finished instead of dividing by zero.
        float t = len > 0 ? std::clamp((want - segStart) / len, 0.f, 1.f) : 1.f;
        last = path[seg - 1] + (path[seg] - path[seg - 1]) * t;
        after(seconds / moves, [this, p = last] { host_.touchMove(0, p); });
    }
    after(step, [this, last] { host_.touchUp(0, last); });
    settle();
}

namespace {

// How far (screen pixels, + down or right) the list's content must move for `item` to show
// whole in `viewport`; an item larger than the viewport is brought to its top or left edge.
glm::vec2 scrollNeeded(const eng::Rect& item, const eng::Rect& viewport) {
    auto axis = [](float lo, float hi, float viewLo, float viewHi) {
        // With a viewport from 100 to 500, an item at 80 to 120 needs +20 and one at 520 to 560
        // needs -60. An item at 150 to 700 cannot fit, so it gets -50, which puts its start at the
        // viewport's start. The size test has to come before the test of the far edge for that.
        if (lo < viewLo || hi - lo > viewHi - viewLo) return viewLo - lo;
        if (hi > viewHi) return viewHi - hi;
        return 0.f;
    };
    return {axis(item.x, item.xMax(), viewport.x, viewport.xMax()),
            axis(item.y, item.yMax(), viewport.y, viewport.yMax())};
}

}  // namespace

// Makes one swipe, then queues itself to measure again, until the item is in view or a limit is
// reached. `before` is the item's position before the previous swipe, and is empty on the first
// call.
void ScriptRunner::scrollTo(const Command& c, int swipesLeft, std::optional<glm::vec2> before) {
    eng::GameObject* o = target(c);
    if (!o) return;
    auto* item = o->getComponent<eng::RectTransform>();
    eng::Transform* parent = o->transform().parent();
    // The search starts at the parent, so a target that is a scroll list itself is scrolled within
    // the list around it.
    auto* list =
        item && parent ? parent->gameObject().getComponentInParent<eng::ScrollView>() : nullptr;
    auto* port = list ? list->getComponent<eng::RectTransform>() : nullptr;
    if (!port) return fail(c, "'" + o->name() + "' is not in a scroll list");
    const eng::Rect at = item->screenRect(), viewport = port->visibleScreenRect();
    glm::vec2 need = scrollNeeded(at, viewport);
    // An axis the list cannot scroll is ignored; otherwise an item cut off on that side would
    // never count as in view.
    if (!list->horizontal) need.x = 0;
    if (!list->vertical) need.y = 0;
    // Half a pixel is rounding, not a cut.
    if (std::abs(need.x) < 0.5f && std::abs(need.y) < 0.5f) return;
    // The last swipe left the item exactly where it was, so the list is taken to be at its end and
    // more swipes would not help.
    if (before && glm::vec2(at.x, at.y) == *before)
        return fail(c, "the list does not scroll any further towards '" + o->name() + "'");
    if (swipesLeft == 0)
        return fail(c, "'" + o->name() + "' is still not in view after " +
                           std::to_string(kScrollSwipes) + " swipes");
    std::optional<ScreenRect> shown = host_.locate(port->gameObject());
    if (!shown || viewport.height <= 0 || viewport.width <= 0)
        return fail(c, "the scroll list is not on the screen");
    // One axis a swipe, a little past the edge so that the item ends inside.
    const bool vertical = std::abs(need.y) >= 0.5f;
    const float needed = vertical ? need.y : need.x,
                span = vertical ? viewport.height : viewport.width;
    // In the engine's pixels: with a viewport 400 high, a need of -60 gives a swipe of 64, while a
    // need of 900 is cut to 320 and takes further rounds.
    const float pixels = std::min(std::abs(needed) + 4, span * kScrollReach);
    // Converts engine pixels to script pixels, since the scene may render at another resolution.
    // If the host locates a 400 pixel viewport as 800 high, a swipe of 64 becomes 128 for the
    // finger.
    const float toScript =
        vertical ? shown->height / viewport.height : shown->width / viewport.width;
    const glm::vec2 dir =
        (vertical ? glm::vec2(0, 1) : glm::vec2(1, 0)) * (needed > 0 ? 1.f : -1.f);
    const glm::vec2 half = dir * (pixels * toScript / 2);
    dragAt(shown->center() - half, shown->center() + half, kObjectSwipeSeconds);
    const glm::vec2 was(at.x, at.y);
    // Runs behind the wait that dragAt queued through settle(), so the position is measured after
    // the game has had a frame to handle the release. The reference to `c` outlives this call, so
    // `c` has to be an element of script_.commands, not a local copy.
    after(0, [this, &c, swipesLeft, was] { scrollTo(c, swipesLeft - 1, was); });
}

// Checks the state as it is now and queues no steps; a mismatch is recorded through fail().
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
            // The word "missing" in place of a value asks for the setting to be absent.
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
            // One opened link that begins with the given text is enough, so a script can leave out
            // a changing tail.
            auto urls = host_.openedUrls();
            bool any = std::any_of(urls.begin(), urls.end(),
                                   [&](const std::string& u) { return u.rfind(c.name, 0) == 0; });
            if (!any)
                fail(
                    c, urls.empty() ? "no link was opened" : "the links opened were: " + [&] {
                        std::string s;
                        for (auto& u : urls) s += (s.empty() ? "" : ", ") + u;
                        return s;
                    }());
            break;
        }
        case Op::ExpectEvent: {
            std::string param, value;
            if (!c.value.empty()) {
                // Splits at the first '=', so a value may contain further ones: "a=b=c" is
                // parameter "a" with value "b=c". Without PARAM=VALUE, an event with the right
                // name is enough.
                param = c.value.substr(0, c.value.find('='));
                value = c.value.substr(c.value.find('=') + 1);
            }
            auto events = host_.analytics();
            bool any = std::any_of(events.begin(), events.end(), [&](const AnalyticsRecord& r) {
                return r.name == c.name &&
                       (param.empty() || (r.parameter == param && r.value == value));
            });
            if (!any) {
                std::string seen;
                for (auto& r : events)
                    if (r.name == c.name)
                        seen += (seen.empty() ? "" : ", ") + r.parameter + "=" + r.value;
                fail(c, seen.empty() ? "no such event was logged"
                                     : "the event was logged with " + seen);
            }
            break;
        }
        case Op::ExpectGui: {
            glm::vec2 screen = host_.screenSize();
            auto controls = host_.guiControls();
            bool shown = std::any_of(controls.begin(), controls.end(), [&](const GuiControl& g) {
                return labelled(g, c.name) && visible(g, screen);
            });
            // A control that is drawn fully transparent or off the screen satisfies "missing",
            // since the check is about what a player can see.
            if (shown && c.word == "missing") fail(c, "the GUI shows it");
            if (!shown && c.word == "visible") {
                bool drawn = std::any_of(controls.begin(), controls.end(),
                                         [&](const GuiControl& g) { return labelled(g, c.name); });
                fail(c, drawn ? "it is drawn invisible or off the screen"
                              : "no GUI control has that label");
            }
            break;
        }
        case Op::ExpectRequest: {
            // Requests run in the background, so the ones just triggered get time to finish before
            // the log is read.
            host_.waitForRequests(kRequestWaitSeconds);
            std::string why;
            auto requests = host_.serverRequests(why);
            if (!requests) {
                fail(c, why);
                break;
            }
            std::string field, value;
            if (!c.value.empty()) {
                field = c.value.substr(0, c.value.find('='));
                value = c.value.substr(c.value.find('=') + 1);
            }
            // SCRIPT is the script's file name or its path, with "?query" when it has one.
            auto isScript = [&](const ServerRequest& r) {
                std::string full = r.query.empty() ? r.path : r.path + "?" + r.query;
                // The added slash makes the name match whole path parts: "save.php" matches
                // "/game/save.php" but not "/game/autosave.php".
                for (const std::string& p : {r.path, full})
                    if (p == c.name || (p.size() > c.name.size() && p.ends_with("/" + c.name)))
                        return true;
                return false;
            };
            auto hasField = [&](const ServerRequest& r) {
                return std::any_of(r.form.begin(), r.form.end(), [&](const auto& f) {
                    return f.first == field && f.second == value;
                });
            };
            int count = 0;
            std::vector<std::string> seen;
            bool any = false;
            for (const ServerRequest& r : *requests) {
                if (!isScript(r)) continue;
                ++count;
                // The field and its value must occur in the same request to the script. Without a
                // field, a request to the script is enough, so the messages below about fields are
                // reached just when one was given.
                if (field.empty() || hasField(r)) any = true;
                // Collects the different values the field did have, for the failure message.
                for (const auto& f : r.form)
                    if (f.first == field &&
                        std::find(seen.begin(), seen.end(), f.second) == seen.end())
                        seen.push_back(f.second);
            }
            if (any) break;
            if (count == 0)
                fail(c, "no request to that script among " + std::to_string(requests->size()) +
                            " request(s)");
            else if (seen.empty())
                fail(c, std::to_string(count) + " request(s) to it, none with the field " + field);
            else
                fail(c, std::to_string(count) + " request(s) to it with " + field + " = " +
                            quotedList(seen));
            break;
        }
        default:
            break;
    }
}

// Called with an empty step queue, so delays queued here count from now. The prefixes are tested
// at this moment, after the earlier commands have played out; the first one that fails is noted in
// skipped_ and the command does nothing.
void ScriptRunner::start(const Command& c) {
    eng::Engine& e = host_.engine();
    for (const Condition& k : c.conditions)
        if (!holds(k)) {
            skipped_.push_back({c.line, c.text, prefixText(k)});
            return;
        }
    // Reads a position from two neighbouring numbers, so c.numbers must hold entries i and i + 1.
    auto xy = [&](size_t i) {
        return glm::vec2(static_cast<float>(c.numbers[i]), static_cast<float>(c.numbers[i + 1]));
    };
    switch (c.op) {
        case Op::Wait:
            after(c.numbers[0], [] {});
            break;
        case Op::Frames: {
            int until = frame() + static_cast<int>(c.numbers[0]);
            // Pushed directly, because after() cannot ask for more than one frame ahead. The step
            // is due by time at once and waits just for the count: 3 frames from frame 100 end at
            // frame 103. lastStepAt_ is set by hand to stay in line with the queue's last step.
            steps_.push_back({now(), until, [] {}});
            lastStepAt_ = now();
            break;
        }
        case Op::Tap:
            tapAt(xy(0), kTapHold);
            break;
        case Op::LongTap:
            tapAt(xy(0), kLongTapHold);
            break;
        case Op::Press:
            // Press, Move and Release act at once on finger 0, and the finger stays down between
            // commands until a Release.
            host_.touchDown(0, xy(0));
            settle();
            break;
        case Op::Move:
            host_.touchMove(0, xy(0));
            settle();
            break;
        case Op::Release:
            host_.touchUp(0, xy(0));
            settle();
            break;
        case Op::Swipe:
            dragAt(xy(0), xy(2), c.numbers[4]);
            break;
        case Op::Pinch:
            pinchAt(xy(0), c.word == "in");
            break;
        case Op::TapObject:
        case Op::TapComponent:
            if (auto at = aim(c)) tapAt(*at, kTapHold);
            break;
        case Op::SwipeObject:
        case Op::SwipeComponent:
            if (auto at = aim(c)) {
                // The origin is at the top left, so up is negative y. A word other than up, down
                // or left means right.
                glm::vec2 d = c.word == "up"     ? glm::vec2(0, -1)
                              : c.word == "down" ? glm::vec2(0, 1)
                              : c.word == "left" ? glm::vec2(-1, 0)
                                                 : glm::vec2(1, 0);
                dragAt(*at, *at + d * kObjectSwipeLength, kObjectSwipeSeconds);
            }
            break;
        case Op::ScrollObject:
        case Op::ScrollComponent:
            scrollTo(c, kScrollSwipes, std::nullopt);
            break;
        case Op::ScrubObject:
        case Op::ScrubComponent: {
            std::optional<ScreenRect> rect;
            // `rect` can be read without a check here, because aim() fills it whenever it returns
            // a position.
            if (aim(c, &rect)) scrub(*rect, c.numbers[0]);
            break;
        }
        case Op::PinchObject:
        case Op::PinchComponent:
            if (auto at = aim(c)) pinchAt(*at, c.word == "in");
            break;
        case Op::TapGui:
        case Op::TapGuiComponent:
            if (auto at = aimGui(c)) tapAt(*at, kTapHold);
            break;
        case Op::TapAnswer:
            tapAnswer(c);
            break;
        case Op::HoldObject:
        case Op::HoldComponent:
            if (auto at = aim(c)) tapAt(*at, c.numbers[0]);
            break;
        case Op::Rotate:
            host_.rotate(c.word == "portrait");
            settle();
            break;
        case Op::LoadScene:
            if (!e.scenes().loadScene(c.name))
                fail(c, "there is no scene '" + c.name + "'");
            else
                settle();
            break;
        case Op::CloseAd:
        case Op::ClickAd: {
            auto* ads = eng::ads::AdsSystem::find();
            bool done = ads && (c.op == Op::CloseAd ? ads->closeShownAd() : ads->clickShownAd());
            if (!done)
                fail(c, "no full-screen ad is showing");
            else
                settle();
            break;
        }
        case Op::Key: {
            std::string name = c.name;
            // "down" leaves the key held until a later "up", while "press" lets go by itself one
            // frame step later.
            if (c.word == "down" || c.word == "press") host_.key(name, true);
            if (c.word == "up") host_.key(name, false);
            if (c.word == "press")
                after(host_.engine().config().frameStep, [this, name] { host_.key(name, false); });
            settle();
            break;
        }
        case Op::Type:
            host_.type(c.name);
            settle();
            break;
        case Op::Accel:
            host_.accel({c.numbers[0], c.numbers[1], c.numbers[2]});
            settle();
            break;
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
        case Op::Online:
            host_.setOnline(c.word == "on");
            settle();
            break;
        case Op::Pause:
            // Pause and Resume queue no wait, so the next command may start in the same frame.
            e.setPaused(true);
            break;
        case Op::Resume:
            e.setPaused(false);
            break;
        case Op::CallState:
            host_.callState(c.value);
            settle();
            break;
        case Op::Screenshot: {
            std::string error;
            // A failed screenshot is logged as a warning and the script goes on, unlike a failed
            // AdConfig, which fails the script.
            if (!host_.screenshot(c.name, error))
                eng::log::warning("script line " + std::to_string(c.line) + ": " + error);
            break;
        }
        case Op::AdConfig: {
            std::string error;
            if (!host_.adConfig(c.name, error)) fail(c, error);
            break;
        }
        case Op::Quit:
            // Keeps beforeFrame from starting further commands while the application shuts down.
            quit_ = true;
            eng::Application::quit();
            break;
        default:
            // The Expect operations end up here; an operation that expect() does not know is
            // ignored.
            expect(c);
            break;
    }
}

}  // namespace player
