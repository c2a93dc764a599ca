// The desktop's facts: online processors, /proc/meminfo, and the locale of the environment.
#include "engine/platform/host_facts.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace eng {

namespace {

int memoryMB() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long kb = 0;
    // Each pass reads a label and its number, then skips the rest of the line with its unit.
    // "MemTotal: 8388608 kB" gives 8192. A file that is missing or reads differently ends the
    // loop, and 0 is returned.
    while (meminfo >> key >> kb) {
        if (key == "MemTotal:") return static_cast<int>(kb / 1024);
        meminfo.ignore(256, '\n');
    }
    return 0;
}

}  // namespace

HostFacts hostFacts() {
    HostFacts f;
    long cpus = ::sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf returns -1 on failure, which becomes one processor.
    f.processors = cpus > 0 ? static_cast<int>(cpus) : 1;
    f.memoryMB = memoryMB();
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            f.locale = v;
            break;
        }
    }
    return f;
}

}  // namespace eng
