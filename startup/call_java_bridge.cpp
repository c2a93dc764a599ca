#include "startup/call_java_bridge.h"

#include "consent/player_age.h"
#include "engine/core/application.h"
#include "engine/core/calendar.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/input/full_screen_menus.h"
#include "engine/platform/device.h"
#include "engine/platform/resources.h"
#include "engine/render/screen.h"
#include "services/ad_server.h"
#include "services/global_variables.h"
#include "startup/about.h"
#include "startup/app_query.h"
#include "startup/loading_activity_indicator.h"
#include "startup/optimize_screen.h"

namespace qv {

namespace {

constexpr std::string_view kAgeGateName = "Quorvel Age Verification";
constexpr std::string_view kAboutName = "About";
constexpr std::string_view kBackgroundOptimizerName = "Background Screen Optimizer";

// Like the two finders below, it searches anew on each call and answers null when the object or
// its component is absent, so callers need a fallback.
About* aboutComponent() {
    eng::GameObject* object = eng::find(kAboutName);
    return object ? object->getComponent<About>() : nullptr;
}

OptimizeScreen* optimizer() {
    eng::GameObject* object = eng::find(OptimizeScreen::kObjectName);
    return object ? object->getComponent<OptimizeScreen>() : nullptr;
}

loadingActivityIndicator* indicator() {
    eng::GameObject* object = eng::find(loadingActivityIndicator::kObjectName);
    return object ? object->getComponent<loadingActivityIndicator>() : nullptr;
}

}  // namespace

ENG_REGISTER(CallJavaBridge) {
    b.field("myAppName", &CallJavaBridge::myAppName)
        .field("myAppVersion", &CallJavaBridge::myAppVersion)
        .field("myBundleIdentifierAndroid", &CallJavaBridge::myBundleIdentifierAndroid)
        .field("myBundleVersion", &CallJavaBridge::myBundleVersion)
        .field("myBundleVersionCode", &CallJavaBridge::myBundleVersionCode)
        .field("nextLevel", &CallJavaBridge::nextLevel)
        .field("GlobalVariables", &CallJavaBridge::GlobalVariables)
        .field("loadingImage", &CallJavaBridge::loadingImage)
        .field("exitButton", &CallJavaBridge::exitButton)
        .field("backgroundTexture", &CallJavaBridge::backgroundTexture)
        .field("ageVerificationCanvas", &CallJavaBridge::ageVerificationCanvas)
        .field("GDPRCanvas", &CallJavaBridge::GDPRCanvas)
        .field("familyApp", &CallJavaBridge::familyApp)
        .field("ageVerification", &CallJavaBridge::ageVerification)
        .field("TagForChildDirectedTreatment", &CallJavaBridge::TagForChildDirectedTreatment)
        .field("noAgeGateShow", &CallJavaBridge::noAgeGateShow)
        .field("useOptimizer", &CallJavaBridge::useOptimizer)
        .field("debugOn", &CallJavaBridge::debugOn)
        .field("myPreADUrl", &CallJavaBridge::myPreADUrl)
        .field("myRedirectURL", &CallJavaBridge::myRedirectURL)
        .field("myPostADUrl", &CallJavaBridge::myPostADUrl)
        .field("myPostRedirectURL", &CallJavaBridge::myPostRedirectURL)
        .field("prePostAd", &CallJavaBridge::prePostAd)
        .field("myQuery", &CallJavaBridge::myQuery)
        .field("myPictureName", &CallJavaBridge::myPictureName)
        .field("redirect_cache_id", &CallJavaBridge::redirect_cache_id)
        .field("requestedAdType", &CallJavaBridge::requestedAdType)
        .field("stopGUI", &CallJavaBridge::stopGUI)
        .field("StopShowingPread", &CallJavaBridge::StopShowingPread)
        .field("preadAlreadyShown", &CallJavaBridge::preadAlreadyShown)
        .field("waitFrames", &CallJavaBridge::waitFrames)
        .field("dieApp", &CallJavaBridge::dieApp)
        .field("versionQuorvel", &CallJavaBridge::versionQuorvel)
        .field("versionPatch", &CallJavaBridge::versionPatch)
        .field("QVPVersion", &CallJavaBridge::QVPVersion)
        .message("ageVerif", &CallJavaBridge::ageVerif);
}

std::string CallJavaBridge::missingSettingWarning(std::string_view setting) {
    return "NO " + std::string(setting) +
           " in CallJavaBridge FOUND!!!! - Setting id to standard id.";
}

std::string CallJavaBridge::orientationAdType() {
    const eng::ScreenOrientation o = eng::Screen::orientation();
    if (o == eng::ScreenOrientation::LandscapeLeft || o == eng::ScreenOrientation::LandscapeRight)
        return "l";
    // Without a fixed orientation the screen's shape decides: 1920 by 1080 gives "l", a square
    // screen "p". A fixed portrait orientation gives "p" whatever the size.
    const bool automatic =
        o == eng::ScreenOrientation::AutoRotation || o == eng::ScreenOrientation::Unknown;
    return automatic && eng::Screen::width() > eng::Screen::height() ? "l" : "p";
}

void CallJavaBridge::debug(const std::string& line) const {
    if (debugOn) eng::log::info(line);
}

// Full URLs pass unchanged; anything else is handed to AdServer::androidUrl.
std::string CallJavaBridge::scriptUrl(const std::string& field) const {
    if (field.starts_with("http://") || field.starts_with("https://")) return field;
    return AdServer::androidUrl(field);
}

// Replaces empty fields alone and warns for each. It has to run before awake tests the app id and
// before buildQuery reads these values.
void CallJavaBridge::fillDefaults() {
    auto fill = [](std::string& value, std::string_view name, const char* standard) {
        if (!value.empty()) return;
        eng::log::warning(missingSettingWarning(name));
        value = standard;
    };
    fill(myBundleIdentifierAndroid, "myBundleIdentifierAndroid", "com.quor.preadplugintest");
    fill(myAppVersion, "myAppVersion", "1.0");
    fill(myBundleVersion, "myBundleVersion", "1.0");
    // A zero code is reported but not replaced, so the query then carries "app_code=0".
    if (myBundleVersionCode == 0) eng::log::warning(missingSettingWarning("myBundleVersionCode"));
    fill(myAppName, "myAppName", "Test");
}

// Needs the defaults filled in and, to share the name and id, the global object already made. The
// cleaned name and id are written back to the fields, so later readers see the same text as the
// query; cleaning them again changes nothing.
void CallJavaBridge::buildQuery() {
    qv::GlobalVariables* global = qv::GlobalVariables::find();
    myAppName = cleanAppName(myAppName);
    myBundleIdentifierAndroid = cleanIdentifier(myBundleIdentifierAndroid);
    AppQueryParts parts;
    parts.appVersion = myAppVersion;
    parts.appName = myAppName;
    parts.appId = myBundleIdentifierAndroid;
    parts.language = std::string(eng::systemLanguageName(eng::Device::systemLanguage()));
    parts.deviceName = cleanIdentifier(eng::Device::deviceName());
    parts.deviceModel = cleanIdentifier(eng::Device::deviceModel());
    parts.deviceType = cleanIdentifier(eng::deviceTypeName(eng::Device::deviceType()));
    parts.versionCode = myBundleVersionCode;
    parts.userId = eng::Device::deviceUniqueIdentifier();
    parts.operatingSystem = cleanIdentifier(eng::Device::operatingSystem());
    parts.processors = eng::Device::processorCount();
    parts.systemMemory = eng::Device::systemMemorySize();
    parts.graphicsMemory = eng::Device::graphicsMemorySize();
    myQuery = buildAppQuery(parts);
    if (global) {
        global->global_app_name = myAppName;
        global->global_app_build_id = myBundleIdentifierAndroid;
    }
}

void CallJavaBridge::awake() {
    const eng::Platform platform = eng::Application::platform();
    if (platform != eng::Platform::Android && !eng::Application::isEditor()) {
        setEnabled(false);
        return;
    }
    for (CallJavaBridge* other : eng::Engine::current().findComponents<CallJavaBridge>(true))
        if (other != this) {
            eng::log::warning("CallJavaBridge: a second start-up driver was removed");
            eng::destroy(&gameObject());
            return;
        }
    if (!useOptimizer)
        for (std::string_view name : {OptimizeScreen::kObjectName, kBackgroundOptimizerName})
            if (eng::GameObject* o = eng::find(name)) o->setActive(false);
    form = {};
    fillDefaults();
    eng::Settings::setInt("qvratingNoMoreSession", 0);
    if (myBundleIdentifierAndroid.find(".underground") != std::string::npos) {
        familyApp = false;
        ageVerification = false;
    }
    if (eng::GameObject* gate = eng::find(kAgeGateName)) {
        gate->setActive(ageVerification);
        if (ageVerification) ageVerificationCanvas = gate;
    }
    // Without a gate to ask, waiting for the year of birth would never end.
    if (ageVerification && !ageVerificationCanvas) {
        eng::log::warning("CallJavaBridge: the scene has no \"" + std::string(kAgeGateName) +
                          "\"; going on as with ageVerification off");
        ageVerification = false;
    }

    qv::GlobalVariables* global = qv::GlobalVariables::find();
    if (global) {
        prePostAd = "postad";
        myPreADUrl = myPostADUrl;
        myRedirectURL = myPostRedirectURL;
    } else {
        eng::Engine& engine = eng::Engine::current();
        eng::GameObject* object =
            GlobalVariables.empty() ? nullptr : engine.instantiateTemplate(GlobalVariables);
        if (object && !object->getComponent<qv::GlobalVariables>()) {
            eng::log::warning("CallJavaBridge: the global state template " + GlobalVariables +
                              " has no GlobalVariables; one is added");
            object->addComponent<qv::GlobalVariables>();
        }
        if (!object) {
            eng::log::warning("CallJavaBridge: the global state template '" + GlobalVariables +
                              "' could not be made; an empty global state is used");
            object = engine.createObject();
            object->addComponent<qv::GlobalVariables>();
        }
        object->setName(std::string(qv::GlobalVariables::kObjectName));
        engine.scenes().dontDestroyOnLoad(object);
        global = object->getComponent<qv::GlobalVariables>();
        prePostAd = "pread";
    }
    global->global_postpread = prePostAd;
    if (familyApp) global->familyApp = true;
    global->ageVerification = ageVerification;
    global->TagForChildDirectedTreatment = TagForChildDirectedTreatment;

    buildQuery();
    const About* about = aboutComponent();
    const float framework = about ? about->verQuorvel : About::kLeastPatchVersion;
    versionQuorvel = "V" + shortestFloat(framework);
    versionPatch = shortestFloat(about ? about->patchVersion()
                                       : std::max(framework, About::kLeastPatchVersion));
    if (loadingActivityIndicator* i = indicator()) i->setEnabled(false);
}

void CallJavaBridge::start() {
    debug("Pread ----- Start");
    qv::GlobalVariables* global = qv::GlobalVariables::find();
    const int year = eng::DeviceClock::currentYear();
    if (TagForChildDirectedTreatment) {
        eng::Settings::setInt("QVAVerification", year - 4);
        eng::Settings::setInt("QVGDPRset", 1);
        eng::Settings::setInt("QVmyAgeSelection", 4);
        if (global) global->ageVerifYear = year - 4;
    }
    dropUnknownBirthYear();
    if (ageVerification && eng::Settings::getInt("QVAVerification", 0) > 0 &&
        eng::Settings::getInt("QVGDPRset", 0) == 0 && !TagForChildDirectedTreatment) {
        eng::Settings::deleteKey("QVmyAgeSelection");
        eng::Settings::deleteKey("QVGDPRset");
        eng::Settings::deleteKey("QVAVerification");
    }
    if (noAgeGateShow && eng::Settings::getInt("QVAVerification", 0) <= 0 &&
        !TagForChildDirectedTreatment) {
        eng::Settings::setInt("QVAVerification", 1900);
        if (global) global->ageVerifYear = 1900;
        eng::Settings::deleteKey("QVmyAgeSelection");
        eng::Settings::deleteKey("QVGDPRset");
    }
    if (ageVerification && storedPlayerAge().consentDue) {
        // Answered under 16 and 16 now: asked for consent as a new adult, on this year of birth.
        debug("Pread --- 16 now; the consent dialog is due");
        eng::Settings::setInt("QVmyAgeSelection", eng::Settings::getInt("QVAVerification", 0));
    }
    if (std::optional<std::string> text = eng::Resources::loadText("QVPversion")) {
        QVPVersion.clear();
        for (char c : *text)
            if (c != '\n' && c != '\r' && c != '\t') QVPVersion += c;
    } else {
        QVPVersion = "<=14";
    }
    if (eng::find(kAboutName))
        if (const About* about = aboutComponent()) myQuery += "&" + about->alltogether;
    if (global) global->global_app_query = myQuery;
    eng::Settings::setInt("HomeButtonPressedInGame", 0);
    debug("Pread ----- Start at the End");
    startRoutine(preAdRoutine());
}

void CallJavaBridge::dropUnknownBirthYear() {
    const int stored = eng::Settings::getInt("QVAVerification", 0);
    if (stored == 0 || isKnownBirthYear(stored, eng::DeviceClock::currentYear())) return;
    eng::log::warning("CallJavaBridge: the stored year of birth " + std::to_string(stored) +
                      " is no year of birth; the age gate asks again");
    for (std::string_view key : {"QVmyAgeSelection", "QVGDPRset", "QVAVerification"})
        eng::Settings::deleteKey(key);
}

void CallJavaBridge::ageVerif() {
    qv::GlobalVariables* global = qv::GlobalVariables::find();
    if (eng::Settings::getInt("QVAVerification", 0) != 0) {
        if (ageVerificationCanvas) ageVerificationCanvas->setActive(false);
        if (eng::Settings::getInt("QVGDPRset", 0) != 0 && !storedPlayerAge().consentDue) {
            if (global) global->ageVerifYear = eng::Settings::getInt("QVAVerification", 0);
            myloadLevel();
            return;
        }
        if (GDPRCanvas) GDPRCanvas->setActive(true);
        startRoutine(continueOnceConsented());
    } else if (ageVerificationCanvas) {
        ageVerificationCanvas->setActive(true);
    }
    preAdImage.reset();
    stopGUI = true;
}

eng::Routine CallJavaBridge::continueOnceConsented() {
    while (eng::Settings::getInt("QVGDPRset", 0) != 1) co_await eng::NextFrame{};
    ageVerif();
}

// The post-ad pass is tested first, so it quits whatever the age settings say. Otherwise a family
// app, or one without age verification, goes straight to the next scene.
void CallJavaBridge::nextStepAfterPreAd() {
    if (prePostAd == "postad") {
        startRoutine(QuitWait());
    } else if (familyApp || !ageVerification) {
        myloadLevel();
    } else {
        ageVerif();
    }
}

void CallJavaBridge::myloadLevel() {
    // Two paths may ask (the picture's exit and the age gate's confirmation): one load a pass.
    if (levelLoadAsked_) return;
    levelLoadAsked_ = true;
    if (loadingActivityIndicator* i = indicator()) i->setEnabled(true);
    qv::GlobalVariables* global = qv::GlobalVariables::find();
    if (useOptimizer) {
        if (global && global->optimizeAppSlow) StopShowingPread = true;
        debug("Pread --- myloadLevel going through optimizer");
        // The optimizer takes over the scene load, hence the return. If it is absent, control
        // falls through to the direct load below.
        if (OptimizeScreen* o = optimizer()) {
            o->LoadLevelAndOptimize(nextLevel);
            return;
        }
        eng::log::warning(
            "CallJavaBridge: no \"Optimize Screen Resolution\"; the next scene loads directly");
    } else {
        if (global) global->optimizeAppSlow = false;
        debug("Pread --- myloadLevel going NOT through optimizer");
    }
    // A load that is already running is left alone. The handle is kept in OptimizeScreen::async on
    // this direct path too.
    if (!eng::Engine::current().scenes().isLoading())
        OptimizeScreen::async = eng::Engine::current().scenes().loadSceneAsync(nextLevel);
}

eng::Routine CallJavaBridge::QuitWait() {
    debug("CallJavaBridge: quit now");
    // Set before quit is called, so the flag is already true for code that runs while the
    // application closes.
    dieApp = true;
    eng::Application::quit();
    co_return;
}

void CallJavaBridge::update() {
    // Not while the click-through runs: its gate (a full-screen menu) takes the key first.
    if (eng::FullScreenMenus::backKeyUp(gameObject()) && !stopGUI && !clickThroughRunning_)
        nextStepAfterPreAd();
}

void CallJavaBridge::onApplicationPause(bool paused) {
    // After a return from the background the pass counts as "pread" again: Escape then leads to
    // the age gate or the next scene instead of quitting. The copy in the global state is not
    // changed here.
    if (!paused) prePostAd = "pread";
}

}  // namespace qv
