// The player's entry point: options, then the game.
#include <cstdio>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/options.h"
#include "app/player.h"
#include "app/script.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // The C library's default threshold, held fixed: left to itself it rises after the first big
    // free, and from then on decoded pictures and sounds, let go once the GPU or the mixer has
    // them, stay in the heap instead of going back to the system.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    bool help = false;
    auto options = player::parseOptions(args, error, help);
    if (help) {
        std::fputs(player::usageText(), stdout);
        std::fputs(player::commandHelp().c_str(), stdout);
        return 0;
    }
    if (!options) {
        std::fprintf(stderr, "surprise-eggs: %s\n", error.c_str());
        return 2;
    }
    // The terminal shows what needs attention, once; the engine log keeps every line.
    eng::log::setConsoleLevel(eng::LogLevel::Warning);
    eng::log::setConsoleCollapse(true);
    return player::run(*options);
}
