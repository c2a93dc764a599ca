/*
 * Supplies the AdMob side of the shared banner adapter: the ad unit id a banner is made with, and
 * the form of a test request. start fills the empty id fields with standard ids, and unitId later
 * picks one of the fields by platform and build id. The base class asks unitId whenever it makes
 * an SDK banner, so a changed field takes effect with the next banner, not on the one on screen.
 */
#include "adnetworks/admob_banner_adapter.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "services/global_variables.h"

namespace qv {

ENG_REGISTER(QuorvelAdMobAndroidIOSAdapter) {
    b.field("adMobPublisherId", &QuorvelAdMobAndroidIOSAdapter::adMobPublisherId)
        .field("adMobPublisherIdAmazon", &QuorvelAdMobAndroidIOSAdapter::adMobPublisherIdAmazon)
        .field("adMobPublisherIdSamsung", &QuorvelAdMobAndroidIOSAdapter::adMobPublisherIdSamsung)
        .field("adMobPublisherIdHuawei", &QuorvelAdMobAndroidIOSAdapter::adMobPublisherIdHuawei)
        .field("adMobPublisherIdIOS", &QuorvelAdMobAndroidIOSAdapter::adMobPublisherIdIOS)
        .field("printDebugs", &QuorvelAdMobAndroidIOSAdapter::printDebugs)
        .field("testAdMob", &QuorvelAdMobAndroidIOSAdapter::testAdMob);
}

void QuorvelAdMobAndroidIOSAdapter::start() {
    const struct {
        std::string* id;
        std::string_view fallback, store;
    } ids[] = {{&adMobPublisherId, kDefaultAndroidId, "ANDROID"},
               {&adMobPublisherIdAmazon, kDefaultAndroidId, "AMAZON ANDROID"},
               {&adMobPublisherIdSamsung, kDefaultAndroidId, "SAMSUNG ANDROID"},
               {&adMobPublisherIdHuawei, kDefaultAndroidId, "HUAWEI ANDROID"},
               {&adMobPublisherIdIOS, kDefaultIOSId, "IOS"}};
    for (const auto& entry : ids) {
        // An id that was already set is kept. The fallback is written on each platform, while the
        // warning below appears in the editor alone.
        if (!entry.id->empty()) continue;
        *entry.id = std::string(entry.fallback);
        if (eng::Application::isEditor())
            eng::log::warning("NO PUBLISHER ID FOR ADMOB BANNER " + std::string(entry.store) +
                              " FOUND!!!! - Setting id to standard id.");
    }
}

std::string QuorvelAdMobAndroidIOSAdapter::unitId() const {
    // On iOS the build id is not looked at, since the store ids belong to Android builds.
    if (eng::Application::platform() == eng::Platform::IPhonePlayer) return adMobPublisherIdIOS;
    std::string id = adMobPublisherId;
    if (const GlobalVariables* global = GlobalVariables::find()) {
        const std::string& build = global->global_app_build_id;
        // A later match wins.
        const struct {
            const std::string& storeId;
            std::string_view store;
        } stores[] = {{adMobPublisherIdAmazon, "amazon"},
                      {adMobPublisherIdSamsung, "samsung"},
                      {adMobPublisherIdHuawei, "huawei"}};
        // The store name may stand anywhere in the build id, in lower case. A build id
        // "amazon-samsung" matches twice and ends with the Samsung id, which comes later in the
        // table.
        for (const auto& s : stores)
            if (!s.storeId.empty() && build.find(s.store) != std::string::npos) id = s.storeId;
    }
    return id;
}

eng::ads::AdRequest QuorvelAdMobAndroidIOSAdapter::testRequest() const {
    return eng::ads::AdRequestBuilder().addTestDevice(std::string(kTestDeviceId)).build();
}

}  // namespace qv
