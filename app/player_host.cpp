/*
 * Carries out script steps on the running engine and reports what they lead to. Touches come in as
 * display pixels from the top left and pass through toInput to the scripted input source; the
 * rectangles that locate and guiControls find go back through toScript, so a script can aim at
 * them in its own units. The input source and the platform are looked up whenever they are needed,
 * since either may be absent. What the embedded server received is read from its log file.
 */
#include "app/player_host.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gui/canvas.h"
#include "engine/gui/gui_labels.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/renderers.h"
#include "engine/render/screen.h"

namespace player {
namespace {

std::optional<eng::KeyCode> keyNamed(std::string name) {
    // The name is a copy, so lower-casing leaves the caller's text alone. The lambda takes an
    // unsigned char because tolower is undefined for the negative values that a plain char can
    // hold.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (name == "back" || name == "escape") return eng::KeyCode::Escape;
    if (name == "space") return eng::KeyCode::Space;
    if (name == "return" || name == "enter") return eng::KeyCode::Return;
    if (name == "up") return eng::KeyCode::UpArrow;
    if (name == "down") return eng::KeyCode::DownArrow;
    if (name == "left") return eng::KeyCode::LeftArrow;
    if (name == "right") return eng::KeyCode::RightArrow;
    if (name == "menu") return eng::KeyCode::Menu;
    // Letters and digits are offsets from A and Alpha0: "c" gives A + 2, "7" gives Alpha0 + 7.
    // This holds only while the key codes of each group are consecutive.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z')
        return static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::A) + (name[0] - 'a'));
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return static_cast<eng::KeyCode>(static_cast<int>(eng::KeyCode::Alpha0) + (name[0] - '0'));
    return std::nullopt;
}

}  // namespace

// Engine and server are held by reference and must outlive the host. The log path is copied here,
// so a path the server gets later is not seen.
Host::Host(eng::Engine& engine, std::string screenshotDir, EmbeddedServer& server,
           std::string noLogReason)
    : engine_(engine),
      screenshotDir_(std::move(screenshotDir)),
      requestLog_(server.requestLog()),
      noLogReason_(std::move(noLogReason)),
      server_(server) {}

// Scripts count the device's display pixels from the top left (screen.h); input counts render
// pixels from the bottom left.
glm::vec2 Host::toInput(glm::vec2 p) const {
    // Scale first, then flip, because height() counts render pixels. With a scale of 0.5 and a
    // height of 400, the script point (100, 200) becomes (50, 300).
    const float k = eng::Screen::renderScale();
    return {p.x * k, static_cast<float>(eng::Screen::height()) - p.y * k};
}

// yTop already counts from the top, so only the scale is undone; a caller with bottom-left
// coordinates flips them first, as the camera part of locate does.
ScreenRect Host::toScript(float x, float yTop, float width, float height) const {
    const float k = eng::Screen::renderScale();
    return {x / k, yTop / k, width / k, height / k};
}

glm::vec2 Host::screenSize() {
    return {static_cast<float>(eng::Screen::displayWidth()),
            static_cast<float>(eng::Screen::displayHeight())};
}

std::vector<GuiControl> Host::guiControls() {
    std::vector<GuiControl> out;
    for (const eng::GuiControlLabel& l : eng::GuiLabels::lastFrame())
        out.push_back({l.label, l.drawer, toScript(l.rect.x, l.rect.y, l.rect.width, l.rect.height),
                       l.depth, l.alpha, l.takesInput});
    return out;
}

void Host::rotate(bool portrait) {
    eng::Screen::setOrientation(portrait ? eng::ScreenOrientation::Portrait
                                         : eng::ScreenOrientation::LandscapeLeft);
}

void Host::waitForRequests(double maxSeconds) {
    if (auto* p = eng::PlatformSystem::find()) p->web().awaitReplies(maxSeconds);
}

std::optional<std::vector<ServerRequest>> Host::serverRequests(std::string& why) {
    if (requestLog_.empty()) {
        why = noLogReason_;
        return std::nullopt;
    }
    // The log is read from its start on each call, so the result holds the requests logged so far,
    // not just the new ones.
    std::ifstream in(requestLog_);
    if (!in) {
        why = "cannot read the ad server's request log " + requestLog_;
        return std::nullopt;
    }
    std::vector<ServerRequest> out;
    std::string line;
    // The server writes whole lines; one being written as we read is left for the next look.
    while (std::getline(in, line)) {
        // With exceptions turned off, a line that does not parse gives a discarded value, which is
        // no object and is skipped below.
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_object()) continue;
        ServerRequest r;
        r.path = j.value("path", "");
        r.query = j.value("query", "");
        // The form is a list of pairs rather than a map, so repeated fields and their order
        // survive. Entries that are not two strings are dropped.
        if (auto form = j.find("form"); form != j.end() && form->is_array())
            for (auto& pair : *form)
                if (pair.is_array() && pair.size() == 2 && pair[0].is_string() &&
                    pair[1].is_string())
                    r.form.emplace_back(pair[0].get<std::string>(), pair[1].get<std::string>());
        out.push_back(std::move(r));
    }
    return out;
}

