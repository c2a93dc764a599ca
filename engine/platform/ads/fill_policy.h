#pragma once
// How the ads stand-in behaves, as the local ad server's control endpoint serves it. Whether an
// ad load fills: per ad unit id with a default, fill or fail with a message, after a latency in
// seconds of the engine's clock. And the order of the app's resume and the closed event when a
// full-screen ad goes: both orders happen on real devices.
//   {"default": {"fill": true, "latencySeconds": 0.5, "failureMessage": ""},
//    "units": {"<unit id>": {"fill": false, "failureMessage": "No fill"}},
//    "closeOrder": "resumeFirst" | "closedFirst"}
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace eng::ads {

struct AdFill {
    bool fill = true;
    double latencySeconds = 0.5;
    std::string failureMessage;  // empty on a failure: "No fill"
};

enum class CloseOrder { ResumeFirst, ClosedFirst };

struct FillPolicy {
    AdFill defaults;
    CloseOrder closeOrder = CloseOrder::ResumeFirst;
    std::map<std::string, AdFill, std::less<>> units;
    const AdFill& forUnit(std::string_view unitId) const;
};

// Missing fields take the defaults above; nothing (with the reason) on bad JSON or bad values.
std::optional<FillPolicy> parseFillPolicy(std::string_view json, std::string* error = nullptr);

}  // namespace eng::ads
