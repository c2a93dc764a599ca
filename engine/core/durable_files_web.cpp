// Durable files in the browser: the page's start (durable_files.js, run before main) mounts
// IDBFS at Module.qvDurableRoot and loads it from IndexedDB; a durable folder lies under it, and
// FS.syncfs copies it back after writes. A write counts as pending until a copy that began
// after it answers; a copy that fails counts its writes as failed and logs once per run of them.
// Limits: one copy runs at a time (writes during it wait for the next); the copy is of the whole
// folder's changed files, as IDBFS does it.
#include <emscripten.h>

#include "engine/core/durable_files.h"
#include "engine/core/log.h"

namespace eng::durable {

namespace {

int waiting = 0;  // finished writes no copy has begun with
int copying = 0;  // writes the running copy carries
bool copyRunning = false;
int failures = 0;
bool failingNow = false;

void startCopy();

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void qv_durable_copied(int ok) {
    copyRunning = false;
    if (ok) {
        if (failingNow) log::info("storage: writes reach IndexedDB again");
        failingNow = false;
    } else {
        failures += copying;
        if (!failingNow) log::error("storage: writes did not reach IndexedDB");
        failingNow = true;
    }
    copying = 0;
    if (waiting > 0) startCopy();
}
}

namespace {

void startCopy() {
    copying = waiting;
    waiting = 0;
    copyRunning = true;
    EM_ASM({
        FS.syncfs(
            false, function(err) { Module._qv_durable_copied(err ? 0 : 1); });
    });
}

}  // namespace

bool open(const std::string& folder) {
    // 1: under the loaded root; 0: not under it; -1: the root could not be loaded.
    const int state = EM_ASM_INT(
        {
            var root = Module.qvDurableRoot;
            if (!root) return 0;
            if (!Module.qvDurableLoaded) return -1;
            var path = UTF8ToString($0);
            return path == root || path.startsWith(root + "/") ? 1 : 0;
        },
        folder.c_str());
    if (state < 0)
        log::error("storage: IndexedDB could not be read; " + folder +
                   " starts empty and keeps this run's writes in memory");
    else if (state == 0)
        log::error("storage: " + folder + " is outside the page's IndexedDB folder; its writes " +
                   "last this run only");
    return state > 0;
}

void wrote() {
    ++waiting;
    if (!copyRunning) startCopy();
}

int pending() {
    return waiting + copying;
}

int failed() {
    return failures;
}

}  // namespace eng::durable
