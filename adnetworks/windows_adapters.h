#pragma once
// The bridges to the Windows builds' own ad code. QuorvelWindowsPhoneAdapter (child object
// "WindowsBanner" of the ads manager) holds the Windows ad ids, sizes and alignment and raises
// events that the Windows side handles; on Android nothing subscribes, so its calls have no
// effect. QuorvelWindowsInterstitialAdapter is an empty placeholder.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/engine.h"

namespace qv {

enum class placementEnum { bot = 0, top = 1, right = 2, left = 3 };

class QuorvelWindowsPhoneAdapter : public eng::Component {
    ENG_COMPONENT(QuorvelWindowsPhoneAdapter, eng::Component)
public:
    static constexpr std::string_view kObjectName = "WindowsBanner";
    // Account settings of the publisher.
    static constexpr std::string_view kDefaultPhoneAppId = "qv-wp-application";
    static constexpr std::string_view kDefaultPhoneUnitId = "qv-wp-banner";
    static constexpr std::string_view kDefaultWSAAppId = "qv-wsa-application";
    static constexpr std::string_view kDefaultWSAUnitId = "qv-wsa-banner";
    static constexpr std::string_view kTestAppId = "qv-windows-test-application";
    static constexpr std::string_view kTestUnitId = "qv-windows-test-banner";

    std::string wpApplicationIdWSA, wpAdUnitIdWSA, wpApplicationIdPhone, wpAdUnitIdPhone;
    std::string wpApplicationId, wpAdUnitId;
    int widthWSA = 728, heightWSA = 90, widthPhone = 480, heightPhone = 80, width = 480,
        height = 80;
    using AdapterEvent = std::function<void(QuorvelWindowsPhoneAdapter&)>;
    AdapterEvent displayAdsEvent, hideAdsEvent, resizeAdsEvent, changeAlignementEvent, setIdEvent;
    std::string ErrorReceived;  // set by the Windows side; empty: none
    placementEnum adAlignement = placementEnum::top;
    std::string alignement = "top";
    bool DebugOn = false, test = false;
    bool _bannerCreated = false, error = false, adOK = false;

    void start() override;
    void update() override;
    void onGUI() override;

    void createBanner();
    void ShowAd();
    void RefreshAd();
    void RemoveAd();
    std::string CheckAd() const;
    void SetPosition(std::string position);

private:
    void raise(const AdapterEvent& event);
    void syncAlignement();
};

class QuorvelWindowsInterstitialAdapter : public eng::Component {
    ENG_COMPONENT(QuorvelWindowsInterstitialAdapter, eng::Component)
};

}  // namespace qv

template <>
struct eng::EnumNames<qv::placementEnum> {
    static constexpr std::array<std::string_view, 4> names{"bot", "top", "right", "left"};
};
