/*
 * Keeps analytics events in memory in the order logged and, given a path, appends them to a file
 * as one JSON object per line. Analytics stamps an event with the engine's time and frame and
 * passes it to the platform system's log, where events() reads it back.
 */
#include "engine/platform/analytics.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace eng {

AnalyticsLog::AnalyticsLog(const std::string& path) {
    if (path.empty()) return;
    // Append mode keeps what earlier runs wrote.
    file_.open(path, std::ios::app);
    if (!file_)
        log::warning("analytics: cannot write " + path + "; events are kept in memory only");
}

void AnalyticsLog::log(AnalyticsEvent event) {
    if (file_) {
        nlohmann::json j{{"time", event.time},
                         {"frame", event.frame},
                         {"name", event.name},
                         {"parameter", event.parameter},
                         {"value", event.value}};
        // Replace, not throw, on text that is not UTF-8: the value may come from a server reply.
        file_ << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // Flushed per event, so lines already written outlast a crash of the app.
        file_.flush();
    }
    // Moved last, since the JSON above still reads the event.
    events_.push_back(std::move(event));
}

void Analytics::logEvent(std::string_view name, std::string_view parameter,
                         std::string_view value) {
    auto* p = PlatformSystem::find();
    if (!p) {
        log::warning("analytics: no platform installed; event '" + std::string(name) + "' dropped");
        return;
    }
    Engine& e = Engine::current();
    p->analytics().log({e.clock().now(), e.time().frameCount, std::string(name),
                        std::string(parameter), std::string(value)});
}

const std::vector<AnalyticsEvent>& Analytics::events() {
    // Gives the returned reference something to refer to when no platform is installed.
    static const std::vector<AnalyticsEvent> kNone;
    auto* p = PlatformSystem::find();
    return p ? p->analytics().events() : kNone;
}

}  // namespace eng
