/*
 * Reads a fill policy from JSON text and finds the rule for an ad unit. parseFillPolicy() walks
 * the top-level keys and gives each rule to readFill(). Reading is strict: an unknown key or a bad
 * value rejects the whole policy, and the reason goes to error if the caller passed one.
 */
#include "engine/platform/ads/fill_policy.h"

#include <nlohmann/json.hpp>

namespace eng::ads {

namespace {

bool readFill(const nlohmann::json& j, const std::string& where, AdFill& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = where + ": " + why;
        return false;
    };
    if (!j.is_object()) return fail("not an object");
    // Starts from the struct's defaults, not from the policy's "default" entry: a unit that sets
    // only fill to false waits 0.5 seconds even if "default" says 2.
    AdFill f;
    for (auto& [key, value] : j.items()) {
        if (key == "fill") {
            if (!value.is_boolean()) return fail("fill must be true or false");
            f.fill = value.get<bool>();
        } else if (key == "latencySeconds") {
            // The type is tested first because get() throws on a value that is not a number. 0 and
            // 3600 are both accepted.
            if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > 3600)
                return fail("latencySeconds must be a number from 0 to 3600");
            f.latencySeconds = value.get<double>();
        } else if (key == "failureMessage") {
            if (!value.is_string()) return fail("failureMessage must be a string");
            f.failureMessage = value.get<std::string>();
        } else {
            return fail("unknown key '" + key + "'");
        }
    }
    out = std::move(f);
    return true;
}

}  // namespace

const AdFill& FillPolicy::forUnit(std::string_view unitId) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    auto it = units.find(unitId);
    return it == units.end() ? defaults : it->second;
}

std::optional<FillPolicy> parseFillPolicy(std::string_view json, std::string* error) {
    // With exceptions turned off, bad text yields a discarded value, which is tested next.
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = "fill policy is not a JSON object";
        return std::nullopt;
    }
    FillPolicy policy;
    for (auto& [key, value] : j.items()) {
        if (key == "default") {
            if (!readFill(value, "default", policy.defaults, error)) return std::nullopt;
        } else if (key == "units") {
            if (!value.is_object()) {
                if (error) *error = "units must be an object";
                return std::nullopt;
            }
            // Indexing adds the unit before its rule is read; on failure the whole policy is
            // thrown away, so no half-read entry gets out.
            for (auto& [unit, fill] : value.items())
                if (!readFill(fill, "units." + unit, policy.units[unit], error))
                    return std::nullopt;
        } else if (key == "closeOrder") {
            // A value that is not a string compares unequal to both and gets the same error.
            if (value == "resumeFirst")
                policy.closeOrder = CloseOrder::ResumeFirst;
            else if (value == "closedFirst")
                policy.closeOrder = CloseOrder::ClosedFirst;
            else {
                if (error) *error = "closeOrder must be \"resumeFirst\" or \"closedFirst\"";
                return std::nullopt;
            }
        } else {
            if (error) *error = "unknown key '" + key + "'";
            return std::nullopt;
        }
    }
    return policy;
}

}  // namespace eng::ads
