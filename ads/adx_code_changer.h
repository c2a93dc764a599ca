#pragma once
// Picks the orchestrator's Ad Exchange slot 0 unit id by the device's system language, on
// creation, from three account settings. An orchestrator in test mode (`testAdx`) keeps the
// test id whichever of the two components is created first.
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/device_profile.h"

namespace qv {

class AdxCodeChanger : public eng::Component {
    ENG_COMPONENT(AdxCodeChanger, eng::Component)
public:
    std::string firstWorldCode, secondWorldCode, thirdWorldCode;

    void awake() override;
    // The setting that serves `language`.
    const std::string& codeFor(eng::SystemLanguage language) const;
};

}  // namespace qv
