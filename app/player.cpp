/*
 * Sets up one play session from parsed options, runs its frames and prints a report at the end.
 * run() checks the script, profile, ad configuration and scene names, prepares the data folder,
 * starts the ad server, builds the engine and loads the first scene. Three lambdas then share its
 * locals by reference: frame decides whether to go on and steps the engine through timedStep,
 * which feeds FrameTimes, and report prints the totals and sets the exit status. A headless run
 * moves a virtual clock by a fixed step per frame, while a windowed one follows real time.
 */
#include "app/player.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/ads_report.h"
#include "app/demo_pictures.h"
#include "app/embedded_server.h"
#include "app/frame_times.h"
#include "app/player_host.h"
#include "app/recorder.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "engine/core/durable_files.h"
#include "engine/core/engine.h"
#include "engine/core/frame_loop.h"
#include "engine/core/load_workers.h"
#include "engine/core/log.h"
#include "engine/core/read_file.h"
#include "engine/gui/gui_labels.h"
#include "engine/input/input_source.h"
#include "engine/platform/device_profile.h"
#include "engine/platform/platform.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/runtime.h"

namespace player {
namespace {

// The longest a headless frame waits, in real time, for a reply in flight.
constexpr double kReplyWaitSeconds = 0.5;

bool displayPresent() {
#ifdef __EMSCRIPTEN__
    return true;  // the page's canvas
#else
    // Either X11 or Wayland is enough, and a variable that is set but empty counts as no display.
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
#endif
}

// A local file given by an option, up to the size such a file has; `why` says what is wrong.
std::optional<std::string> readFile(const std::string& path, std::string& why) {
    std::string text;
    if (!eng::readFile(path, text, eng::kLocalFileLimit, &why)) return std::nullopt;
    return text;
}

// Every scene the content has: the build list, then the other scene files by name.
std::vector<std::string> sceneNames(const std::string& contentDir, std::vector<std::string> names) {
    // With an error code the iterator does not throw for a missing folder: it starts at its end,
    // and the result is the build list alone.
    std::error_code ec;
    std::vector<std::string> files;
    for (auto& entry : std::filesystem::directory_iterator(contentDir + "/scenes", ec))
        if (entry.path().extension() == ".json" && entry.path().stem() != "build_list")
            files.push_back(entry.path().stem().string());
    // A directory is listed in no fixed order; sorting gives the same list on every machine.
    std::sort(files.begin(), files.end());
    // Names from the build list keep their place and are not repeated: a list of B, A with files
    // A, B and C gives B, A, C.
    for (auto& f : files)
        if (std::find(names.begin(), names.end(), f) == names.end()) names.push_back(f);
    return names;
}

// The data folder exists (made if need be), is a folder and takes files.
bool prepareDataDir(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
        error = "the data folder " + dir + " is not a folder";
        return false;
    }
    // create_directories returns false for a folder that already exists, so the error code and a
    // second look at the path decide, not its result.
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir, ec)) {
        error = "the data folder " + dir + " cannot be made" + (ec ? ": " + ec.message() : "");
        return false;
    }
    fs::path probe = fs::path(dir) / ".write-test";
    // Opening a real file shows whether the folder takes one. The stream is a temporary that
    // closes at the end of this statement, before the probe is removed.
    bool writable = static_cast<bool>(std::ofstream(probe) << "ok");
    fs::remove(probe, ec);
    if (!writable) {
        error = "the data folder " + dir + " is not writable";
        return false;
    }
    return true;
}

// A fresh folder under the system's temporary folder, so the demo never plays on real progress.
std::string makeTemporaryDataDir() {
    std::error_code ec;
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "surprise-eggs-XXXXXX").string();
    // mkdtemp makes the folder and writes its name over the X's in place, so `pattern` holds the
    // real path afterwards. An empty result tells the caller that it failed.
    if (ec || !mkdtemp(pattern.data())) return "";
    return pattern;
}

// A fresh headless device gets its identifier from the seed, so that requests that carry it
// repeat from run to run; a device in a window, or one that has an identifier, keeps its own.
void seedDeviceIdentifier(const std::string& dataDir, uint64_t seed) {
    const std::string path = dataDir + "/device-id";
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return;
    // The generator's sequence is fixed by the C++ standard, so the same seed starts the same
    // sequence on each run.
    std::mt19937_64 random(seed ^ 0x5eed'1d5eed'1d5eULL);
    // Two 64-bit numbers of 16 hex digits each make 32 characters, plus the terminator.
    char id[33];
    std::snprintf(id, sizeof id, "%016llx%016llx", static_cast<unsigned long long>(random()),
                  static_cast<unsigned long long>(random()));
    std::ofstream(path) << id << '\n';
}

