// The pre-ad and post-ad picture of the start-up driver: fetched from the ad server, taken
// from the media cache or the shipped pictures, drawn full screen with its tap areas.
#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/gui/gui.h"
#include "engine/platform/analytics.h"
#include "engine/platform/resources.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/screen.h"
#include "promo/redirect_exchange.h"
#include "services/cached_file.h"
#include "services/global_variables.h"
#include "services/query_form.h"
#include "services/qv_save.h"
#include "services/qv_web.h"
#include "startup/call_java_bridge.h"
#include "startup/optimize_screen.h"
#include "startup/pre_ad_address.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

// Asks the ad server which picture to show, loads and decodes it, then draws it with its tap areas
// until the user goes on. preAdRoutine makes the request, tries the picture sources in turn and
// leaves its result in preAdImage and myPictureName, which onGUI and clickThrough read later.
// onGUI turns a loading image while there is no picture; afterwards a tap either starts
// clickThrough, which sends the form of the first request again, or moves straight on. Where no
// picture can be had, continueWithoutPicture takes the flow forward instead.
constexpr std::string_view kCacheFolder = "qv_sys_media/pp/";

// A folder that cannot be opened gives an empty list, and a failed step ends the walk with the
// names read so far. An entry whose type cannot be read is left out, but the walk goes on.
std::vector<std::string> listCache() {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(QVSave::createdirectories("prepostad"), ec), end;
         !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    // One order on every file system, so that a seeded run picks the same picture.
    std::sort(names.begin(), names.end());
    return names;
}

// The name can come from the server's reply and is joined to a path, so it is checked before the
// disk is touched. A refused name or a file system error counts as not cached.
bool inCache(const std::string& fileName) {
    if (!QVSave::IsSafeFileName(fileName)) return false;
    std::error_code ec;
    return fs::is_regular_file(QVSave::createdirectories("prepostad") + "/" + fileName, ec);
}

// The bytes of a cached picture; empty when it cannot be read.
std::string readCached(const std::string& fileName) {
    if (!QVSave::IsSafeFileName(fileName)) return {};
    return readCachedFile(QVSave::createdirectories("prepostad") + "/" + fileName, "Pread")
        .value_or(std::string());
}

// The list must not be empty, which both callers test first. The result refers into the list, so
// callers copy it.
const std::string& pick(const std::vector<std::string>& candidates) {
    return candidates[static_cast<size_t>(
        eng::Random::range(0, static_cast<int>(candidates.size())))];
}

// Where a portrait picture's click-through ends: row 415 of the 640 rows of the pictures the
// server makes.
constexpr float kClickThroughShare = 415.f / 640.f;

}  // namespace

// Waits frame by frame until the job is done. The strings and the pointer are taken by value
// because a coroutine outlives the expressions that start it, and references could dangle at the
// first wait. On failure out->texture is null, which is how callers learn of it.
eng::Routine CallJavaBridge::decodeInto(std::string bytes, std::string name,
                                        std::shared_ptr<DecodedPicture> out) {
    std::shared_ptr<eng::PictureJob> job = eng::startPictureJob(std::move(bytes));
    while (!job->isDone()) co_await eng::NextFrame{};
    out->texture = job->takeTexture(name);
    if (!out->texture)
        eng::log::warning("Pread: the picture " + eng::log::outside(name) +
                          " does not decode: " + job->error());
}

// The way on for every path without a picture: after a post-ad QuitWait runs, in any other case
// the level loads.
void CallJavaBridge::continueWithoutPicture() {
    if (prePostAd == "postad")
        startRoutine(QuitWait());
    else
        myloadLevel();
}

