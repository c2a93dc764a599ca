#pragma once
// Internet reachability as the device reports it. On the desktop it follows the host's network
// interfaces (any non-loopback interface that is up counts as a local area network) unless the
// platform options or a test force a value.
#include <optional>

namespace eng {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork
};

class ReachabilityState {
public:
    explicit ReachabilityState(std::optional<NetworkReachability> forced = std::nullopt)
        : forced_(forced) {}
    // The forced value, or the host's (looked up at most every 2 s: it is asked every frame).
    NetworkReachability current();
    void force(NetworkReachability value) { forced_ = value; }
    void followHost() { forced_.reset(); }
    bool forced() const { return forced_.has_value(); }

private:
    std::optional<NetworkReachability> forced_;
    NetworkReachability cached_ = NetworkReachability::NotReachable;
    double checkedAt_ = -1;
};

// The host's own answer, from its network interfaces.
NetworkReachability hostReachability();

// On the running engine's platform, for system code (NotReachable without a platform).
struct Reachability {
    static NetworkReachability internetReachability();
    static void force(NetworkReachability value);
    static void followHost();
};

}  // namespace eng
