#pragma once
// The device services of the runtime, as one subsystem: web requests (pumped at the start of
// each frame), reachability, the emulated device, opened links, analytics, permissions and the
// pause that system dialogs and full-screen ads hold. The ads SDK stand-in (engine/platform/ads)
// is installed with it.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device_profile.h"
#include "engine/platform/link_opener.h"
#include "engine/platform/permissions.h"
#include "engine/platform/reachability.h"
#include "engine/platform/web_request.h"

namespace eng {

struct PlatformOptions {
    DeviceProfile profile = DeviceProfile::host();
    std::string caFile;                               // certificates to trust; empty: the system's
    std::optional<NetworkReachability> reachability;  // nothing: from the host's interfaces
    bool mayLaunchLinks = false;  // opened links go to xdg-open (with a display)
};

class PlatformSystem : public Subsystem {
public:
    PlatformSystem(Engine& engine, PlatformOptions options);

    // The running engine's platform; null when none is installed.
    static PlatformSystem* find();

    WebClient& web() { return web_; }
    ReachabilityState& reachability() { return reachability_; }
    LinkOpener& links() { return links_; }
    AnalyticsLog& analytics() { return analytics_; }
    PermissionService& permissions() { return permissions_; }
    DeviceProfile& profile() { return options_.profile; }
    const std::string& uniqueIdentifier() const { return uniqueId_; }
    const std::string& storageRoot() const { return storageRoot_; }
    int appSettingsOpened() const { return appSettingsOpened_; }
    void noteAppSettingsOpened() { ++appSettingsOpened_; }

    // The app stays paused while anything holds the pause (a system dialog, a shown ad).
    void holdPause();
    void releasePause();

    void beginFrame() override;

private:
    Engine& engine_;
    PlatformOptions options_;
    WebClient web_;
    ReachabilityState reachability_;
    LinkOpener links_;
    AnalyticsLog analytics_;
    PermissionService permissions_;
    std::string uniqueId_;
    std::string storageRoot_;
    int appSettingsOpened_ = 0;
    int pauseHolds_ = 0;
};

// Installs the device services and the ads SDK stand-in.
void installPlatform(Engine& engine, PlatformOptions options = {});

}  // namespace eng