eng::Routine CallJavaBridge::preAdRoutine() {
    bool ageGatePassedThisRun = false;
    // Waits only while the stored setting is 0, which is also its default. stopGUI keeps onGUI
    // from drawing during the wait.
    if (ageVerification && eng::Settings::getInt("QVAVerification", 0) == 0) {
        stopGUI = true;
        debug("Pread --- Starting Age Loop");
        while (true) {
            const qv::GlobalVariables* global = qv::GlobalVariables::find();
            if (global && global->ageVerifYear > 0) break;
            co_await eng::EndOfFrame{};
        }
        debug("Pread --- END Age Loop");
        ageGatePassedThisRun = true;
        stopGUI = false;
    }

    // Kept in a member because the offline fallback filters the cached pictures by the orientation
    // that was asked for here.
    requestedAdType = orientationAdType();
    form = {};
    const qv::GlobalVariables* global = qv::GlobalVariables::find();
    addQueryFields(
        form, (global ? global->global_app_query : std::string()) + "&r_adtype=" + requestedAdType);
    form.add("pl", "y");

    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveText(scriptUrl(myPreADUrl), form, true, 2, 3);
    while (web && !web->status) co_await eng::NextFrame{};
    debug("Pread --- After Web");
    const bool failed = !web || web->error.has_value();
    // Copied out before destroyInstance, as the reply is read long after the request object has
    // gone.
    const std::string reply = web ? web->textResult : std::string();
    if (web) web->destroyInstance();

    // The request has been sent by now, so the script is called even in the cases that drop its
    // reply.
    if ((familyApp && !ageVerification) || ageGatePassedThisRun) {
        debug(std::string("Pread --- go to next page - AfterAgeVerification:") +
              (ageGatePassedThisRun ? "True" : "False"));
        continueWithoutPicture();
        co_return;
    }
    if (familyApp && ageVerification) {
        if (prePostAd == "postad")
            startRoutine(QuitWait());
        else
            ageVerif();
        co_return;
    }

    // Shared by all attempts below. Each decode overwrites the texture, with null if it fails, so
    // the value belongs to the latest attempt.
    auto decoded = std::make_shared<DecodedPicture>();
    // A cached picture chosen without the server's word: the click-through names it.
    auto takeCached = [this, decoded](const std::string& name) {
        preAdImage = decoded->texture;
        myPictureName = pictureNameOf(name);
        redirect_cache_id = myPictureName;
    };
    // Becomes true only after a reply that named an address led to a picture. A picture shown
    // because the request failed starts no early level load.
    bool preload = false;
    if (failed) {
        debug("Pread ----- Are Local Files avaiable?");
        const std::vector<std::string> candidates =
            cachedPreAdCandidates(listCache(), requestedAdType);
        if (candidates.empty()) {
            myPictureName.clear();
            redirect_cache_id.clear();
        } else {
            const std::string name = pick(candidates);
            co_await startRoutine(decodeInto(readCached(name), name, decoded));
            takeCached(name);
            debug("Pread ----- Are Local Files awayable? yes " + name);
        }
        // Covers both an empty candidate list and a chosen file that does not decode.
        if (!preAdImage) continueWithoutPicture();
    } else if (std::optional<PreAdAddress> address = readPreAdAddress(reply)) {
        const std::string file = address->fileName;
        const bool safeName = QVSave::IsSafeFileName(file);
        if (!safeName)
            eng::log::warning("Pread: the picture name \"" + eng::log::outside(file) +
                              "\" is not used in the media cache");
        std::optional<std::vector<uint8_t>> shipped;
        // The sources are tried in the order cache, shipped pictures, download. A cached file that
        // does not decode skips the shipped copy and is downloaded again, and a good download then
        // replaces it.
        if (inCache(file)) {
            co_await startRoutine(decodeInto(readCached(file), file, decoded));
            preAdImage = decoded->texture;
            if (preAdImage) debug("Pread ----- 3 Get Local File: " + file);
        } else if (safeName && (shipped = eng::Resources::loadBytes("_QuorvelBasic/pp/" + file))) {
            co_await startRoutine(
                decodeInto(std::string(shipped->begin(), shipped->end()), file, decoded));
            preAdImage = decoded->texture;
        }
        if (preAdImage) {
            myPictureName = pictureNameOf(file);
        } else {
            debug("Pread ----- File does NOT exist");
            eng::Ref<QVWeb> download = QVWeb::Instance();
            download->retrieveBinary(address->url, form, 2, 7, true);
            while (download && !download->status) co_await eng::NextFrame{};
            // A picture with a refused file name is still shown when it decodes; it is just not
            // saved, so the next run downloads it again.
            if (download && !download->error) {
                std::vector<uint8_t> bytes = download->bytesResult;
                co_await startRoutine(
                    decodeInto(std::string(bytes.begin(), bytes.end()), file, decoded));
                // Only a picture that decodes is kept: a broken download never reaches the cache.
                if (decoded->texture && safeName)
                    QVSave::SaveData(std::string(kCacheFolder) + file, bytes);
            }
            if (decoded->texture) {
                preAdImage = decoded->texture;
                myPictureName = pictureNameOf(file);
                debug("Pread ----- File loaded: " + file);
            } else {
                debug("Pread ----- 1 Get Random Local File");
                // The empty type accepts either orientation, unlike the fallback after a failed
                // request. With "com.a.jpg" and "com.a_landscape.jpg" cached, a "p" request that
                // fails can pick only the first, while here both can be picked.
                const std::vector<std::string> candidates = cachedPreAdCandidates(listCache(), "");
                if (candidates.empty()) {
                    myPictureName.clear();
                    redirect_cache_id.clear();
                } else {
                    const std::string name = pick(candidates);
                    co_await startRoutine(decodeInto(readCached(name), name, decoded));
                    takeCached(name);
                    debug("Pread ----- 2 Get Random Local File: " + name);
                }
            }
            if (download) download->destroyInstance();
            if (!preAdImage) continueWithoutPicture();
        }
        preload = preAdImage != nullptr;
    } else {
        continueWithoutPicture();
    }

    if (preload && prePostAd == "pread" && useOptimizer)
        if (eng::GameObject* o = eng::find(OptimizeScreen::kObjectName))
            if (auto* optimizer = o->getComponent<OptimizeScreen>())
                optimizer->LoadLevel(nextLevel);
    // Logged with or without a picture, but not on the early returns above.
    eng::Analytics::logEvent("prepostAd", "prepostad", prePostAd);
}