// Builds the device in layers, later ones over earlier ones: the named or loaded profile, then the
// screen size and density, then language and locale. On failure the profile may be partly changed,
// so the caller must give it up.
bool makeProfile(const Options& o, eng::DeviceProfile& profile, std::string& error) {
    if (!o.device.empty()) {
        // A built-in name wins over a file of the same name; the file is tried only when no
        // profile has that name.
        std::optional<eng::DeviceProfile> p = eng::DeviceProfile::named(o.device);
        if (!p) p = eng::DeviceProfile::loadFile(o.device);
        if (!p) {
            error = "--device " + o.device +
                    ": not a profile name (phone, tablet, slow) nor a readable JSON profile";
            return false;
        }
        profile = *p;
    }
    // parseOptions sets both sides together, so a positive width means the height is given too.
    if (o.screenWidth > 0) {
        profile.screenWidth = o.screenWidth;
        profile.screenHeight = o.screenHeight;
    }
    if (o.dpi > 0) profile.screenDpi = static_cast<float>(o.dpi);
    // A language without a SystemLanguage of its own (Hindi) is set by its locale.
    nlohmann::json j = nlohmann::json::object();
    eng::SystemLanguage language;
    if (!o.language.empty()) {
        if (eng::parseSystemLanguage(o.language, language))
            j["systemLanguage"] = o.language;
        else
            j["locale"] = eng::localeForLanguageName(o.language);
    }
    // Comes after the language so that an explicit locale replaces one derived from it: for Hindi
    // with --locale de_AT, de_AT is what gets applied.
    if (!o.locale.empty()) j["locale"] = o.locale;
    std::string why;
    // With neither option given the object is empty and the profile keeps its own language and
    // locale.
    if (!j.empty() && !profile.applyJson(j.dump(), &why)) {
        error = "--language/--locale: " + why;
        return false;
    }
    return true;
}

// Writes in the order given, so the last value for a key stands. The variant has three types, so
// what is neither int nor float is a string.
void writeSettings(eng::SettingsStore& store, const std::vector<PresetSetting>& settings) {
    for (const PresetSetting& s : settings) {
        if (auto* i = std::get_if<int>(&s.value))
            store.setInt(s.key, *i);
        else if (auto* f = std::get_if<float>(&s.value))
            store.setFloat(s.key, *f);
        else
            store.setString(s.key, std::get<std::string>(s.value));
    }
}

}  // namespace

