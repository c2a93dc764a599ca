#pragma once
// The house interstitial: the publisher's own full-screen ad on a child object of
// "QuorvelVideoAds". Once the orchestrator enables it, it asks the ad server which picture to
// show, prepares it (media cache, then the pictures shipped with the app, then a download) and
// reports it through `isReady`; the orchestrator's step `QuorvelInterstitial` puts it on screen
// and, on the second call, ends the request. On screen it opens with a turning zoom, then shows
// a close button in the top right corner (and the back key closes it); a tap anywhere else
// opens the promoted app's store page through the redirect exchange, and the return to the app
// closes it as completed.
//
// Only a picture that decodes makes it ready: a cached file that does not decode is removed and
// counts as a miss, and a downloaded picture is cached only once it has decoded. A failed list
// fetch leaves it unavailable for the rest of the run.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/platform/web_request.h"
#include "engine/render/texture.h"

namespace qv {

class AdPlayer;

class quorvelInterstitial : public eng::Component {
    ENG_COMPONENT(quorvelInterstitial, eng::Component)
public:
    // The opening animation starts from this shrink divisor; 38 steps of ÷1.2 bring it to 1.
    static constexpr float kOpeningSize = 1000;
    static constexpr float kStepSeconds = 0.03f;
    static constexpr double kAnimationDone = 1000000000000.0;

    bool autoRotateScreenOrientation = false;
    std::string isReady;
    bool readyToShow = false;
    std::shared_ptr<eng::Texture> ImagePortrait, ImageLandscape;
    float sizeInterstitial = 0;
    bool started = false;
    std::vector<eng::Ref<eng::Component>> grObjects;
    float myProportion = 0;
    std::string myInterstitialUrl, myRedirectURL;
    std::string myRedirectFilename;
    // Empty: the script on this run's ad server host.
    std::string myInterstitialUrlAndroid, myRedirectURLAndroid;
    std::string myInterstitialUrlIos, myRedirectURLIos;
    std::string myInterstitialUrlWindowsPhone, myRedirectURLWindowsPhone;
    bool interstitialActive = false;
    float rotAngle = 0;
    double savedTime = 0;
    int setToFront = -999995;
    eng::GUIStyle myGuiStyle;
    std::string orientation;
    bool debugMessages = false;

    void awake() override;
    void update() override;
    void onGUI() override;
    void onApplicationPause(bool paused) override;

    // The list routine: fetches the list and prepares the picture(s) of this cycle.
    eng::Routine getIntersticials();
    // The orchestrator's first step: the ready picture on screen.
    void showQvInterstitial();
    void blockCanvas();
    void resumeCanvas();
    // The redirect exchange for the picture on screen.
    void getRedirect(const std::string& url, const std::string& query);

    // Where the close buttons are while the picture is up (GUI pixels, top-left origin): the
    // visible one and the larger transparent one around it.
    eng::Rect closeButtonRect() const;
    eng::Rect closeAreaRect() const;

private:
    eng::Routine preparePicture(int cycle, bool landscape, std::string name, std::string url,
                                eng::WebForm form);
    void startCycle();
    void close(const char* how);  // how it ended, for the report
    // `orientation` names a picture for the other shape of screen.
    bool preparedForTheOtherOrientation() const;
    AdPlayer* orchestrator() const;
    void debug(const std::string& line) const;

    int cycle_ = 0;  // the list routine of an older cycle ends at its next step
};

}  // namespace qv
