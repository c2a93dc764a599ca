#pragma once
// The AdMob banner on the child object "AdMobBanner Android IOS" of the ads manager, with the
// store-specific ad unit ids of the Amazon, Samsung and Huawei builds.
#include <string>
#include <string_view>

#include "adnetworks/network_banner_adapter.h"

namespace qv {

class QuorvelAdMobAndroidIOSAdapter : public QuorvelNetworkBannerAdapter {
    ENG_COMPONENT(QuorvelAdMobAndroidIOSAdapter, QuorvelNetworkBannerAdapter)
public:
    static constexpr std::string_view kObjectName = "AdMobBanner Android IOS";
    // Account settings of the publisher.
    static constexpr std::string_view kDefaultAndroidId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr std::string_view kDefaultIOSId = "ca-app-pub-3940256099942544/2934735716";
    static constexpr std::string_view kTestDeviceId = "QV-BANNER-TEST-DEVICE";

    std::string adMobPublisherId;
    std::string adMobPublisherIdAmazon, adMobPublisherIdSamsung, adMobPublisherIdHuawei;
    std::string adMobPublisherIdIOS;
    bool printDebugs = false;
    bool testAdMob = false;

    void start() override;

    // The id a new banner is made with: the store's own id for a build of that store.
    std::string unitId() const override;

protected:
    std::string_view network() const override { return "admob"; }
    std::string_view tag() const override { return "mda"; }
    bool debugOn() const override { return printDebugs; }
    bool testMode() const override { return testAdMob; }
    eng::ads::AdRequest testRequest() const override;
};

}  // namespace qv
