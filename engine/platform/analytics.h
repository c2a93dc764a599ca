#pragma once
// Analytics events: a name with one named string parameter. Each event is appended as a JSON
// line to <data>/analytics.jsonl and kept in memory for tests and the headless player's report.
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AnalyticsEvent {
    double time = 0;  // real seconds since start
    int frame = 0;
    std::string name, parameter, value;
};

class AnalyticsLog {
public:
    // path empty: in memory only.
    explicit AnalyticsLog(const std::string& path);
    void log(AnalyticsEvent event);
    const std::vector<AnalyticsEvent>& events() const { return events_; }

private:
    std::ofstream file_;
    std::vector<AnalyticsEvent> events_;
};

struct Analytics {
    static void logEvent(std::string_view name, std::string_view parameter, std::string_view value);
    // Empty without a platform.
    static const std::vector<AnalyticsEvent>& events();
};

}  // namespace eng