// Returns the exit status: 2 for a refused start, 1 for a script that failed, kSettingsLostStatus
// when settings were still unsaved at the end, and 0 otherwise.
int run(const Options& o) {
    // Taken before any other work, so the reported time to the first frame includes reading files,
    // starting the server and loading the first scene.
    const auto launched = std::chrono::steady_clock::now();
    // Negative until the first frame is done, which is how the frame lambda knows to set it once.
    double firstFrameMs = -1;
    bool headless = o.headless || !displayPresent();
    // Prints the reason and yields status 2, the same as main gives for a bad option, so a check
    // can return its result directly.
    auto refuse = [](const std::string& message) {
        std::fprintf(stderr, "surprise-eggs: %s\n", message.c_str());
        return 2;
    };
    // Everything is checked before the data folder is touched: a refused start writes nothing.
    const std::string contentDir =
        o.contentDir.empty() ? eng::EngineConfig{}.contentDir : o.contentDir;
    // A headless run with no script and no end plays the built-in demo.
    std::string scriptFile = o.script;
    bool demo = false;
    // If the demo script is not there, `demo` stays false and the run gets the default frame limit
    // further down.
    if (scriptFile.empty() && headless && o.frames < 0 && o.seconds < 0) {
        std::string file = contentDir + "/scripts/demo.txt";
        if (std::filesystem::exists(file)) {
            scriptFile = file;
            demo = true;
        }
    }
    std::optional<Script> script;
    if (!scriptFile.empty()) {
        std::string why;
        auto text = readFile(scriptFile, why);
        if (!text) return refuse("cannot read the script " + scriptFile + ": " + why);
        ParseError perr;
        script = parseScript(*text, perr);
        if (!script)
            return refuse(scriptFile + " line " + std::to_string(perr.line) + ": " + perr.message);
    }

    eng::EngineConfig config;
    config.seed = o.seed;
    // Seconds per frame: 60 fps gives about 0.0167. The parser lets through nothing below 1 fps,
    // so this does not divide by zero.
    config.frameStep = 1.0 / o.fps;
    config.realClock = !headless;
    config.calendarStart = o.date;
    config.contentDir = contentDir;
    // The parsed platform goes straight into the configuration; without the option its default
    // stays.
    if (!o.platform.empty() && !eng::parsePlatform(o.platform, config.platform))
        return refuse("--platform " + o.platform + " is not a platform name");

    eng::RuntimeOptions runtime;
    std::string error;
    if (!makeProfile(o, runtime.platform.profile, error)) return refuse(error);

    std::string adConfig;
    if (!o.adConfig.empty()) {
        if (o.adServer != "embedded")
            return refuse("--ad-config configures the embedded ad server only");
        std::string why;
        auto text = readFile(o.adConfig, why);
        if (!text) return refuse("--ad-config: cannot read " + o.adConfig + ": " + why);
        // Checked here, although the server starts much later, so that a bad file is refused
        // before the data folder is made.
        if (!EmbeddedServer::checkConfig(*text, error))
            return refuse("--ad-config " + o.adConfig + ": " + error);
        adConfig = *text;
    }

    std::vector<std::string> builds;
    std::string noBuildList;
    if (auto text = readFile(contentDir + "/scenes/build_list.json", noBuildList)) {
        // With exceptions off, broken JSON gives a discarded value, which is not an object. A
        // missing "scenes" key reads as null, which is not an array. Either way the list stays
        // empty and the fallback below applies.
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object() && j["scenes"].is_array())
            for (auto& n : j["scenes"])
                if (n.is_string()) builds.push_back(n.get<std::string>());
    }
    const std::vector<std::string> scenes = sceneNames(contentDir, builds);
    // Looks through the scene files as well as the build list, so a scene outside the build list
    // can be started directly.
    if (!o.scene.empty() && std::find(scenes.begin(), scenes.end(), o.scene) == scenes.end()) {
        std::string list;
        for (auto& n : scenes) list += (list.empty() ? "" : ", ") + n;
        return refuse("--scene " + o.scene + ": there is no such scene; the scenes are: " +
                      (list.empty() ? "none" : list));
    }

    Recorder recorder;
    if (!o.record.empty() && !recorder.open(o.record))
        return refuse("--record: cannot write " + o.record);

    std::string dataDir = o.dataDir;
    if (dataDir.empty()) {
        // The demo gets a fresh folder only when no --data-dir was given; with one, it plays in
        // that folder.
        dataDir = demo ? makeTemporaryDataDir() : defaultDataDir();
        if (dataDir.empty()) return refuse("cannot make a temporary data folder for the demo");
    }
    if (!prepareDataDir(dataDir, error)) return refuse(error);
    if (!demo) eng::durable::open(dataDir);
    config.dataDir = dataDir;
    // Needs the folder to exist, so it follows prepareDataDir; it also comes before the runtime is
    // installed, so the identifier file is in place by then.
    if (headless) seedDeviceIdentifier(dataDir, o.seed);
    // The built-in demo keeps pictures of what it plays, so that a newcomer sees the game.
    const std::string picturesDir =
        demo ? (std::filesystem::path(o.screenshotDir.empty() ? dataDir : o.screenshotDir) /
                "pictures")
                   .string()
             : std::string();
    if (headless) {
        std::string what = demo ? " (the built-in demo)" : script ? " (" + scriptFile + ")" : "";
        std::string where = demo ? "; its pictures go to " + picturesDir : "";
        std::printf("surprise-eggs: running headless%s; data folder %s%s\n", what.c_str(),
                    dataDir.c_str(), where.c_str());
        // Output to a pipe or file is buffered in full, so without the flush this line could stay
        // hidden until much later in the run.
        std::fflush(stdout);
    }

    // Asked for by a folder option, by the demo or by a screenshot command in the script; any one
    // of them makes a headless run open an offscreen window.
    bool screenshots = !o.screenshotDir.empty() || demo;
    if (script)
        for (const Command& c : script->commands) screenshots |= c.op == Op::Screenshot;
            // Headless runs draw only when something is to be photographed; the offscreen driver
            // gives a real GL context without a display (in the browser the page's canvas is the
            // one screen there is).
