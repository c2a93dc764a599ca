/*
 * Answers vibration requests by noting them in a per-run record, which the getters read back; the
 * call without a length passes a default to the other.
 */
#include "engine/anim/handheld.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

namespace {
constexpr int kDefaultMilliseconds = 400;
struct Record {
    int count = 0;
    double last = -1;
    int milliseconds = 0;
};
PerRun<Record> g_record;
}  // namespace

void Handheld::vibrate() {
    vibrate(kDefaultMilliseconds);
}

void Handheld::vibrate(int milliseconds) {
    Record& r = g_record.get();
    ++r.count;
    // Without an engine there is no clock to read; 0 still tells the call apart from the -1 of no
    // call.
    r.last = Engine::currentOrNull() ? Time::realtimeSinceStartup() : 0;
    r.milliseconds = milliseconds;
    log::debug("handheld: vibrate " + std::to_string(milliseconds) + " ms");
}

int Handheld::vibrationCount() {
    return g_record.get().count;
}
double Handheld::lastVibrationTime() {
    return g_record.get().last;
}
int Handheld::lastVibrationMilliseconds() {
    return g_record.get().milliseconds;
}

}  // namespace eng
