#pragma once
// The start-up driver of the first scene, on "PreAd". The scene runs twice in a process: at
// launch (the pre-ad pass, "pread") and once more before the app closes (the post-ad pass,
// "postad"). In both it shows the ad server's full-screen promotion picture; then the pre-ad
// pass goes on to the age gate and the consent dialog where they are still open and loads the
// first game scene through the screen optimiser, and the post-ad pass quits the app.
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/web_request.h"
#include "engine/render/texture.h"

namespace qv {

class CallJavaBridge : public eng::Component {
    ENG_COMPONENT(CallJavaBridge, eng::Component)
public:
    static constexpr std::string_view kObjectName = "PreAd";

    std::string myAppName;
    std::string myAppVersion;
    std::string myBundleIdentifierAndroid;
    std::string myBundleVersion;
    int myBundleVersionCode = 0;
    int nextLevel = 1;
    std::string GlobalVariables = "templates/global_variables.json";  // the global state's template
    std::shared_ptr<eng::Texture> loadingImage, exitButton, backgroundTexture;
    eng::Ref<eng::GameObject> ageVerificationCanvas, GDPRCanvas;
    bool familyApp = false;
    bool ageVerification = true;
    bool TagForChildDirectedTreatment = false;
    bool noAgeGateShow = false;
    bool useOptimizer = true;
    bool debugOn = false;
    // Server scripts: a path is taken on the ad server's Android host.
    std::string myPreADUrl = "/android/ad/pread/pread.pl";
    std::string myRedirectURL = "/android/ad/pread/redirect.pl";
    std::string myPostADUrl = "/android/ad/postad/postad.pl";
    std::string myPostRedirectURL = "/android/ad/pread/redirect.pl";

    // Run-time state.
    std::string prePostAd;  // "pread" or "postad"
    eng::WebForm form;
    std::string myQuery;
    std::shared_ptr<eng::Texture> preAdImage;
    std::string myPictureName;
    std::string redirect_cache_id;
    std::string requestedAdType;  // "p" or "l"
    bool stopGUI = false;
    bool StopShowingPread = false;
    bool preadAlreadyShown = false;
    int waitFrames = 0;
    bool dieApp = false;
    std::string versionQuorvel;
    std::string versionPatch;
    std::string QVPVersion;
    int screenWidth = 0, screenHeight = 0;
    float myProportion = 0, calculatePosition = 0, rotAngle = 0, savedTime = 0;

    void awake() override;
    void start() override;
    void update() override;
    void onGUI() override;
    void onApplicationPause(bool paused) override;

    // Continues after the picture or after the age gate (its confirm button calls it too).
    void ageVerif();
    // Loads the first game scene; once per pass.
    void myloadLevel();
    // Quits the app.
    eng::Routine QuitWait();
    // Where every exit of the pre-ad screen goes.
    void nextStepAfterPreAd();

    // "p" or "l" for the screen as it is now.
    static std::string orientationAdType();
    // The warning for a setting left empty.
    static std::string missingSettingWarning(std::string_view setting);

private:
    void fillDefaults();
    void buildQuery();
    eng::Routine preAdRoutine();
    void continueWithoutPicture();
    struct DecodedPicture {
        std::shared_ptr<eng::Texture> texture;  // null when the bytes did not decode
    };
    // Decodes outside bytes on the decoder's thread, frame by frame.
    eng::Routine decodeInto(std::string bytes, std::string name,
                            std::shared_ptr<DecodedPicture> out);
    eng::Routine clickThrough();
    // A stored year outside 1900 … this year is no answer: the keys go and the gate asks again.
    void dropUnknownBirthYear();
    // After the consent dialog shown on a known age: on as the answer comes.
    eng::Routine continueOnceConsented();
    std::string scriptUrl(const std::string& field) const;
    void debug(const std::string& line) const;

    bool levelLoadAsked_ = false;
    bool clickThroughRunning_ = false;
};

}  // namespace qv
