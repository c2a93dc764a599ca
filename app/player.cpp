#include "app/player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/embedded_server.h"
#include "app/player_host.h"
#include "app/recorder.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_source.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/runtime.h"

namespace player {
namespace {

bool displayPresent() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The build list: index 0 is the start-up scene.
std::vector<std::string> buildList(const eng::Engine& engine) {
    std::vector<std::string> names;
    auto text = readFile(engine.contentPath("scenes/build_list.json"));
    if (text) {
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object() && j["scenes"].is_array())
            for (auto& n : j["scenes"])
                if (n.is_string()) names.push_back(n.get<std::string>());
    }
    if (names.empty()) {
        eng::log::error("player: content/scenes/build_list.json is missing or empty; starting with \"PrePostAd\"");
        names.push_back("PrePostAd");
    }
    return names;
}

bool makeProfile(const Options& o, eng::DeviceProfile& profile, std::string& error) {
    if (!o.device.empty()) {
        std::optional<eng::DeviceProfile> p = eng::DeviceProfile::named(o.device);
        if (!p) p = eng::DeviceProfile::loadFile(o.device);
        if (!p) {
            error = "--device " + o.device + ": not a profile name (phone, tablet, slow) nor a readable JSON profile";
            return false;
        }
        profile = *p;
    }
    if (o.screenWidth > 0) {
        profile.screenWidth = o.screenWidth;
        profile.screenHeight = o.screenHeight;
    }
    if (o.dpi > 0) profile.screenDpi = static_cast<float>(o.dpi);
    if (!o.language.empty()) {
        nlohmann::json j = {{"systemLanguage", o.language}};
        std::string why;
        if (!profile.applyJson(j.dump(), &why)) {
            error = "--language " + o.language + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace

int run(const Options& o) {
    const auto launched = std::chrono::steady_clock::now();
    double firstFrameMs = -1;
    bool headless = o.headless || !displayPresent();
    // A headless run with no script and no end plays the built-in demo.
    std::string scriptFile = o.script;
    if (scriptFile.empty() && headless && o.frames < 0 && o.seconds < 0) {
        std::string demo = (o.contentDir.empty() ? eng::EngineConfig{}.contentDir : o.contentDir) + "/scripts/demo.txt";
        if (std::filesystem::exists(demo)) scriptFile = demo;
    }
    std::optional<Script> script;
    if (!scriptFile.empty()) {
        auto text = readFile(scriptFile);
        if (!text) {
            std::fprintf(stderr, "surprise-eggs: cannot read the script %s\n", scriptFile.c_str());
            return 2;
        }
        ParseError perr;
        script = parseScript(*text, perr);
        if (!script) {
            std::fprintf(stderr, "surprise-eggs: %s line %d: %s\n", scriptFile.c_str(), perr.line, perr.message.c_str());
            return 2;
        }
    }

    eng::EngineConfig config;
    config.dataDir = o.dataDir;
    config.seed = o.seed;
    config.frameStep = 1.0 / o.fps;
    config.realClock = !headless;
    if (!o.contentDir.empty()) config.contentDir = o.contentDir;
    if (!o.platform.empty() && !eng::parsePlatform(o.platform, config.platform)) {
        std::fprintf(stderr, "surprise-eggs: --platform %s is not a platform name\n", o.platform.c_str());
        return 2;
    }

    eng::RuntimeOptions runtime;
    std::string error;
    if (!makeProfile(o, runtime.platform.profile, error)) {
        std::fprintf(stderr, "surprise-eggs: %s\n", error.c_str());
        return 2;
    }
    bool screenshots = !o.screenshotDir.empty();
    if (script)
        for (const Command& c : script->commands) screenshots |= c.op == Op::Screenshot;
    // Headless runs draw only when something is to be photographed; the offscreen driver
    // gives a real GL context without a display.
    if (headless && screenshots) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    runtime.window = !headless || screenshots;
    runtime.sdlInput = !headless;
    runtime.sdlAudio = !headless;
    runtime.platform.mayLaunchLinks = !headless;

    EmbeddedServer server;
    if (!server.start(o.adServer, o.dataDir, error)) {
        std::fprintf(stderr, "surprise-eggs: %s\n", error.c_str());
        return 2;
    }
    runtime.platform.caFile = server.caFile();
    if (o.online)
        runtime.platform.reachability =
            *o.online ? eng::NetworkReachability::ReachableViaLocalAreaNetwork : eng::NetworkReachability::NotReachable;
    else if (o.adServer == "embedded")
        runtime.platform.reachability = eng::NetworkReachability::ReachableViaLocalAreaNetwork;

    eng::Engine engine(config);
    // The emulated screen; on the desktop its window fits a laptop display.
    eng::ScreenState& screen = eng::Screen::state();
    screen.width = runtime.platform.profile.screenWidth;
    screen.height = runtime.platform.profile.screenHeight;
    screen.dpi = runtime.platform.profile.screenDpi;
    screen.orientation = screen.width > screen.height ? eng::ScreenOrientation::LandscapeLeft
                                                      : eng::ScreenOrientation::Portrait;
    float fit = headless ? 1.f : std::min(1.f, 900.f / static_cast<float>(std::max(screen.width, screen.height)));
    screen.windowWidth = static_cast<int>(static_cast<float>(screen.width) * fit);
    screen.windowHeight = static_cast<int>(static_cast<float>(screen.height) * fit);

    eng::InputSource& input = eng::installRuntime(engine, runtime);
    // The window behaves as the phone: closing it quits, leaving it pauses the app.
    input.setWindowEventHandler([&engine](const eng::WindowEvent& e) {
        switch (e.type) {
            case eng::WindowEvent::Type::Quit: engine.requestQuit(); break;
            case eng::WindowEvent::Type::FocusLost: engine.setPaused(true); break;
            case eng::WindowEvent::Type::FocusGained: engine.setPaused(false); break;
            case eng::WindowEvent::Type::Resized:
                eng::Screen::state().windowWidth = e.width;
                eng::Screen::state().windowHeight = e.height;
                break;
        }
    });
    server.configure(engine);

    std::set<std::string> visited;
    engine.scenes().onSceneLoaded([&](eng::Scene& s) { visited.insert(s.name()); });
    engine.scenes().setBuildList(buildList(engine));
    const std::string first = o.scene.empty() ? engine.scenes().buildList()[0] : o.scene;
    if (!engine.scenes().loadSceneNow(first)) {
        std::fprintf(stderr, "surprise-eggs: there is no scene '%s'\n", first.c_str());
        return 2;
    }

    Host host(engine, o.screenshotDir.empty() ? o.dataDir : o.screenshotDir);
    std::unique_ptr<ScriptRunner> runner;
    if (script) runner = std::make_unique<ScriptRunner>(std::move(*script), host);

    Recorder recorder;
    if (!o.record.empty() && !recorder.open(o.record)) {
        std::fprintf(stderr, "surprise-eggs: cannot write %s\n", o.record.c_str());
        return 2;
    }

    int frameLimit = o.frames;
    if (headless && !runner && frameLimit < 0 && o.seconds < 0) frameLimit = 300;
    double endTime = o.seconds > 0 ? o.seconds : -1;
    for (;;) {
        if (runner) {
            runner->beforeFrame();
            if (runner->failed()) break;
        }
        if (engine.quitRequested()) break;
        if (frameLimit >= 0 && engine.time().frameCount >= frameLimit) break;
        if (endTime > 0 && engine.clock().now() >= endTime - 1e-9) break;
        if (runner && runner->finished() && frameLimit < 0 && endTime < 0 && headless) break;
        if (engine.virtualClock()) {
            engine.virtualClock()->advance(config.frameStep);
            engine.step();
        } else {
            // The desktop paces itself to the frame rate.
            auto next = std::chrono::steady_clock::now() + std::chrono::duration<double>(config.frameStep);
            engine.step();
            std::this_thread::sleep_until(next);
        }
        if (!o.record.empty()) recorder.sample(engine.clock().now());
        if (firstFrameMs < 0)
            firstFrameMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched).count();
    }

    int status = runner && runner->failed() ? 1 : 0;
    std::printf("report: frames %d, game time %.2f s, first frame after %.0f ms\n", engine.time().frameCount,
                engine.time().time, firstFrameMs);
    std::string scenes;
    for (auto& s : visited) scenes += (scenes.empty() ? "" : ", ") + s;
    std::printf("report: scenes visited: %s\n", scenes.empty() ? "none" : scenes.c_str());
    auto links = host.openedUrls();
    std::printf("report: links opened: %zu\n", links.size());
    for (auto& l : links) std::printf("  %s\n", l.c_str());
    auto events = host.analytics();
    std::printf("report: analytics events: %zu\n", events.size());
    for (auto& e : events) std::printf("  %s %s=%s\n", e.name.c_str(), e.parameter.c_str(), e.value.c_str());
    std::printf("report: settings writes that did not reach the disk: %d (%zu changes still waiting)%s\n",
                engine.settings().failedWrites(), engine.settings().unsavedChanges(),
                engine.settings().isReadOnly() ? "; the store is read-only" : "");
    std::printf("report: failures: %s; error log lines: %zu\n", status ? runner->failure().c_str() : "none",
                eng::log::total(eng::LogLevel::Error));
    if (status) std::fprintf(stderr, "surprise-eggs: %s\n", runner->failure().c_str());
    return status;
}

}  // namespace player
