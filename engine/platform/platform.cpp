/*
 * Builds the device services for one engine and drives them once a frame: web replies first, then
 * the permission dialog, then launched links. Construction also settles what hangs on the data
 * folder: without one, the identifier is new on each run and the storage root stays empty.
 * Everything that pauses the app shares one counter of holds.
 */
#include "engine/platform/platform.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/core/log.h"
#include "engine/platform/ads/ads_system.h"

namespace fs = std::filesystem;

namespace eng {

namespace {

// Accepts exactly the form newIdentifier() writes, 32 hex digits, which tells a cut-off or edited
// file from a good one.
bool isIdentifier(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string newIdentifier() {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {  // 128 bits
        uint32_t v = rd();
        for (int k = 0; k < 4; ++k) {
            // The lowest byte comes first, its high digit before its low one: v = 0x12345678 adds
            // "78563412".
            id += kHex[(v >> (k * 8 + 4)) & 15];
            id += kHex[(v >> (k * 8)) & 15];
        }
    }
    return id;
}

// Made once per data folder; a missing or damaged file gets a new one.
std::string loadOrMakeIdentifier(const std::string& dataDir) {
    if (dataDir.empty()) return newIdentifier();
    std::string path = dataDir + "/device-id";
    std::string id;
    if (std::ifstream in(path); in && (in >> id) && isIdentifier(id)) return id;
    if (fs::exists(path))
        log::warning("device: " + path + " is damaged; making a new device identifier");
    id = newIdentifier();
    std::ofstream out(path, std::ios::trunc);
    if (!(out << id << '\n'))
        log::warning("device: cannot write " + path + "; the identifier lasts this run only");
    return id;
}

}  // namespace

// options_ is declared before the services, so it is filled when they read it; the parameter has
// already been moved from by then.
PlatformSystem::PlatformSystem(Engine& engine, PlatformOptions options)
    : engine_(engine),
      options_(std::move(options)),
      web_(options_.caFile),
      reachability_(options_.reachability),
      links_(options_.mayLaunchLinks),
      analytics_(engine.config().dataDir.empty() ? std::string()
                                                 : engine.config().dataDir + "/analytics.jsonl") {
    const std::string& data = engine.config().dataDir;
    uniqueId_ = loadOrMakeIdentifier(data);
    if (!data.empty()) {
        storageRoot_ = data + "/device-storage";
        std::error_code ec;
        fs::create_directories(storageRoot_, ec);
        if (ec)
            log::warning("device: cannot create the storage root " + storageRoot_ + ": " +
                         ec.message());
    }
}

PlatformSystem* PlatformSystem::find() {
    Engine* e = Engine::currentOrNull();
    return e ? e->subsystem<PlatformSystem>() : nullptr;
}

void PlatformSystem::holdPause() {
    // Only the step from 0 to 1 pauses, and only the step back to 0 resumes: with two holders, one
    // release leaves 1 and the app stays paused.
    if (pauseHolds_++ == 0) engine_.setPaused(true);
}

void PlatformSystem::releasePause() {
    // A release without a hold is ignored, so the count cannot go negative and spoil the next
    // hold.
    if (pauseHolds_ == 0) return;
    if (--pauseHolds_ == 0) engine_.setPaused(false);
}

void PlatformSystem::beginFrame() {
    web_.pump();
    if (auto change = permissions_.beginFrame()) {
        if (*change)
            holdPause();
        else
            releasePause();
    }
    links_.reap();
}

void installPlatform(Engine& engine, PlatformOptions options) {
    if (engine.subsystem<PlatformSystem>()) {
        log::warning("platform: already installed");
        return;
    }
    engine.addSubsystem<PlatformSystem>(engine, std::move(options));
    engine.addSubsystem<ads::AdsSystem>(engine);
}

}  // namespace eng
