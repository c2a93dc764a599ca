#pragma once
// Plays a parsed script against a running engine: each frame, before the engine steps, the
// runner performs the commands whose time has come. Input commands become timed touch events;
// expectations are checked when they are reached and a failed one ends the run.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/script.h"

namespace eng {
class Engine;
class GameObject;
struct TypeInfo;
}  // namespace eng

namespace player {

// A rectangle on the screen in script coordinates: pixels, origin at the top left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 center() const { return {x + width / 2, y + height / 2}; }
};

struct AnalyticsRecord {
    std::string name, parameter, value;
};

// A control the GUI drew in the last frame, in script coordinates.
struct GuiControl {
    std::string label;
    const eng::TypeInfo* drawer = nullptr;
    ScreenRect rect;
    int depth = 0;
    float alpha = 1;
    bool takesInput = false;
};

// One request the local ad server logged.
struct ServerRequest {
    std::string path, query;
    std::vector<std::pair<std::string, std::string>> form;
};

// What the runner needs from the player around it.
class PlayerHost {
public:
    virtual ~PlayerHost() = default;
    virtual eng::Engine& engine() = 0;
    // Touch input in script coordinates (top-left origin); the host converts.
    virtual void touchDown(int finger, glm::vec2 at) = 0;
    virtual void touchMove(int finger, glm::vec2 at) = 0;
    virtual void touchUp(int finger, glm::vec2 at) = 0;
    virtual void key(const std::string& name, bool down) = 0;
    // Text typed on the keyboard ('\b' backspace, '\n' enter).
    virtual void type(const std::string& text) = 0;
    virtual void accel(glm::vec3 g) = 0;
    // Where the main camera or the GUI shows an object; nullopt when it is not on screen.
    virtual std::optional<ScreenRect> locate(eng::GameObject& object) = 0;
    virtual void setOnline(bool online) = 0;
    virtual void callState(const std::string& state) = 0;
    virtual bool screenshot(const std::string& file, std::string& error) = 0;
    // Gives the local ad server a new configuration file; false with the reason.
    virtual bool adConfig(const std::string& file, std::string& error) = 0;
    virtual std::vector<std::string> openedUrls() = 0;
    virtual std::vector<AnalyticsRecord> analytics() = 0;
    // The device's display size in script coordinates.
    virtual glm::vec2 screenSize() = 0;
    // The GUI's controls of the last frame, in drawing order.
    virtual std::vector<GuiControl> guiControls() = 0;
    // Turns the device: the screen swaps its width and height when it changes orientation.
    virtual void rotate(bool portrait) = 0;
    // Lets the web requests in flight finish in real time, at most `maxSeconds`, the game's
    // clock standing still (the ad server logs a request as it arrives, on its own thread).
    virtual void waitForRequests(double maxSeconds) = 0;
    // The local ad server's request log; nullopt with the reason when there is none to read.
    virtual std::optional<std::vector<ServerRequest>> serverRequests(std::string& why) = 0;
};

// A script line that did not run because one of its prefixes did not hold.
struct SkippedLine {
    int line = 0;
    std::string text;       // the line as written
    std::string condition;  // the prefix that did not hold, e.g. if-object "Age Panel"
};

class ScriptRunner {
public:
    ScriptRunner(Script script, PlayerHost& host);
    // Call once before each engine step.
    void beforeFrame();
    bool finished() const { return next_ >= script_.commands.size() && steps_.empty(); }
    bool failed() const { return !failure_.empty(); }
    // "line N: <command>: <what was found>"
    const std::string& failure() const { return failure_; }
    bool quitRequested() const { return quit_; }
    const std::vector<SkippedLine>& skipped() const { return skipped_; }

private:
    struct Step {
        double at = 0;  // clock time
        int frame = 0;  // or frame count, whichever is later
        std::function<void()> action;
    };
    void start(const Command& c);
    void fail(const Command& c, const std::string& what);
    double now() const;
    int frame() const;
    void after(double seconds, std::function<void()> action);
    void settle();
    bool holds(const Condition& condition);
    eng::GameObject* target(const Command& c);
    std::optional<glm::vec2> aimGui(const Command& c);
    void tapAnswer(const Command& c);
    std::optional<glm::vec2> aim(const Command& c, std::optional<ScreenRect>* rect = nullptr);
    void tapAt(glm::vec2 at, double hold);
    void dragAt(glm::vec2 from, glm::vec2 to, double seconds);
    void pinchAt(glm::vec2 at, bool in);
    void scrub(const ScreenRect& rect, double seconds);
    // Swipes the scroll list that holds the command's target until the target shows whole;
    // `before` is where the target was before the last swipe (no move: the list is at its end).
    void scrollTo(const Command& c, int swipesLeft, std::optional<glm::vec2> before);
    void expect(const Command& c);

    Script script_;
    PlayerHost& host_;
    size_t next_ = 0;
    std::deque<Step> steps_;
    double lastStepAt_ = 0;
    std::string failure_;
    bool quit_ = false;
    std::vector<SkippedLine> skipped_;
};

}  // namespace player