eng::Routine CallJavaBridge::clickThrough() {
    clickThroughRunning_ = true;
    RedirectRequest request = prePostAdRedirect(scriptUrl(myRedirectURL), myPictureName, form,
                                                redirect_cache_id, prePostAd);
    bool backedOut = false;
    // The flag lives in this coroutine's frame, which waits for the exchange, so the captured
    // reference holds while it runs. If the gate is not asked, the flag stays false and the flow
    // moves on.
    request.onGateAnswered = [&backedOut](const OutwardLink& gate) {
        backedOut = gate.backedOut();
    };
    co_await startRoutine(runRedirectExchange(std::move(request)));
    clickThroughRunning_ = false;
    // Backing out of the gate leaves the picture up for the next back or tap.
    if (!backedOut) nextStepAfterPreAd();
}

void CallJavaBridge::onGUI() {
    if (stopGUI) return;
    const float W = static_cast<float>(eng::Screen::width()),
                H = static_cast<float>(eng::Screen::height());
    screenWidth = eng::Screen::width();
    screenHeight = eng::Screen::height();
    eng::GUI::setDepth(0);
    // Layout passes are not counted, so that one drawn frame does not count double. The picture
    // appears on the eleventh counted pass.
    if (preAdImage && !eng::GUI::isLayoutPass()) ++waitFrames;
    if (backgroundTexture) eng::GUI::drawTexture({0, 0, W, H}, backgroundTexture);

    const bool portrait = orientationAdType() == "p";
    // The reported size can disagree with the wanted orientation; swapping the sides makes the
    // layout follow the orientation.
    if (portrait && screenHeight < screenWidth) std::swap(screenWidth, screenHeight);
    if (!portrait && screenWidth < screenHeight) std::swap(screenWidth, screenHeight);
    const float sw = static_cast<float>(screenWidth), sh = static_cast<float>(screenHeight);
    const int fontSize = std::min(screenWidth * 25 / 1000, screenHeight * 25 / 1000);
    eng::GUIStyle label = eng::GUI::skin().label;
    label.fontSize = fontSize;
    label.normal.textColor = {0.3f, 0.3f, 0.3f, 1};
    const std::string version = versionPatch + " " + QVPVersion;
    if (portrait) {
        // Two font sizes hold a line of any font; set on the box's bottom, the text keeps clear
        // of the screen's edge.
        label.alignment = eng::TextAnchor::LowerLeft;
        const float height = 2 * static_cast<float>(fontSize) + 2 * label.padding;
        eng::GUI::label({0, sh - height, 200, height}, version, label);
    } else {
        const glm::mat4 before = eng::GUI::matrix();
        eng::GUI::rotateAroundPivot(90, {sw, sh});
        eng::GUI::label({sw - 7 * static_cast<float>(fontSize), sh, 200, 50}, version, label);
        eng::GUI::setMatrix(before);
    }

    const bool pictureReady = preAdImage && preAdImage->width() > 0 && preAdImage->height() > 0;
    if (!pictureReady || (waitFrames < 11 && !preadAlreadyShown)) {
        const double now = eng::Time::realtimeSinceStartup();
        // One step of 30 degrees every 0.1 s makes a full turn in about 1.2 s, whatever the frame
        // rate.
        if (now - savedTime >= 0.1) {
            savedTime = static_cast<float>(now);
            rotAngle += 30;
            if (rotAngle >= 360) rotAngle = 0;
        }
        if (!loadingImage || loadingImage->width() <= 0 || loadingImage->height() <= 0) return;
        // The loading image is drawn at a fifth of the size that would fit the screen: 200 x 200
        // on 1080 x 1920 gives p = 5.4 and a side of 216.
        const float p = std::min(sh / static_cast<float>(loadingImage->height()),
                                 sw / static_cast<float>(loadingImage->width()));
        const float w = static_cast<float>(loadingImage->width()) * p / 5,
                    h = static_cast<float>(loadingImage->height()) * p / 5;
        const glm::mat4 before = eng::GUI::matrix();
        eng::GUI::rotateAroundPivot(rotAngle, {sw / 2, sh / 2});
        eng::GUI::drawTexture({sw / 2 - w / 2, sh / 2 - h / 2, w, h}, loadingImage);
        eng::GUI::setMatrix(before);
        return;
    }

    // Once set, the spinner's pass count no longer holds the picture back.
    preadAlreadyShown = true;
    if (StopShowingPread) return;
    if (GDPRCanvas) GDPRCanvas->setActive(false);
    if (ageVerificationCanvas) ageVerificationCanvas->setActive(false);

    const float pw = static_cast<float>(preAdImage->width()),
                ph = static_cast<float>(preAdImage->height());
    // The scale that fits the whole picture also sizes the corner buttons: at p = 2.25 the exit
    // button is 45 pixels wide.
    const float p = std::min(sh / ph, sw / pw);
    myProportion = p;
    eng::GUI::drawTexture({0, 0, sw, sh}, preAdImage, eng::ScaleMode::ScaleToFit);
    // Tested in drawing order: each area is drawn one step further back than the one before.
    bool leave = false, click = false;
    eng::GUI::setColor(eng::Color::white());
    eng::GUI::setDepth(-4);
    eng::GUIStyle plain;
    plain.normal.background = exitButton;
    if (exitButton) leave |= eng::GUI::button({sw - 21 * p, p, 20 * p, 20 * p}, "", plain);
    // From here the buttons are drawn fully transparent: they take taps without covering the
    // picture.
    eng::GUI::setColor(eng::Color::clear());
    eng::GUI::setDepth(-3);
    // The click-through takes the picture from its top edge down to `split`, the continue area
    // the rest down to the screen's bottom, so that every point of the picture takes a tap.
    const float shownTop = (sh - p * ph) / 2, shownBottom = shownTop + p * ph;
    // A 480 x 640 picture on a 1080 x 1920 screen has p = 2.25 and its top at 240, so the areas
    // meet at 240 + 933.75 = 1173.75. A 480 x 1280 picture has p = 1.5 and its top at 0; 622.5
    // lies above the middle, 960, so the share gives 1245 instead. Landscape keeps the middle.
    float split = sh / 2;
    if (portrait) {
        const float top =
            static_cast<float>(screenHeight / 2) - p * static_cast<float>(preAdImage->height() / 2);
        calculatePosition = top;
        // Row 415 of a 640-row picture; where that leaves either area without a height (a tall
        // picture on a tall screen), the same share of the shown picture's height.
        split = top + 415 * p;
        if (split <= sh / 2 || split >= shownBottom) split = shownTop + p * ph * kClickThroughShare;
        leave |= eng::GUI::button({sw - 31 * p, p, 30 * p, 30 * p}, "HHHHHHHHHALO");
        eng::GUI::setDepth(-2);
    }
    click = eng::GUI::button({0, shownTop, sw, split - shownTop}, "1 Button");
    eng::GUI::setDepth(portrait ? -1 : -2);
    leave |= eng::GUI::button({0, split, sw, sh - split}, "2 Button");
    eng::GUI::setColor(eng::Color::white());
    // Tested after drawing, so the picture stays up during a click-through while further taps do
    // nothing.
    if (clickThroughRunning_) return;
    if (click) {
        startRoutine(clickThrough());
    } else if (leave) {
        nextStepAfterPreAd();
    }
}

}  // namespace qv
