#pragma once
// The Ad Exchange banner on the child object "AdxBanner" of the ads manager, the first network
// of its list. It draws a picture over the band of the screen that its banner takes.
#include <memory>
#include <string>
#include <string_view>

#include "adnetworks/network_banner_adapter.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace qv {

class QuorvelAdxAdapter : public QuorvelNetworkBannerAdapter {
    ENG_COMPONENT(QuorvelAdxAdapter, QuorvelNetworkBannerAdapter)
public:
    static constexpr std::string_view kObjectName = "AdxBanner";
    // Account settings of the publisher.
    static constexpr std::string_view kDefaultAndroidId = "/6499/example/banner";
    static constexpr std::string_view kDefaultIOSId = "/6499/example/banner-ios";
    static constexpr std::string_view kTestId = "/6499/example/banner-test";

    std::string adxPublisherId;
    std::string adxPublisherIdIOS;
    bool printDebug = false;
    bool testAdx = false;
    std::shared_ptr<eng::Texture> background;

    void awake() override;
    void RefreshAd() override;

    std::string unitId() const override { return adxPublisherId; }
    // The band behind the banner in GUI pixels (top-left origin) on the current screen.
    eng::Rect band() const;

protected:
    std::string_view network() const override { return "adx"; }
    std::string_view tag() const override { return "xda"; }
    bool debugOn() const override { return printDebug; }
    bool testMode() const override { return testAdx; }
    eng::ads::AdRequest testRequest() const override;
    void drawBehindBanner() override;
};

}  // namespace qv
