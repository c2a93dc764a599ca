// The player: runs the game headless on the virtual clock (a window comes with the renderer).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

void usage() {
    std::puts(
        "usage: surprise-eggs [options]\n"
        "  --headless        run without a window\n"
        "  --frames N        end a headless run after N frames (default 300)\n"
        "  --seconds S       end a headless run after S seconds of game time\n"
        "  --fps N           the virtual clock's frames per second (default 60)\n"
        "  --seed N          seed of the random source\n"
        "  --data-dir DIR    data folder (default: ./data)\n"
        "  --help            this text");
}

bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    eng::EngineConfig config;
    config.dataDir = "data";
    double frames = 300, seconds = -1, fps = 60, seed = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](double& out) {
            if (i + 1 >= argc || !number(argv[++i], out)) {
                std::fprintf(stderr, "surprise-eggs: %s needs a number\n", argv[i - 1]);
                std::exit(2);
            }
        };
        if (a == "--help") {
            usage();
            return 0;
        } else if (a == "--headless") {
        } else if (a == "--frames") {
            value(frames);
        } else if (a == "--seconds") {
            value(seconds);
        } else if (a == "--fps") {
            value(fps);
        } else if (a == "--seed") {
            value(seed);
        } else if (a == "--data-dir" && i + 1 < argc) {
            config.dataDir = argv[++i];
        } else {
            std::fprintf(stderr, "surprise-eggs: unknown option %s (see --help)\n", argv[i]);
            return 2;
        }
    }
    if (fps <= 0) {
        std::fprintf(stderr, "surprise-eggs: --fps must be above 0\n");
        return 2;
    }
    config.frameStep = 1.0 / fps;
    config.seed = static_cast<uint64_t>(seed);

    eng::Engine engine(config);
    engine.scenes().setBuildList({"PrePostAd", "home"});
    if (!engine.scenes().loadSceneNow("PrePostAd")) return 1;
    if (seconds > 0)
        engine.runSeconds(seconds);
    else
        engine.runFrames(static_cast<int>(frames));
    std::printf("surprise-eggs: %d frames, %.2f s of game time, scene '%s'\n",
                engine.time().frameCount, engine.time().time,
                engine.scenes().activeScene().name().c_str());
    return 0;
}
