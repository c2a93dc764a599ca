#pragma once
// The age log: once a year is confirmed, the ad server hears it ("y" first, then the app
// query's fields without "own_apps") on the age-gate script. It runs on an object of its own
// that survives the scene change the confirmation starts, and ends itself after one reply,
// error or time-out; offline it sends nothing. The reply is not used.
#include "engine/core/engine.h"
#include "engine/platform/web_request.h"

namespace qv {

class QVAgeLog : public eng::Component {
    ENG_COMPONENT(QVAgeLog, eng::Component)
public:
    static constexpr std::string_view kObjectName = "QVAgeLog";
    // The longest the log waits for its retrieval, real seconds (both time limits and slack).
    static constexpr double kLongestWait = 25;

    // Starts one age log on a new object.
    static void send();
    // The form the log posts for this year and app query.
    static eng::WebForm form(int year, std::string_view appQuery);

    void start() override;

private:
    eng::Routine run();
};

}  // namespace qv
