/*
 * Answers whether the device has a network: a forced value wins, otherwise the host's interfaces
 * are listed and the result is reused for two seconds. The static functions act on the running
 * engine's platform; without one the two setters do nothing.
 */
#include "engine/platform/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <chrono>

#include "engine/core/log.h"
#include "engine/platform/platform.h"

namespace eng {

NetworkReachability hostReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        log::warning("reachability: cannot list the network interfaces; reporting no network");
        return NetworkReachability::NotReachable;
    }
    bool up = false;
    // ifa_addr may be null for an interface without an address, and such an entry does not count.
    // The walk stops at the first match.
    for (ifaddrs* a = list; a && !up; a = a->ifa_next)
        up = a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
             !(a->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork
              : NetworkReachability::NotReachable;
}

NetworkReachability ReachabilityState::current() {
    if (forced_) return *forced_;
    double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // A negative checkedAt_ means the host was never asked. The steady clock keeps the age right
    // when the wall clock is changed.
    if (checkedAt_ < 0 || now - checkedAt_ >= 2.0) {
        cached_ = hostReachability();
        checkedAt_ = now;
    }
    return cached_;
}

NetworkReachability Reachability::internetReachability() {
    if (auto* p = PlatformSystem::find()) return p->reachability().current();
    return NetworkReachability::NotReachable;
}

void Reachability::force(NetworkReachability value) {
    if (auto* p = PlatformSystem::find()) p->reachability().force(value);
}

void Reachability::followHost() {
    if (auto* p = PlatformSystem::find()) p->reachability().followHost();
}

}  // namespace eng
