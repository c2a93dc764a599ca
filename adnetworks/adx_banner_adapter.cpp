/*
 * Supplies the Ad Exchange side of the shared banner adapter and the picture drawn along the
 * banner's band. awake settles one final id in adxPublisherId, which unitId then returns unchanged
 * for each new banner. The base class drives loading and status, and calls back here for the test
 * request and for drawing.
 */
#include "adnetworks/adx_banner_adapter.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/render/screen.h"

namespace qv {

ENG_REGISTER(QuorvelAdxAdapter) {
    b.field("adxPublisherId", &QuorvelAdxAdapter::adxPublisherId)
        .field("adxPublisherIdIOS", &QuorvelAdxAdapter::adxPublisherIdIOS)
        .field("printDebug", &QuorvelAdxAdapter::printDebug)
        .field("testAdx", &QuorvelAdxAdapter::testAdx)
        .field("background", &QuorvelAdxAdapter::background);
}

// The base awake subscribes to scene loads, so leaving out that call would stop the banner from
// being recreated after a scene change.
void QuorvelAdxAdapter::awake() {
    QuorvelNetworkBannerAdapter::awake();
    for (std::string* id : {&adxPublisherId, &adxPublisherIdIOS}) {
        if (!id->empty()) continue;
        *id = std::string(id == &adxPublisherId ? kDefaultAndroidId : kDefaultIOSId);
        if (eng::Application::isEditor())
            eng::log::warning(
                "NO PUBLISHER ID FOR ADX BANNER FOUND!!!! - Setting id to standard id.");
    }
    // unitId reads adxPublisherId alone, so the iOS id has to be copied over it. The test id comes
    // last and thereby wins on both platforms.
    if (eng::Application::platform() == eng::Platform::IPhonePlayer)
        adxPublisherId = adxPublisherIdIOS;
    if (testAdx) adxPublisherId = std::string(kTestId);
}

// Unlike the base version, this one also loads a new request into the existing banner before
// showing it.
void QuorvelAdxAdapter::RefreshAd() {
    error = false;
    if (bannerCreated && bannerView) {
        adOK = true;
        loadNewRequest();
        bannerView->show();
    } else {
        adOK = false;
        createBanner();
    }
}

eng::ads::AdRequest QuorvelAdxAdapter::testRequest() const {
    return eng::ads::AdRequestBuilder().addExtra("color_bg", "FF0000").build();
}

eng::Rect QuorvelAdxAdapter::band() const {
    const float W = static_cast<float>(eng::Screen::width()),
                H = static_cast<float>(eng::Screen::height());
    float height = 0;
    if (bannerFormat.width > 0 && bannerFormat.height > 0) {
        const float fw = static_cast<float>(bannerFormat.width),
                    fh = static_cast<float>(bannerFormat.height);
        // On a landscape screen the banner's width is fitted to the screen's height. A 320x50
        // format on 1280x720 gives min(720/320, 1280/50) = 2.25 and a height of 112.5, so a bottom
        // band starts at y = 607.5.
        const float s = H < W ? std::min(H / fw, W / fh) : std::min(H / fh, W / fw);
        height = s * fh;
    } else {
        // A smart banner reports no size of its own: the band is as high as the banner the SDK
        // shows on this display.
        height = static_cast<float>(bannerFormat.heightPixels()) * eng::Screen::renderScale();
    }
    return {0, placement == 1 ? H - height : 0, W, height};
}

// Called at the end of the base onGUI, so the picture appears only while a loaded banner is
// reported as OK.
void QuorvelAdxAdapter::drawBehindBanner() {
    if (background) eng::GUI::drawTexture(band(), background);
}

}  // namespace qv
