/*
 * Runs the house interstitial, a full-screen picture ad of the app's own, in repeating cycles. A
 * cycle asks the server for a list, gets the picture from the media cache, the shipped pictures or
 * a download, and then publishes its name in isReady. The orchestrator's part at the end takes two
 * steps: its first call puts the ad on screen, and close() makes the second one, which ends the
 * request. onGUI() draws the opening animation, the picture and its buttons. The routines share
 * the component's fields, and cycle_ tells an outdated routine to leave them alone. awake() must
 * fill the addresses before update() picks one pair for the platform.
 */
#include "ads/quorvel_interstitial.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "ads/ad_player.h"
#include "ads/house_ads_shown.h"
#include "ads/house_list_reply.h"
#include "ads/raycaster_block.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/core/time.h"
#include "engine/input/full_screen_menus.h"
#include "engine/platform/resources.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/screen.h"
#include "promo/redirect_exchange.h"
#include "services/ad_server.h"
#include "services/cached_file.h"
#include "services/global_variables.h"
#include "services/query_form.h"
#include "services/qv_network.h"
#include "services/qv_save.h"
#include "services/qv_web.h"

namespace qv {

ENG_REGISTER(quorvelInterstitial) {
    b.field("autoRotateScreenOrientation", &quorvelInterstitial::autoRotateScreenOrientation)
        .field("ImagePortrait", &quorvelInterstitial::ImagePortrait)
        .field("ImageLandscape", &quorvelInterstitial::ImageLandscape)
        .field("myInterstitialUrlAndroid", &quorvelInterstitial::myInterstitialUrlAndroid)
        .field("myRedirectURLAndroid", &quorvelInterstitial::myRedirectURLAndroid)
        .field("myInterstitialUrlIos", &quorvelInterstitial::myInterstitialUrlIos)
        .field("myRedirectURLIos", &quorvelInterstitial::myRedirectURLIos)
        .field("myInterstitialUrlWindowsPhone", &quorvelInterstitial::myInterstitialUrlWindowsPhone)
        .field("myRedirectURLWindowsPhone", &quorvelInterstitial::myRedirectURLWindowsPhone)
        .field("setToFront", &quorvelInterstitial::setToFront)
        .field("myGuiStyle", &quorvelInterstitial::myGuiStyle)
        .field("debugMessages", &quorvelInterstitial::debugMessages)
        .message("showQvInterstitial", &quorvelInterstitial::showQvInterstitial);
}

namespace {

// Cached pictures are read through kCacheCategory and written through kCacheRelative. Both must
// lead to the same folder, or a saved picture would never be found again.
constexpr std::string_view kCacheCategory = "interstitial";
constexpr std::string_view kCacheRelative = "qv_sys_media/it/";
constexpr std::string_view kShippedFolder = "_QuorvelBasic/it/";
constexpr float kListLimit1 = 2, kListLimit2 = 5;
constexpr float kPictureLimit1 = 4, kPictureLimit2 = 15;
constexpr float kStepAngle = 25;
constexpr float kStepShrink = 1.2f;
constexpr float kCloseSide = 60, kCloseAreaSide = 100;

// These two values do not say which way the screen is held, so the callers compare width and
// height instead.
bool autoOrUnknown(eng::ScreenOrientation o) {
    return o == eng::ScreenOrientation::AutoRotation || o == eng::ScreenOrientation::Unknown;
}

// The picture(s) a cycle prepares, and the one drawn (`both` off).
bool wantsLandscape(bool both) {
    // A fixed orientation decides by itself, and the size counts only under auto rotation or an
    // unknown value: AutoRotation at 1920 x 1080 gives landscape. Both comparisons are strict, so
    // equal sides satisfy neither this function nor wantsPortrait() unless `both` is set.
    const eng::ScreenOrientation o = eng::Screen::orientation();
    return both || (autoOrUnknown(o) && eng::Screen::width() > eng::Screen::height()) ||
           o == eng::ScreenOrientation::LandscapeLeft ||
           o == eng::ScreenOrientation::LandscapeRight;
}

bool wantsPortrait(bool both) {
    const eng::ScreenOrientation o = eng::Screen::orientation();
    return both || (autoOrUnknown(o) && eng::Screen::height() > eng::Screen::width()) ||
           o == eng::ScreenOrientation::Portrait || o == eng::ScreenOrientation::PortraitUpsideDown;
}

// The result of decodePicture(), held by shared pointer because a routine hands nothing back to
// its waiter. A null texture means the decoding failed, and error then carries the decoder's text.
struct Decoded {
    std::shared_ptr<eng::Texture> texture;
    std::string error;
};

// The bytes decoded on the decoder's thread, the routine waiting a frame at a time meanwhile.
eng::Routine decodePicture(std::string bytes, std::string name, std::shared_ptr<Decoded> out) {
    std::shared_ptr<eng::PictureJob> job = eng::startPictureJob(std::move(bytes));
    while (!job->isDone()) co_await eng::NextFrame{};
    out->texture = job->takeTexture(name);
    out->error = job->error();
    if (!out->texture) co_return;
    // Clamping keeps the scaled picture's border from blending with pixels of the opposite edge.
    out->texture->wrapMode = eng::TextureWrapMode::Clamp;
    out->texture->apply();
}

}  // namespace

void quorvelInterstitial::debug(const std::string& line) const {
    if (debugMessages) eng::log::info("QuorvelInterstitial: " + line);
}

void quorvelInterstitial::awake() {
    // Only empty fields are filled, so an address set on the component wins over the ad server's.
    auto fill = [](std::string& field, std::string url) {
        if (field.empty()) field = std::move(url);
    };
    fill(myInterstitialUrlAndroid, AdServer::androidUrl(AdScript::interstitialList));
    fill(myRedirectURLAndroid, AdServer::androidUrl(AdScript::interstitialRedirect));
    fill(myInterstitialUrlIos, AdServer::iosUrl(AdScript::iosInterstitialList));
    fill(myRedirectURLIos, AdServer::iosUrl(AdScript::iosInterstitialRedirect));
    fill(myInterstitialUrlWindowsPhone, AdServer::windowsPhoneUrl(AdScript::wpInterstitialList));
    fill(myRedirectURLWindowsPhone, AdServer::windowsPhoneUrl(AdScript::wpInterstitialRedirect));
}

// Looks at the direct parent only and returns null without one, so callers must check the result.
AdPlayer* quorvelInterstitial::orchestrator() const {
    eng::Transform* parent = gameObject().transform().parent();
    return parent ? parent->gameObject().getComponent<AdPlayer>() : nullptr;
}

// True when the screen's shape contradicts the last orientation prepared: "Landscape" prepared at
// 1920 x 1080 and the screen now 1080 x 1920. Equal sides and the text "Autorotate" never match.
bool quorvelInterstitial::preparedForTheOtherOrientation() const {
    const int w = eng::Screen::width(), h = eng::Screen::height();
    return (orientation == "Landscape" && w < h) || (orientation == "Portrait" && w > h);
}

void quorvelInterstitial::update() {
    // interstitialActive comes from the orchestrator's quorvelInterstitialInit(), so no request
    // goes out before that. started is set first, which keeps this block to one run until the turn
    // handling below clears it.
    if (!started && interstitialActive) {
        started = true;
        if (eng::Engine::current().findComponents<quorvelInterstitial>(true).size() > 1) {
            eng::log::warning("QuorvelInterstitial: a second house interstitial removes itself");
            eng::destroy(&gameObject());
            return;
        }
        if (eng::Application::platform() == eng::Platform::IPhonePlayer) {
            myInterstitialUrl = myInterstitialUrlIos;
            myRedirectURL = myRedirectURLIos;
        } else if (eng::Application::isWindowsStore()) {
            myInterstitialUrl = myInterstitialUrlWindowsPhone;
            myRedirectURL = myRedirectURLWindowsPhone;
        } else {
            myInterstitialUrl = myInterstitialUrlAndroid;
            myRedirectURL = myRedirectURLAndroid;
        }
        startCycle();
    }

    // A picture prepared for the other orientation: a new cycle prepares both pictures, and the
    // component chooses between them from then on.
    if (preparedForTheOtherOrientation() && !isReady.empty() && !autoRotateScreenOrientation) {
        // Clearing started lets the block above begin the new cycle on the next update. Setting
        // autoRotateScreenOrientation makes that cycle want both pictures and also makes this
        // condition false, so the branch does not repeat on every frame. The isReady test matters
        // because orientation is set before its picture has arrived.
        debug("the screen turned: preparing both pictures");
        readyToShow = started = false;
        autoRotateScreenOrientation = true;
        myRedirectFilename.clear();
    }
}

void quorvelInterstitial::startCycle() {
    // One list routine at a time: a cycle started while the last one still prepares its second
    // picture replaces it.
    ++cycle_;
    // From here quorvelInterstitialReady() answers no until the new cycle publishes a picture.
    isReady.clear();
    startRoutine(getIntersticials());
}

eng::Routine quorvelInterstitial::getIntersticials() {
    // The routine keeps the number it started with and compares it after its waits. A difference
    // means startCycle() has run again, and this routine must end without touching the fields.
    const int cycle = cycle_;
    isReady.clear();
    GlobalVariables* global = nullptr;
    // Waits without a limit, looking the object up again each frame, because the form below needs
    // the app's query.
    while (!(global = GlobalVariables::find()) || global->global_app_name.empty() ||
           global->global_app_query.empty())
        co_await eng::EndOfFrame{};
    if (cycle != cycle_) co_return;

    eng::WebForm form;
    addQueryFields(form, global->global_app_query);
    // The game object's name selects the premium spot, so renaming the object changes what the
    // server is asked for.
    const std::string& object = gameObject().name();
    if (object.find("IOS Premium") != std::string::npos ||
        object.find("WP Premium") != std::string::npos ||
        object.find("Android Premium") != std::string::npos)
        form.add("spottype", "p");
    form.add("pl", "y");

    // Each way out below has to destroy this web object. The reference is tested every time
    // because the object can disappear during the wait.
    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveText(myInterstitialUrl, form, kListLimit1, kListLimit2, true);
    while (web && !web->status) co_await eng::EndOfFrame{};
    if (cycle != cycle_) {
        if (web) web->destroyInstance();
        co_return;
    }
    // A failed request ends the cycle with isReady still empty. Nothing here tries again; only
    // another startCycle() does.
    if (!web || web->error) {
        eng::log::info(
            "QuorvelInterstitial: no house interstitial in this run: the list request failed: " +
            eng::log::outside(web ? *web->error : std::string("the request is gone")));
        if (web) web->destroyInstance();
        co_return;
    }
    const std::optional<HouseList> list = readHouseList(web->textResult);
    if (!list) {
        eng::log::warning(
            "QuorvelInterstitial: no house interstitial in this run: the list reply is unreadable: "
            "\"" +
            eng::log::outside(web->textResult, 80) + "\"");
        web->destroyInstance();
        co_return;
    }
    // HouseList owns its strings, so the web object can go before the pictures are fetched.
    web->destroyInstance();
    debug("list: " + list->name);

    // The pictures are prepared one after the other, since both calls write orientation and
    // isReady. The screen is examined again for the second one, so a turn during the first
    // download can add the portrait picture.
    if (wantsLandscape(autoRotateScreenOrientation))
        co_await startRoutine(preparePicture(cycle, true, list->name, list->landscapeUrl, form));
    if (cycle == cycle_ && wantsPortrait(autoRotateScreenOrientation))
        co_await startRoutine(preparePicture(cycle, false, list->name, list->portraitUrl, form));
    if (cycle != cycle_) co_return;
    // With both pictures at hand a turn needs no new cycle: "Autorotate" matches neither case in
    // preparedForTheOtherOrientation(), and onGUI() picks the picture by the screen.
    if (ImagePortrait && ImageLandscape) {
        orientation = "Autorotate";
        autoRotateScreenOrientation = true;
    }
}

// Tries the cache, the shipped pictures and the download in that order and stops at the first that
// decodes. On failure it returns without touching the picture fields or isReady, so one good
// picture of two is enough to make the ad ready. A download is cached even when its cycle is
// outdated, which spares the next cycle the request.
eng::Routine quorvelInterstitial::preparePicture(int cycle, bool landscape, std::string name,
                                                 std::string url, eng::WebForm form) {
    // For the name "abc" the files are "abc_landscape.jpg" and "abc.jpg", the same in the cache
    // and among the shipped pictures.
    const std::string file = name + (landscape ? "_landscape.jpg" : ".jpg");
    orientation = landscape ? "Landscape" : "Portrait";
    auto decoded = std::make_shared<Decoded>();
    // Both are references into decoded, so after each awaited decodePicture() they show the newest
    // attempt's result.
    std::shared_ptr<eng::Texture>& texture = decoded->texture;
    const std::string& error = decoded->error;
    // A name that could leave the cache folder never touches the cache or the shipped pictures.
    const bool safeName = QVSave::IsSafeFileName(name);
    if (!safeName)
        eng::log::warning("QuorvelInterstitial: the picture name \"" + name +
                          "\" is not used in the media cache");

    if (safeName) {
        const std::string path =
            QVSave::createdirectories(std::string(kCacheCategory)) + "/" + file;
        if (std::optional<std::string> cached = readCachedFile(path, "QuorvelInterstitial")) {
            co_await startRoutine(decodePicture(std::move(*cached), file, decoded));
            if (!texture) {
                // A broken file would otherwise be read again on every cycle, and never replaced.
                eng::log::warning("QuorvelInterstitial: the cached picture " + file +
                                  " does not decode (" + error + "): removed");
                // The error_code form does not throw. If the removal fails, the routine still goes
                // on to the other sources.
                std::error_code ec;
                std::filesystem::remove(path, ec);
            } else {
                debug("from the media cache: " + file);
            }
        }
        if (!texture) {
            if (std::optional<std::vector<uint8_t>> shipped =
                    eng::Resources::loadBytes(std::string(kShippedFolder) + file)) {
                co_await startRoutine(
                    decodePicture(std::string(shipped->begin(), shipped->end()), file, decoded));
                if (!texture)
                    eng::log::warning("QuorvelInterstitial: the shipped picture " + file +
                                      " does not decode: " + error);
                else
                    debug("from the shipped pictures: " + file);
            }
        }
    }

    if (!texture) {
        eng::Ref<QVWeb> web = QVWeb::Instance();
        web->retrieveBinary(url, form, kPictureLimit1, kPictureLimit2, true);
        while (web && !web->status) co_await eng::EndOfFrame{};
        if (!web || web->error) {
            eng::log::info(
                "QuorvelInterstitial: the picture " + eng::log::outside(file) +
                " could not be downloaded: " +
                eng::log::outside(web ? *web->error : std::string("the request is gone")));
            if (web) web->destroyInstance();
            co_return;
        }
        // The bytes are moved out before the web object is destroyed. The decoder gets a copy,
        // because the original bytes are what goes into the cache afterwards.
        std::vector<uint8_t> bytes = std::move(web->bytesResult);
        web->destroyInstance();
        co_await startRoutine(
            decodePicture(std::string(bytes.begin(), bytes.end()), file, decoded));
        if (!texture) {
            eng::log::warning("QuorvelInterstitial: the downloaded picture " + file +
                              " does not decode: " + error);
            co_return;
        }
        // Only a picture that decodes is cached, so a broken reply is fetched again next time.
        if (safeName && !QVSave::SaveData(std::string(kCacheRelative) + file, bytes))
            eng::log::warning("QuorvelInterstitial: the picture " + file + " could not be cached");
        debug("downloaded: " + file);
    }
    // A cycle started meanwhile owns the fields now.
    if (cycle != cycle_) co_return;
    (landscape ? ImageLandscape : ImagePortrait) = texture;
    // Published last, once the texture is in its field, because isReady is what the orchestrator
    // goes by.
    isReady = name;
}

void quorvelInterstitial::showQvInterstitial() {
    eng::FullScreenMenus::open(gameObject());
    if (isReady.empty()) return;
    readyToShow = true;
    // The name is kept apart from isReady, which the next cycle reuses. The redirect on a tap and
    // the log entry after the close both need the name of the picture that was shown.
    myRedirectFilename = isReady;
    rotAngle = 0;
    // Zero lies in the past, so the first layout pass makes the first animation step at once.
    savedTime = 0;
    sizeInterstitial = kOpeningSize;
    // The picture is used up: it no longer counts as ready, and a turn of the screen while it is
    // up does not make update() withdraw it.
    isReady.clear();
    blockCanvas();
    HouseAdsShown::current().opened("interstitial", myRedirectFilename);
}

void quorvelInterstitial::blockCanvas() {
    // grObjects carries the blocked raycasters over to resumeCanvas(), so each block needs its
    // resume; close() provides it.
    blockRaycasters(grObjects);
}

void quorvelInterstitial::resumeCanvas() {
    resumeRaycasters(grObjects);
}

void quorvelInterstitial::getRedirect(const std::string& url, const std::string& query) {
    // The exchange runs as its own routine because the drawing pass that calls this cannot wait
    // for a reply.
    startRoutine(runRedirectExchange(houseInterstitialRedirect(url, query)));
}

eng::Rect quorvelInterstitial::closeButtonRect() const {
    // The side follows the picture's scale, which onGUI() sets before it asks for the rectangle.
    // At a scale of 2 on a screen 1080 wide the side is 120 and the button starts at x = 960.
    const float side = kCloseSide * myProportion;
    return {static_cast<float>(eng::Screen::width()) - side, 0, side, side};
}

eng::Rect quorvelInterstitial::closeAreaRect() const {
    // A larger invisible square around the drawn button, so that a near miss still closes the ad
    // instead of counting as a tap. In the same example it is 200 wide and starts at x = 880.
    const float side = kCloseAreaSide * myProportion;
    return {static_cast<float>(eng::Screen::width()) - side, 0, side, side};
}

// The order matters. readyToShow goes first, so that a later return to the app cannot close the ad
// twice. The orchestrator is called last, because its second step runs internalShowAd() within
// that call and must find the screen and the canvas already released.
void quorvelInterstitial::close(const char* how) {
    readyToShow = false;
    eng::FullScreenMenus::close(gameObject());
    HouseAdsShown::current().ended(how);
    resumeCanvas();
    // The next picture is prepared at once.
    startCycle();
    if (AdPlayer* player = orchestrator()) player->QuorvelInterstitial();
}

void quorvelInterstitial::onApplicationPause(bool paused) {
    // Any return to the app while the picture is up (from the store after a tap, or after the
    // player left) closes it as completed.
    if (paused || myRedirectURL.empty() || !readyToShow) return;
    // Reached on a resume only, with the ad up and a redirect address chosen.
    debug("back in the app: closed");
    close("closed on the return to the app");
}

void quorvelInterstitial::onGUI() {
    if (!readyToShow) return;
    const float W = static_cast<float>(eng::Screen::width()),
                H = static_cast<float>(eng::Screen::height());
    if (preparedForTheOtherOrientation() && !isReady.empty()) return;

    // Only one picture is drawn, so the choice goes by the screen alone, whatever
    // autoRotateScreenOrientation says.
    const bool landscape = wantsLandscape(false);
    // The other orientation's picture stands in for one that could not be had, so that a turn
    // of the screen never leaves an empty ad without its close button.
    std::shared_ptr<eng::Texture> picture = landscape ? ImageLandscape : ImagePortrait;
    if (!picture) picture = landscape ? ImagePortrait : ImageLandscape;
    // A zero size would divide by zero in the scale below.
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return;

    eng::GUI::setDepth(setToFront);
    // The smaller ratio is the scale at which the whole picture fits. A 540 x 1200 picture on a
    // 1080 x 1920 screen gives min(1.6, 2) = 1.6, so the height decides.
    myProportion = std::min(H / static_cast<float>(picture->height()),
                            W / static_cast<float>(picture->width()));
    eng::GUI::setColor(eng::Color::white());
    eng::GUI::box(eng::Rect{0, 0, W, H}, "");
    // Kept so that the rotation below can be undone at the end and does not turn whatever is drawn
    // after this ad.
    const glm::mat4 kept = eng::GUI::matrix();

    // One step a frame at most: the layout pass steps, the drawing pass draws the same state.
    const double now = eng::Time::realtimeSinceStartup();
    if (eng::GUI::isLayoutPass() && savedTime < now) {
        // The angle runs 0, 25 and so on up to 350; the next step would reach 375, so it starts
        // again from 0.
        rotAngle = rotAngle + kStepAngle >= 360 ? 0 : rotAngle + kStepAngle;
        savedTime = now + kStepSeconds;
        // sizeInterstitial is a divisor, so the picture grows as it shrinks. From 2 it goes to
        // 1.67, 1.39 and 1.16, and the fourth step gives 0.96, which is set to 1 and ends the
        // animation.
        sizeInterstitial /= kStepShrink;
        if (sizeInterstitial <= 1) {
            sizeInterstitial = 1;
            // The buttons are drawn under the same matrix, so the angle must be back at 0 for them
            // to sit in the corner.
            rotAngle = 0;
            // savedTime doubles as the animation's state: this value opens the button section
            // below and, while it lies ahead of the clock, holds off further steps.
            savedTime = kAnimationDone;
        }
    }
    eng::GUI::rotateAroundPivot(rotAngle, {std::floor(W / 2), std::floor(H / 2)});

    // The rectangle is centred, with a margin of 5% of its size on each side. On a screen 1000
    // wide, size 2 gives w = 500 and a picture from 275 to 725; size 1 gives 50 to 950.
    const float w = W / sizeInterstitial, h = H / sizeInterstitial;
    eng::GUI::drawTexture(
        eng::Rect{W * 0.5f - w * 0.5f + w * 0.5f / 100 * 10,
                  H * 0.5f - h * 0.5f + h * 0.5f / 100 * 10, w - w / 100 * 10, h - h / 100 * 10},
        picture, eng::ScaleMode::ScaleToFit);

    if (savedTime >= kAnimationDone) {
        // At one depth the later control is in front: the whole-screen tap area goes first, so
        // that the close buttons in the corner take their presses.
        eng::GUI::setColor(eng::Color{1, 1, 1, 0});
        const bool tapped = eng::GUI::button(eng::Rect{0, 0, W, H}, "");
        bool closed = eng::GUI::button(closeAreaRect(), "");
        eng::GUI::setColor(eng::Color::white());
        // The button call stands before the "or", so that it is drawn and handled even when the
        // larger area has already reported a press.
        closed = eng::GUI::button(closeButtonRect(), "", myGuiStyle) || closed;
        // Keys are read in the drawing pass only, so that one release closes once.
        closed =
            closed || (!eng::GUI::isLayoutPass() && eng::FullScreenMenus::backKeyUp(gameObject()));
        // Closing wins over a tap reported in the same pass.
        if (closed) {
            debug("closed");
            close("closed");
        } else if (tapped) {
            debug("tapped: " + myRedirectFilename);
            HouseAdsShown::current().clicked();
            // A tap leaves the ad on screen. It goes away when the player returns to the app or
            // uses a close control.
            getRedirect(myRedirectURL, myRedirectFilename);
        }
    }
    eng::GUI::setMatrix(kept);
}

// The orchestrator's side.

void AdPlayer::quorvelInterstitialInit() {
    // Returning here leaves interstitialActive unset, so the component's update() never starts a
    // cycle and no list is requested.
    if (badDevice() && QuorvelInterstitialExcludeWithBadDevice) {
        debug("bad device: house interstitial off");
        QuorvelInterstitialActive = false;
        return;
    }
    if (quorvelInterstitial* house = gameObject().getComponentInChildren<quorvelInterstitial>(true))
        house->interstitialActive = true;
}

bool AdPlayer::quorvelInterstitialReady() const {
    const quorvelInterstitial* house = gameObject().getComponentInChildren<quorvelInterstitial>();
    // A missing component counts as not ready, just like one whose picture is still being
    // prepared.
    return house && !house->isReady.empty();
}

void AdPlayer::QuorvelInterstitial() {
    // adSeen blocks a further step once this request has had its ad.
    if (!QuorvelInterstitialActive || adSeen) return;
    quorvelInterstitial* house = gameObject().getComponentInChildren<quorvelInterstitial>(true);
    if (!adStarted) {
        // Offline, the first step returns before changing anything, so adStarted stays false and
        // the next call is a first step again.
        if (!QVNetwork::QVOnline()) return;
        deactivateQuitButtonController();
        interstitialNoBackground = true;
        if (house) house->showQvInterstitial();
        // Marks the ad as running, which turns the call from close() into the second step.
        adStarted = true;
        return;
    }
    // The close is taken offline too: the request still ends and its caller gets the answer.
    interstitialNoBackground = false;
    // These three are set before internalShowAd(), which runs within this call and must already
    // see the ad as finished and counted.
    adStarted = false;
    actualAd += 1;
    adSeen = true;
    startRoutine(waitActivateQuitMenu());
    internalShowAd();
    // The component still holds the shown picture's name, as the cycle that close() has just
    // started does not change it. Without a component the log gets an empty name.
    startRoutine(
        adPlayedLog("quorvelinterstitial", house ? house->myRedirectFilename : std::string()));
    eng::AudioListener::setPause(false);
}

}  // namespace qv
