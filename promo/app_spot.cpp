/*
 * Keeps one icon on screen through a routine and the GUI passes. The first onEnable() starts
 * cycle(), which has a picture chosen and sets appSpotShow; from then on onGUI() draws the icon
 * and starts cycle() again when cycle_ reports it due. A tap starts the redirect exchange, and a
 * passed gate turns on the spinner in loading_. awake() has to run before onEnable(), which reads
 * the cycle_ and appSpotActive it prepares.
 */
#include "promo/app_spot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/persistent_object.h"
#include "engine/core/time.h"
#include "engine/platform/analytics.h"
#include "engine/render/screen.h"
#include "promo/redirect_exchange.h"
#include "promo/spot_pictures.h"
#include "services/ad_server.h"

namespace qv {

ENG_REGISTER(appSpotPreDownload) {
    b.field("debugOn", &appSpotPreDownload::debugOn);
}

ENG_REGISTER(appSpot) {
    b.field("LeftTop", &appSpot::LeftTop)
        .field("MiddleTop", &appSpot::MiddleTop)
        .field("RightTop", &appSpot::RightTop)
        .field("LeftMiddle", &appSpot::LeftMiddle)
        .field("Middle", &appSpot::Middle)
        .field("RightMiddle", &appSpot::RightMiddle)
        .field("LeftBottom", &appSpot::LeftBottom)
        .field("MiddleBottom", &appSpot::MiddleBottom)
        .field("RightBottom", &appSpot::RightBottom)
        .field("marginOverall", &appSpot::marginOverall)
        .field("marginLeft", &appSpot::marginLeft)
        .field("marginRight", &appSpot::marginRight)
        .field("marginTop", &appSpot::marginTop)
        .field("marginBottom", &appSpot::marginBottom)
        .field("iconSize", &appSpot::iconSize)
        .field("SimulatePhoneInEditor", &appSpot::SimulatePhoneInEditor)
        .field("IconPulseON", &appSpot::IconPulseON)
        .field("IconPulseSize", &appSpot::IconPulseSize)
        .field("PulseChangeTime", &appSpot::PulseChangeTime)
        .field("growPerFrame", &appSpot::growPerFrame)
        .field("IconGrowLoadON", &appSpot::IconGrowLoadON)
        .field("waitTimeNextReload", &appSpot::waitTimeNextReload)
        .field("setToFront", &appSpot::setToFront)
        .field("DeactivateOnFamilyApp", &appSpot::DeactivateOnFamilyApp)
        .field("debugOn", &appSpot::debugOn)
        .field("loadImage", &appSpot::loadImage)
        .field("backgroundTexture", &appSpot::backgroundTexture)
        .field("myGuiStyle", &appSpot::myGuiStyle);
}

namespace {

bool premiumName(std::string_view name) {
    return nameHas(name, "IOS Premium") || nameHas(name, "WP Premium") ||
           nameHas(name, "Android Premium");
}

}  // namespace

void appSpotPreDownload::awake() {
    eng::keepFirstAcrossScenes(*this);
}

void appSpotPreDownload::onEnable() {
    // started_ is never cleared, so switching the object off and on does not start a second
    // download.
    if (started_) return;
    started_ = true;
    startRoutine(runSpotPreDownload(*this, appSpotKind(), debugOn));
}

void appSpot::awake() {
    if (nameHas(name(), "Android")) redirectUrl_ = AdServer::androidUrl(AdScript::appSpotRedirect);
    if (cycle_.adopt(appSpotKind(), name(), waitTimeNextReload)) appSpotActive = true;
}

void appSpot::onEnable() {
    if (!firstEnable_) return;
    // Cleared before starts() is asked, so a refusal is final for this component: enabling it
    // again does not ask a second time.
    firstEnable_ = false;
    if (cycle_.starts(appSpotKind(), *this, DeactivateOnFamilyApp, appSpotActive))
        startRoutine(cycle());
}

void appSpot::onApplicationPause(bool paused) {
    // Coming back to the app ends the spinner, whether or not the fetch behind it has finished.
    if (!paused) loading_.loading = false;
}

eng::Routine appSpot::cycle() {
    const SpotKind& kind = appSpotKind();
    const eng::WebForm form = spotForm(premiumName(name()));
    co_await eng::WaitRealSeconds{2};
    // Shared with the chooser routine, which fills it in; it is read only after the co_await.
    auto choice = std::make_shared<SpotChoice>();
    co_await startRoutine(chooseSpotPicture(*this, kind, form, cycle_, debugOn, choice));
    // Without a listed choice the icon on screen stays as it is, whereas a listed choice without a
    // picture clears it below.
    if (!choice->listed) co_return;
    const std::string& fileName = choice->fileName;
    std::shared_ptr<eng::Texture> shown = choice->picture;
    if (!shown) {
        // The icon stays hidden until a later cycle loads one.
        picture_.reset();
        fileName_.clear();
        if (debugOn) eng::log::info("Appspot: no picture for " + fileName);
        // appSpotShow keeps its value here: once an earlier cycle has set it, onGUI() goes on
        // asking for the next pick with no icon drawn.
        co_return;
    }
    picture_ = std::move(shown);
    fileName_ = fileName;
    eng::Analytics::logEvent("appspot", "appspot_click", choice->name);
    if (debugOn) eng::log::info("Appspot: showing " + fileName_);
    appSpotShow = true;
    growing_ = IconGrowLoadON;
    grow_ = 0;
}

// Works on the diagonal in millimetres, largest step first, so the first match decides. A 1536 x
// 2048 screen at 264 dpi measures about 246 mm, which turns a size of 20 into 13.3; a phone of 200
// mm or less keeps 20.
float appSpot::iconSide(float size, int width, int height, float dpi) {
    if (dpi <= 0) dpi = 300;
    const float w = static_cast<float>(width) * 25.4f / dpi,
                h = static_cast<float>(height) * 25.4f / dpi;
    const float d = std::sqrt(w * w + h * h);
    if (d > 800) return size / 2.3f;
    if (d > 600) return size / 2.1f;
    if (d > 500) return size * 0.5f;
    if (d > 400) return size / 1.9f;
    if (d > 300) return size / 1.8f;
    if (d > 250) return size / 1.7f;
    if (d > 200) return size / 1.5f;
    return size;
}

eng::Rect appSpot::iconRect() const {
    const float W = static_cast<float>(eng::Screen::width()),
                H = static_cast<float>(eng::Screen::height());
    const float s =
        eng::Application::isEditor() && SimulatePhoneInEditor
            ? iconSize
            : iconSide(iconSize, eng::Screen::width(), eng::Screen::height(), eng::Screen::dpi());
    const float pw =
        picture_ && picture_->width() > 0 ? static_cast<float>(picture_->width()) : 128;
    const float ph =
        picture_ && picture_->height() > 0 ? static_cast<float>(picture_->height()) : 128;
    // Sizes and margins count in picture pixels, and p turns them into screen pixels. A 128-pixel
    // picture on a 640 x 960 screen gives p = min(7.5, 5) = 5, so a side of 20 becomes 100 pixels,
    // and with an overall margin of 2 the right column starts at 640 - 5 * 22 = 530.
    const float p = std::min(H / ph, W / pw);
    const float mO = static_cast<float>(marginOverall), mL = static_cast<float>(marginLeft),
                mR = static_cast<float>(marginRight), mT = static_cast<float>(marginTop),
                mB = static_cast<float>(marginBottom);
    const float left = p * (mO + mL), centre = W / 2 - p * s / 2, right = W - p * (s + mO + mR);
    const float top = p * (mO + mT), bottom = H - p * (s + mO + mB);
    // The middle row ignores the overall margin. A top margin puts the icon wholly below the
    // screen's centre line, a bottom margin wholly above it; the top one counts when both are set.
    const float middle = mT > 0   ? H / 2 + p * (s / 2 + mT)
                         : mB > 0 ? H / 2 - p * (s / 2 + mB)
                                  : H / 2 - p * s / 2;
    // The last anchor set wins.
    float x = 0, y = 0;
    const struct {
        bool on;
        float x, y;
    } anchors[] = {
        {LeftTop, left, top},       {MiddleTop, centre, top},       {RightTop, right, top},
        {LeftMiddle, left, middle}, {Middle, centre, middle},       {RightMiddle, right, middle},
        {LeftBottom, left, bottom}, {MiddleBottom, centre, bottom}, {RightBottom, right, bottom}};
    // With no anchor set the icon stays at 0, 0 and the margins have no effect.
    for (const auto& a : anchors)
        if (a.on) x = a.x, y = a.y;
    return {x, y, p * s, p * s};
}

void appSpot::onGUI() {
    if (appSpotShow) {
        if (picture_) draw();
        // The old picture stays until the new one is ready.
        if (!loading_.loading && !eng::GUI::isLayoutPass() && cycle_.dueAgain())
            startRoutine(cycle());
    }
    if (loading_.loading) loading_.draw(loadImage, backgroundTexture, setToFront);
}

// Needs picture_ to be set, since its size is a divisor below; onGUI() checks that first.
void appSpot::draw() {
    eng::GUI::setDepth(setToFront);
    eng::Rect r = iconRect();
    const float scale =
        std::min(static_cast<float>(eng::Screen::height()) / static_cast<float>(picture_->height()),
                 static_cast<float>(eng::Screen::width()) / static_cast<float>(picture_->width()));
    const glm::mat4 before = eng::GUI::matrix();
    if (IconPulseON) {
        // The fourfold rectangle and the quarter scale cancel out on screen, but growth and pulse
        // now count in quarter pixels: a growPerFrame of 1 changes the side by 0.25 pixel.
        r = {r.x * 4, r.y * 4, r.width * 4, r.height * 4};
        eng::GUI::scaleAroundPivot({0.25f, 0.25f}, {0, 0});
    }
    const bool drawing = !eng::GUI::isLayoutPass();
    eng::Rect shown = r;
    if (growing_) {
        if (grow_ < r.width) {
            shown = {r.x + (r.width - grow_) / 2, r.y + (r.height - grow_) / 2, grow_, grow_};
            // Steps only outside layout passes, which would otherwise speed up the growth. A side
            // of 400 units takes about 1.1 seconds at 350 a second.
            if (drawing) grow_ += 350 * eng::Time::deltaTime();
        } else if (drawing) {
            grow_ = 0;
            growing_ = false;
        }
    }
    if (!growing_ && IconPulseON) {
        if (drawing && eng::Time::realtimeSinceStartup() > nextPulse_) {
            // The limit follows the picture's screen scale: an IconPulseSize of 2 at scale 5
            // swings pulse_ between 10 and -10. A positive pulse_ shrinks the icon and a negative
            // one enlarges it. The direction turns only once the limit is reached, so a step that
            // does not divide it evenly overshoots by less than one step.
            const float limit = IconPulseSize * scale;
            if (pulse_ >= limit)
                pulseUp_ = false;
            else if (pulse_ <= -limit)
                pulseUp_ = true;
            pulse_ +=
                pulseUp_ ? static_cast<float>(growPerFrame) : -static_cast<float>(growPerFrame);
            // A late frame takes one step and does not catch up on those missed.
            nextPulse_ = eng::Time::realtimeSinceStartup() + PulseChangeTime;
        }
        // Half the change goes to the position, so the icon's centre stays still.
        shown = {r.x + pulse_ / 2, r.y + pulse_ / 2, r.width - pulse_, r.height - pulse_};
    }
    myGuiStyle.normal.background = picture_;
    if (eng::GUI::button(shown, "", myGuiStyle)) tap();
    // Puts back the matrix saved above, so the quarter scale does not reach the spinner or other
    // GUI drawn later.
    eng::GUI::setMatrix(before);
}

void appSpot::tap() {
    RedirectRequest request = appSpotRedirect(redirectUrl_, name(), fileName_, debugOn);
    // The spinner is for the fetch: a gate closed before it leaves nothing behind.
    request.onGateAnswered = [this](const OutwardLink& gate) {
        if (gate.passed()) loading_.start();
    };
    startRoutine(runRedirectExchange(std::move(request)));
}

}  // namespace qv