#ifndef __EMSCRIPTEN__
    if (headless && screenshots) setenv("SDL_VIDEODRIVER", "offscreen", 0);
#endif
    // The last argument, 0, keeps a driver the user has already chosen in the environment. It has
    // to be set before SDL starts its audio.
    if (headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    // A headless run gets a window for pictures alone, and neither real input nor sound.
    runtime.window = !headless || screenshots;
    runtime.sdlInput = !headless;
    runtime.sdlAudio = !headless;
    runtime.platform.mayLaunchLinks = !headless;

    // Declared before the engine and the host, so it is destroyed after both of them.
    EmbeddedServer server;
    // Started early but asked for readiness only after the runtime is installed; the engine is set
    // up in between.
    server.start(o.adServer, dataDir, adConfig);
    runtime.platform.caFile = server.caFile();
    // An explicit --online or --offline wins. Otherwise the embedded server counts as reachable
    // over the local network, and with any other server the platform's default is left alone.
    if (o.online)
        runtime.platform.reachability = *o.online
                                            ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
                                            : eng::NetworkReachability::NotReachable;
    else if (o.adServer == "embedded")
        runtime.platform.reachability = eng::NetworkReachability::ReachableViaLocalAreaNetwork;

    eng::Engine engine(config);
    // The emulated screen; on the desktop its window fits a laptop display.
    eng::ScreenState& screen = eng::Screen::state();
    // The screen state is shared by the whole process, so it is filled from the finished profile
    // before the runtime is installed.
    screen.width = runtime.platform.profile.screenWidth;
    screen.height = runtime.platform.profile.screenHeight;
    screen.dpi = runtime.platform.profile.screenDpi;
    screen.orientation = screen.width > screen.height ? eng::ScreenOrientation::LandscapeLeft
                                                      : eng::ScreenOrientation::Portrait;
    // The longer side is brought down to 900 and a smaller screen is not enlarged: 1080x1920 gives
    // 0.46875, a window of 506x900. Headless runs keep the full size.
    float fit =
        headless ? 1.f
                 : std::min(1.f, 900.f / static_cast<float>(std::max(screen.width, screen.height)));
    screen.windowWidth = static_cast<int>(static_cast<float>(screen.width) * fit);
    screen.windowHeight = static_cast<int>(static_cast<float>(screen.height) * fit);

    eng::InputSource& input = eng::installRuntime(engine, runtime);
    // The window behaves as the phone: closing it quits, leaving it pauses the app.
    input.setWindowEventHandler([&engine](const eng::WindowEvent& e) {
        switch (e.type) {
            case eng::WindowEvent::Type::Quit:
                engine.requestQuit();
                break;
            case eng::WindowEvent::Type::FocusLost:
                engine.setPaused(true);
                break;
            case eng::WindowEvent::Type::FocusGained:
                engine.setPaused(false);
                break;
            case eng::WindowEvent::Type::Resized:
                // Only the window's size changes; the emulated screen keeps the size of the
                // profile.
                eng::Screen::state().windowWidth = e.width;
                eng::Screen::state().windowHeight = e.height;
                break;
        }
    });
    // May be null, so later uses test it first.
    auto* platform = eng::PlatformSystem::find();
    if (!server.ready(error)) return refuse(error);
    // Without a platform system the device counts as online here.
    server.configure(engine, !platform || platform->reachability().current() !=
                                              eng::NetworkReachability::NotReachable);
    // Comes before the first scene is loaded, so that scene already finds the preset values.
    writeSettings(engine.settings(), o.settings);

    std::vector<std::string> visited;
    // The screen each scene came up on: a slow device's first game scene is at reduced size.
    std::vector<std::string> screenSizes;
    // Registered before the first load, so that scene is noted too. Both lists grow together, one
    // entry per scene, because the report pairs them by index.
    engine.scenes().onSceneLoaded([&](eng::Scene& s) {
        visited.push_back(s.name());
        screenSizes.push_back(std::to_string(eng::Screen::width()) + "x" +
                              std::to_string(eng::Screen::height()));
    });
    // The build list must not be empty, since its first entry is read just below when no --scene
    // is given.
    if (builds.empty()) {
        eng::log::error(
            "player: content/scenes/build_list.json is missing or empty; starting with "
            "\"PrePostAd\"");
        builds.push_back("PrePostAd");
    }
    engine.scenes().setBuildList(builds);
    const std::string first = o.scene.empty() ? engine.scenes().buildList()[0] : o.scene;
    if (!engine.scenes().loadSceneNow(first)) return refuse("there is no scene '" + first + "'");

    std::string noLog = o.adServer == "none"
                            ? "this run has no ad server (--ad-server none)"
                            : "the ad server at " + o.adServer + " keeps its own log";
    Host host(engine, o.screenshotDir.empty() ? dataDir : o.screenshotDir, server, noLog);
    std::unique_ptr<ScriptRunner> runner;
    // The script's contents move into the runner, so from here on the code asks whether there is a
    // runner, not whether there is a script.
    if (script) runner = std::make_unique<ScriptRunner>(std::move(*script), host);
    std::optional<DemoPictures> pictures;
    if (demo) pictures.emplace(host, picturesDir);
    // Scripts aim at GUI controls by their labels; a recording may name them too.
    eng::GuiLabels::setRecording(runner || !o.record.empty());

    FrameTimes frameTimes(first);
    // The engine's step alone: the time a frame costs on the main thread, without the waits
    // for the local server and the pacing around it.
    auto timedStep = [&] {
        // Asked before the step, because it is about the frame that is about to be drawn.
        const bool forPicture = pictures && pictures->drawsNextFrame();
        // A longer list after the step means a scene was loaded in it. If one step loads several,
        // the last is the one passed on.
        size_t scenesBefore = visited.size();
        auto begin = std::chrono::steady_clock::now();
        engine.step();
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count();
        frameTimes.add(ms, engine.scenes().isLoading(),
                       visited.size() > scenesBefore ? visited.back() : std::string(), forPicture);
    };

    int frameLimit = o.frames;
    // A headless run with no script and no limit would have nothing to end it. 300 frames are 5
    // seconds of game time at the default 60 fps.
    if (headless && !runner && frameLimit < 0 && o.seconds < 0) frameLimit = 300;
    double endTime = o.seconds > 0 ? o.seconds : -1;
    // Plays one frame, or returns false to end the run. The script acts first, so a quit it asks
    // for is seen by the tests below before another frame is stepped.
    auto frame = [&] {
        if (runner) {
            runner->beforeFrame();
            if (runner->failed()) return false;
        }
        if (engine.quitRequested()) return false;
        // The count is compared before the step: with --frames 10, a count of 9 still steps and a
        // count of 10 ends the run.
        if (frameLimit >= 0 && engine.time().frameCount >= frameLimit) return false;
        // Adding up frame steps leaves rounding errors: sixty steps of 1/60 may come to a hair
        // under 1. The small margin keeps that from costing an extra frame.
        if (endTime > 0 && engine.clock().now() >= endTime - 1e-9) return false;
        // The end of the script ends a headless run that has no limit of its own. With a limit the
        // game plays on until it is reached, and a window stays open.
        if (runner && runner->finished() && frameLimit < 0 && endTime < 0 && headless) return false;
        if (!o.record.empty()) recorder.beforeFrame();
        if (engine.virtualClock()) {
            // The virtual clock stands still while a reply is on its way, a picture is being
            // decoded or a scene's content or other load work is made ready, so that a fast
            // server is never timed out by frames that take no real time, and a busy machine
            // plays the same game, in the same frames, as an idle one.
            if (platform) platform->web().awaitReplies(kReplyWaitSeconds);
            // Each wait has an upper limit, so work that never finishes slows a frame down instead
            // of stopping the run.
            eng::awaitPictureJobs(kReplyWaitSeconds);
            engine.scenes().awaitLoads(eng::Engine::kLoadWaitSeconds);
            eng::loadwork::awaitIdle(eng::Engine::kLoadWaitSeconds);
            // Moves game time by exactly one step after the waits, however long they took, so the
            // step below sees the same time in each run.
            engine.virtualClock()->advance(config.frameStep);
            timedStep();
            if (pictures) pictures->afterFrame();
        } else {
            timedStep();  // paced to the frame rate by the frame loop
        }
        // Paired with beforeFrame above: both are skipped without --record, when the recorder was
        // not opened.
        if (!o.record.empty()) recorder.sample(engine.clock().now());
        if (firstFrameMs < 0)
            firstFrameMs = std::chrono::duration<double, std::milli>(
                               std::chrono::steady_clock::now() - launched)
                               .count();
        return true;
    };

    // Kept outside the report lambda, which sets it, so that run() can return it after the loop.
    int status = 0;
    auto report = [&] {
        status = runner && runner->failed() ? 1 : 0;
        // Saves before anything is printed, so the settings line further down counts the result of
        // this last attempt.
        const size_t unsavedSettings = engine.settings().saveAtExit();
        // A failed script keeps status 1 even when settings were lost too.
        if (status == 0 && unsavedSettings > 0) status = kSettingsLostStatus;
        // Done before the lists of taken and missing pictures are read below.
        if (pictures) pictures->finish();
        // Repeated log lines held back by the console are written now, so that they do not land in
        // the middle of the report.
        eng::log::flushConsoleRepeats();
        std::printf("report: frames %d, game time %.2f s, first frame after %.0f ms\n",
                    engine.time().frameCount, engine.time().time, firstFrameMs);
        frameTimes.print(stdout);
        std::string trail;
        for (auto& s : visited) trail += (trail.empty() ? "" : ", ") + s;
        std::printf("report: scenes visited: %s\n", trail.empty() ? "none" : trail.c_str());
        std::string sizes;
        // Scene names and sizes share an index, since the load callback adds to both at once.
        for (size_t i = 0; i < visited.size(); ++i)
            sizes += (i ? ", " : "") + visited[i] + " " + screenSizes[i];
        std::printf("report: screen size at each scene: %s\n",
                    sizes.empty() ? "none" : sizes.c_str());
        auto links = host.openedUrls();
        std::printf("report: links opened: %zu\n", links.size());
        for (auto& l : links) std::printf("  %s\n", l.c_str());
        auto events = host.analytics();
        std::printf("report: analytics events: %zu\n", events.size());
        for (auto& e : events)
            std::printf("  %s %s=%s\n", e.name.c_str(), e.parameter.c_str(), e.value.c_str());
        printAdsReport(engine, stdout);
        // A map lists the paths in sorted order, so two reports can be compared line by line. It
        // stays empty without a platform system.
        std::map<std::string, int> requests;
        if (platform) requests = platform->web().requestsByPath();
        int requestCount = 0;
        for (auto& [path, n] : requests) requestCount += n;
        std::printf("report: server requests: %d\n", requestCount);
        for (auto& [path, n] : requests) std::printf("  %s %d\n", path.c_str(), n);
        std::printf(
            "report: settings writes that did not reach the disk: %d (%zu changes still "
            "waiting)%s\n",
            engine.settings().failedWrites(), unsavedSettings,
            engine.settings().isReadOnly() ? "; the store is read-only" : "");
        if (runner) {
            const std::vector<SkippedLine>& skipped = runner->skipped();
            std::printf("report: script lines a prefix skipped: %zu%s\n", skipped.size(),
                        skipped.empty() || o.verbose ? "" : " (--verbose lists them)");
            if (o.verbose)
                for (const SkippedLine& l : skipped)
                    std::printf("  line %d (%s did not hold): %s\n", l.line, l.condition.c_str(),
                                l.text.c_str());
        }
        // The failure text is read only for status 1, which is set only when there is a runner, so
        // the pointer is not null there.
        std::printf("report: failures: %s; error log lines: %zu, warning log lines: %zu\n",
                    status == 1 ? runner->failure().c_str() : "none",
                    eng::log::total(eng::LogLevel::Error), eng::log::total(eng::LogLevel::Warning));
        if (pictures) {
            std::string files;
            for (const std::string& f : pictures->taken()) files += (files.empty() ? "" : ", ") + f;
            std::string missing;
            for (const std::string& m : pictures->missing())
                missing += (missing.empty() ? "; not shown this time: " : ", ") + m;
            std::printf("report: pictures of the demo in %s: %s%s\n", pictures->folder().c_str(),
                        files.empty() ? "none" : files.c_str(), missing.c_str());
        }
        // The failure goes to the error stream as well, where it is still seen when the report is
        // redirected to a file.
        if (status == 1) std::fprintf(stderr, "surprise-eggs: %s\n", runner->failure().c_str());
#ifdef __EMSCRIPTEN__
        // The browser's frame loop never returns: the run ends here, and the page hears its
        // status.
        std::fflush(stdout);
        emscripten_force_exit(status);
#endif
    };
    // The last argument asks for pacing, which is on only with the real clock; a virtual-clock run
    // goes as fast as its steps and waits allow.
    eng::runFrameLoop(frame, report, config.frameStep, !engine.virtualClock());
    return status;
}

}  // namespace player
