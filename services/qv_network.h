#pragma once
// The online test, cheap enough for every frame: the device's reachability, asked at most once
// every 5 s of real time. Requests that keep failing for network reasons move an offline-until
// time forward; the online test answers from reachability alone.
#include "engine/core/engine.h"

namespace qv {

class QVNetwork {
public:
    QVNetwork() = delete;

    static inline eng::PerRun<bool> QVNetworkStatus{true};
    static inline eng::PerRun<float> QVNetworkTimeRecheck{0.f};
    static inline eng::PerRun<float> QVNetworkTime{0.f};

    static bool QVOnline();
    static void QVOffline();
};

}  // namespace qv
