#pragma once
// Ad requests and their builder: network extras (key and value, in the order added; a key added
// again replaces its value), the child-directed tag and test devices.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng::ads {

struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;
    std::optional<bool> childDirected;  // nothing: not tagged
    std::vector<std::string> testDevices;

    // The value of an extra, or nothing.
    std::optional<std::string> extra(std::string_view key) const;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& addExtra(std::string key, std::string value);
    AdRequestBuilder& tagForChildDirectedTreatment(bool childDirected);
    AdRequestBuilder& addTestDevice(std::string deviceId);
    AdRequest build() const { return request_; }

private:
    AdRequest request_;
};

}  // namespace eng::ads
