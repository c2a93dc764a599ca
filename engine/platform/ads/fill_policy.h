#pragma once
// Whether an ad load fills: per ad unit id with a default, fill or fail with a message, after a
// latency in seconds of the engine's clock. The local ad server's control endpoint serves the
// same policy as JSON:
//   {"default": {"fill": true, "latencySeconds": 0.5, "failureMessage": ""},
//    "units": {"<unit id>": {"fill": false, "failureMessage": "No fill"}}}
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

struct FillPolicy {
    AdFill defaults;
    std::map<std::string, AdFill, std::less<>> units;
    const AdFill& forUnit(std::string_view unitId) const;
};

// Missing fields take the defaults above; nothing (with the reason) on bad JSON or bad values.
std::optional<FillPolicy> parseFillPolicy(std::string_view json, std::string* error = nullptr);

}  // namespace eng::ads
