// contentgen <out-dir>: writes the game's generated content into <out-dir>.
#include <cstdio>

#include "generate.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: contentgen <out-dir>\n");
        return 2;
    }
    contentgen::OutputFiles out(argv[1]);
    int failures = contentgen::generateAll(out);
    std::printf("contentgen: %d files written to %s, %d failed\n", out.written(), argv[1],
                failures);
    return failures == 0 ? 0 : 1;
}
