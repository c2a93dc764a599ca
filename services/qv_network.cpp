/*
 * Caches the reachability answer between checks and keeps an offline-until time that QVOffline can
 * only move forward.
 */
#include "services/qv_network.h"

#include "engine/platform/reachability.h"

namespace qv {

namespace {
constexpr float kRecheckSeconds = 5;
constexpr float kOfflineSeconds = 30;
}  // namespace

bool QVNetwork::QVOnline() {
    const float now = static_cast<float>(eng::Time::realtimeSinceStartup());
    // The first call of a run always asks.
    if (now <= QVNetworkTimeRecheck.get() && QVNetworkTimeRecheck.get() > 0) return QVNetworkStatus;
    // An answer obtained at 12 s is reused up to and including 17 s.
    QVNetworkTimeRecheck = now + kRecheckSeconds;
    QVNetworkStatus =
        eng::Reachability::internetReachability() != eng::NetworkReachability::NotReachable;
    return QVNetworkStatus;
}

void QVNetwork::QVOffline() {
    const float until = static_cast<float>(eng::Time::realtimeSinceStartup()) + kOfflineSeconds;
    // A call at 100 s sets 130; a later time already stored stays.
    if (QVNetworkTime.get() < until) QVNetworkTime = until;
}

}  // namespace qv
