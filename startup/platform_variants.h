#pragma once
// The start-up drivers of the app's iOS and Windows Phone builds. They are in this build with
// their settings only: the Android driver runs the start-up.
#include <string>

#include "engine/core/game_object.h"

namespace qv {

class CalliOSPreAd_v2 : public eng::Component {
    ENG_COMPONENT(CalliOSPreAd_v2, eng::Component)
public:
    std::string myPreADUrl = "/games/ad/pread/pread_zunta.pl";  // on the ad server's iOS host
    std::string myRedirectURL = "/games/ad/pread/redirect.pl";
    bool useOptimizer = true;
    std::string prePostAd = "pread";
    bool useCamera = false, usePhotoLibrary = false, useMicrophone = false;
};

class PostPreAdWindowsPhone : public eng::Component {
    ENG_COMPONENT(PostPreAdWindowsPhone, eng::Component)
public:
    std::string myPreADUrl =
        "/games/wp/ad/pread/pread.pl";  // on the ad server's Windows Phone host
    std::string myRedirectURL = "/games/wp/ad/pread/redirect.pl";
    std::string myPostADUrl = "/games/wp/ad/postad/postad.pl";
    std::string myPostRedirectURL = "/games/wp/ad/pread/redirect.pl";

    // Off unless the app runs as a Windows Store app or in the development environments.
    void awake() override;
};

}  // namespace qv