// Without a scripted input source the touch is dropped without a message, as are moves, releases,
// typed text and accelerations.
void Host::touchDown(int finger, glm::vec2 at) {
    if (auto* in = eng::scriptedInput()) in->press(toInput(at), finger);
}
void Host::touchMove(int finger, glm::vec2 at) {
    if (auto* in = eng::scriptedInput()) in->move(toInput(at), finger);
}
void Host::touchUp(int finger, glm::vec2 at) {
    if (auto* in = eng::scriptedInput()) in->release(toInput(at), finger);
}

void Host::key(const std::string& name, bool down) {
    auto code = keyNamed(name);
    auto* in = eng::scriptedInput();
    if (!code || !in) {
        eng::log::warning("script: no key named '" + name + "'");
        return;
    }
    down ? in->keyDown(*code) : in->keyUp(*code);
}

void Host::type(const std::string& text) {
    if (auto* in = eng::scriptedInput()) in->type(text);
}

void Host::accel(glm::vec3 g) {
    if (auto* in = eng::scriptedInput()) in->setAcceleration(g);
}

// UI objects are placed by their RectTransform, others by projecting them through the main camera.
// Either way the rectangle is cut to the screen, and nothing is returned when no area is left.
std::optional<ScreenRect> Host::locate(eng::GameObject& object) {
    float h = static_cast<float>(eng::Screen::height());
    if (auto* rt = object.getComponent<eng::RectTransform>()) {
        eng::Rect r = rt->visibleScreenRect();
        float x0 = std::max(r.x, 0.f), y0 = std::max(r.y, 0.f);
        float x1 = std::min(r.xMax(), static_cast<float>(eng::Screen::width())),
              y1 = std::min(r.yMax(), h);
        if (x1 <= x0 || y1 <= y0) return std::nullopt;
        return toScript(x0, y0, x1 - x0, y1 - y0);
    }
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return std::nullopt;
    // The screen rectangle of the object's meshes (and its children's), else of its position.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    bool any = false;
    auto add = [&](const glm::vec3& world) {
        glm::vec3 s = cam->worldToScreenPoint(world);
        // A point at or behind the camera has no usable screen position, so it must not widen the
        // rectangle.
        if (s.z <= 0) return;
        lo = glm::min(lo, glm::vec2(s));
        hi = glm::max(hi, glm::vec2(s));
        any = true;
    };
    for (eng::MeshFilter* mf : object.getComponentsInChildren<eng::MeshFilter>()) {
        if (!mf->mesh) continue;
        const eng::Bounds& b = mf->mesh->bounds();
        for (int i = 0; i < 8; ++i) {
            // The three bits of i choose max or min for x, y and z: i = 5 takes max x, min y, max
            // z. All eight corners are needed because the transform may rotate the box.
            glm::vec3 corner(i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                             i & 4 ? b.max().z : b.min().z);
            add(mf->transform().transformPoint(corner));
        }
    }
    if (!any) {
        // With no mesh corner in front of the camera, the object's position stands in, widened to
        // 40 by 40 render pixels so that there is an area to aim at.
        add(object.transform().position());
        if (!any) return std::nullopt;
        lo -= glm::vec2(20);
        hi += glm::vec2(20);
    }
    lo = glm::max(lo, glm::vec2(0));
    hi = glm::min(hi, glm::vec2(static_cast<float>(eng::Screen::width()), h));
    if (hi.x <= lo.x || hi.y <= lo.y) return std::nullopt;
    // Camera screen points count from the bottom, so the top edge is h - hi.y: with h = 400 and
    // hi.y = 300 it lies 100 from the top.
    return toScript(lo.x, h - hi.y, hi.x - lo.x, hi.y - lo.y);
}

void Host::setOnline(bool online) {
    if (auto* p = eng::PlatformSystem::find())
        p->reachability().force(online ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
                                       : eng::NetworkReachability::NotReachable);
    server_.setOnline(online);
}

bool Host::adConfig(const std::string& file, std::string& error) {
    return server_.applyConfigFile(file, error);
}

// The device's side sends the call state to whichever object listens for it.
void Host::callState(const std::string& state) {
    // References are gathered before any message goes out, because a handler may create or destroy
    // objects and so change the engine's list during the loop. The test before sending skips
    // references that no longer hold an object.
    std::vector<eng::Ref<eng::GameObject>> all;
    for (auto& o : engine_.objects()) all.emplace_back(o.get());
    for (auto& o : all)
        if (o) o->sendMessage("OnCallStateChange", state);
}

bool Host::screenshot(const std::string& file, std::string& error) {
    auto* render = engine_.subsystem<eng::RenderSystem>();
    std::filesystem::path path(file);
    // A relative name is placed under the screenshot directory, an absolute one is used as it is.
    if (path.is_relative()) path = std::filesystem::path(screenshotDir_) / path;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!render || !render->captureScreenshot(path.string())) {
        error = "no screenshot taken: this run draws nothing (no GL context)";
        return false;
    }
    return true;
}

std::vector<std::string> Host::openedUrls() {
    auto* p = eng::PlatformSystem::find();
    return p ? p->links().opened() : std::vector<std::string>{};
}

std::vector<AnalyticsRecord> Host::analytics() {
    std::vector<AnalyticsRecord> out;
    if (auto* p = eng::PlatformSystem::find())
        for (auto& e : p->analytics().events()) out.push_back({e.name, e.parameter, e.value});
    return out;
}

}  // namespace player
