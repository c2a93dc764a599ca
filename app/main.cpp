// The player's entry point: options, then the game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/player.h"
#include "app/script.h"
#include "engine/core/log.h"

int main(int argc, char** argv) {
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
