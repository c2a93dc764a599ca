/*
 * Draws an icon and the full-screen social menu it opens. The icon sets `socialActive` on the
 * screen component and tells FullScreenMenus; the screen's update sees the first active frame and
 * sets up the plate and the time freeze, while onGUI draws the picture, the captions and the touch
 * areas. Each way out calls releaseHold before close, which follows at once or 0.02 s later. Pages
 * open from a routine that waits for the parental gate, after the menu has closed.
 */
#include "promo/social_networks.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/input/full_screen_menus.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "engine/render/screen.h"
#include "promo/menu_texts.h"
#include "promo/outward_link.h"
#include "promo/redirect_exchange.h"
#include "services/global_variables.h"

namespace qv {

ENG_REGISTER(socialNetworksIcon) {
    b.field("facebookIcon", &socialNetworksIcon::facebookIcon)
        .field("LeftTop", &socialNetworksIcon::LeftTop)
        .field("MiddleTop", &socialNetworksIcon::MiddleTop)
        .field("RightTop", &socialNetworksIcon::RightTop)
        .field("LeftMiddle", &socialNetworksIcon::LeftMiddle)
        .field("Middle", &socialNetworksIcon::Middle)
        .field("RightMiddle", &socialNetworksIcon::RightMiddle)
        .field("LeftBottom", &socialNetworksIcon::LeftBottom)
        .field("MiddleBottom", &socialNetworksIcon::MiddleBottom)
        .field("RightBottom", &socialNetworksIcon::RightBottom)
        .field("marginOverall", &socialNetworksIcon::marginOverall)
        .field("marginLeft", &socialNetworksIcon::marginLeft)
        .field("marginRight", &socialNetworksIcon::marginRight)
        .field("marginTop", &socialNetworksIcon::marginTop)
        .field("marginBottom", &socialNetworksIcon::marginBottom)
        .field("iconSize", &socialNetworksIcon::iconSize)
        .field("SimulatePhoneInEditor", &socialNetworksIcon::SimulatePhoneInEditor)
        .field("setToFront", &socialNetworksIcon::setToFront)
        .field("DeactivateOnFamilyApp", &socialNetworksIcon::DeactivateOnFamilyApp)
        .field("myGuiStyle", &socialNetworksIcon::myGuiStyle)
        .message("OpenFacebookPage", &socialNetworksIcon::OpenFacebookPage);
}

ENG_REGISTER(socialNetworks) {
    b.field("imageBackground", &socialNetworks::imageBackground)
        .field("LeftTop", &socialNetworks::LeftTop)
        .field("MiddleTop", &socialNetworks::MiddleTop)
        .field("RightTop", &socialNetworks::RightTop)
        .field("LeftMiddle", &socialNetworks::LeftMiddle)
        .field("Middle", &socialNetworks::Middle)
        .field("RightMiddle", &socialNetworks::RightMiddle)
        .field("LeftBottom", &socialNetworks::LeftBottom)
        .field("MiddleBottom", &socialNetworks::MiddleBottom)
        .field("RightBottom", &socialNetworks::RightBottom)
        .field("marginOverall", &socialNetworks::marginOverall)
        .field("marginLeft", &socialNetworks::marginLeft)
        .field("marginRight", &socialNetworks::marginRight)
        .field("marginTop", &socialNetworks::marginTop)
        .field("marginBottom", &socialNetworks::marginBottom)
        .field("imageSizeLandscape", &socialNetworks::imageSizeLandscape)
        .field("imageSizePortrait", &socialNetworks::imageSizePortrait)
        .field("SimulatePhoneInEditor", &socialNetworks::SimulatePhoneInEditor)
        .field("rayban", &socialNetworks::rayban)
        .field("raybanDistance", &socialNetworks::raybanDistance)
        .field("timeFreeze", &socialNetworks::timeFreeze)
        .field("setToFront", &socialNetworks::setToFront)
        .field("facebookPage", &socialNetworks::facebookPage)
        .field("twitterPage", &socialNetworks::twitterPage)
        .field("youtubePage", &socialNetworks::youtubePage)
        .field("captionStyle", &socialNetworks::captionStyle);
}

namespace {

// Looks the screen up anew on each call and keeps no pointer, so a menu that went with its scene
// is not used. Callers must expect null.
socialNetworks* socialScreen() {
    eng::GameObject* menu = eng::find(socialNetworks::kObjectName);
    return menu ? menu->getComponent<socialNetworks>() : nullptr;
}

// A page waits for the parental gate; the link opener refuses anything but a web address.
eng::Routine openAfterGate(std::string url, std::string appLink) {
    // Both strings are the routine's own copies, since the wait below outlasts the call that
    // passed them.
    const OutwardLink link("social networks");
    while (!link.decided()) co_await eng::NextFrame{};
    // An app link, when given, goes first; the page follows without a look at the first result.
    if (!appLink.empty()) link.open(appLink, "facebook");
    link.open(url);
}

}  // namespace

// Stays true until close runs, so also during the short wait of closeLater; false when there is no
// menu.
bool socialScreenShown() {
    const socialNetworks* screen = socialScreen();
    return screen && screen->socialActive;
}

// ---- the icon -----------------------------------------------------------------------------

void socialNetworksIcon::onEnable() {
    // Only the first enable counts, so an icon switched on again later is not hidden a second time
    // by the family app test.
    if (!firstEnable_) return;
    firstEnable_ = false;
    // A size of 0 marks a missing picture; iconRect then reckons with 128.
    iconWidth_ = facebookIcon ? facebookIcon->width() : 0;
    iconHeight_ = facebookIcon ? facebookIcon->height() : 0;
    if (const GlobalVariables* global = GlobalVariables::find())
        if (global->familyApp && DeactivateOnFamilyApp) gameObject().setActive(false);
}

eng::Rect socialNetworksIcon::iconRect() const {
    const int width = eng::Screen::width(), height = eng::Screen::height();
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    float s = iconSize;
    if (!(eng::Application::isEditor() && SimulatePhoneInEditor)) {
        // The diagonal in millimetres picks the reduction, largest class first: 280 fails "> 300",
        // passes "> 250" and divides the size by 1.7. At 200 or less the size stays as set, as it
        // does for a simulated phone in the editor.
        const float d = screenDiagonalMm(width, height, eng::Screen::dpi());
        if (d > 800)
            s /= 2.3f;
        else if (d > 600)
            s /= 2.1f;
        else if (d > 500)
            s *= 0.5f;
        else if (d > 400)
            s /= 1.9f;
        else if (d > 300)
            s /= 1.8f;
        else if (d > 250)
            s /= 1.7f;
        else if (d > 200)
            s /= 1.5f;
    }
    const float pw = iconWidth_ > 0 ? static_cast<float>(iconWidth_) : 128,
                ph = iconHeight_ > 0 ? static_cast<float>(iconHeight_) : 128;
    // Screen pixels per icon pixel when the whole icon is fitted to the screen. For a 128 x 128
    // icon on 1280 x 720 it is min(5.625, 10) = 5.625, so a size of 32 gives a square of 180
    // pixels.
    const float p = std::min(H / ph, W / pw);
    const float mO = static_cast<float>(marginOverall), mL = static_cast<float>(marginLeft),
                mR = static_cast<float>(marginRight), mT = static_cast<float>(marginTop),
                mB = static_cast<float>(marginBottom);
    // Margins share the icon's unit and count only at the edges; the middle column and row ignore
    // them. In the example, right margins of 4 in total put x at 1280 - 5.625 * 36 = 1077.5, which
    // leaves 22.5 pixels free, and the middle column starts at 640 - 90 = 550.
    const float columns[3] = {p * (mO + mL), W / 2 - p * s / 2, W - p * (s + mO + mR)};
    const float rows[3] = {p * (mO + mT), H / 2 - p * s / 2, H - p * (s + mO + mB)};
    const bool anchors[9] = {LeftTop,     MiddleTop,  RightTop,     LeftMiddle, Middle,
                             RightMiddle, LeftBottom, MiddleBottom, RightBottom};
    // The anchors are listed row by row, so index 5, RightMiddle, is column 2 and row 1. When
    // several are set the last one wins; when none is, the icon stays at the top left.
    float x = columns[0], y = rows[0];
    for (int i = 0; i < 9; ++i)
        if (anchors[i]) x = columns[i % 3], y = rows[i / 3];
    return {x, y, p * s, p * s};
}

void socialNetworksIcon::onGUI() {
    eng::GUI::setDepth(setToFront);
    eng::GUI::setColor(eng::Color::white());
    myGuiStyle.normal.background = facebookIcon;
    if (!eng::GUI::button(iconRect(), "", myGuiStyle)) return;
    if (socialNetworks* screen = socialScreen()) {
        // The flag alone makes the screen start, in its own update. FullScreenMenus is told here
        // as well, so it knows before the screen next reports itself.
        screen->socialActive = true;
        eng::FullScreenMenus::open(screen->gameObject());
    } else
        eng::log::warning("socialNetworksIcon: no \"Social Networks Menu\" to open");
}

void socialNetworksIcon::OpenFacebookPage() {
    const socialNetworks* screen = socialScreen();
    // Without a screen to ask, the page is the default of a freshly built component.
    const std::string page = screen ? screen->facebookPage : socialNetworks().facebookPage;
    startRoutine(openFacebook(page));
}

eng::Routine socialNetworksIcon::openFacebook(std::string page) {
    // The app's link: its own scheme before the page's host and path.
    const size_t scheme = page.find("://");
    const std::string appLink =
        "facebook://" + (scheme == std::string::npos ? page : page.substr(scheme + 3));
    co_await startRoutine(openAfterGate(page, appLink));
}

// ---- the screen ---------------------------------------------------------------------------

void socialNetworks::awake() {
    width_ = eng::Screen::width();
    height_ = eng::Screen::height();
    // A first value without the reduction for the device; computeLayout replaces it on enable.
    scale_ = width_ > height_ ? imageSizeLandscape : imageSizePortrait;
}

void socialNetworks::onEnable() {
    computeLayout();
}

// Runs on enable and again in each GUI pass while the menu is up, so a turned or resized screen is
// taken up at the next drawing. A square screen counts as portrait, and a missing picture enters
// the layout as 0 x 0.
void socialNetworks::computeLayout() {
    const int W = eng::Screen::width(), H = eng::Screen::height();
    float s = W > H ? imageSizeLandscape : imageSizePortrait;
    if (!(eng::Application::isEditor() && SimulatePhoneInEditor))
        s = reducedMenuScale(s, screenDiagonalMm(W, H, eng::Screen::dpi()),
                             MenuReduction::SocialScreen);
    scale_ = s;
    const int tw = imageBackground ? imageBackground->width() : 0,
              th = imageBackground ? imageBackground->height() : 0;
    layout_ = menuLayout(W, H, tw, th, s,
                         {LeftTop, MiddleTop, RightTop, LeftMiddle, Middle, RightMiddle, LeftBottom,
                          MiddleBottom, RightBottom},
                         {marginOverall, marginLeft, marginRight, marginTop, marginBottom});
}

void socialNetworks::update() {
    // Reported every frame from the flag as it stands, since the icon sets that flag from outside.
    eng::FullScreenMenus::setUp(gameObject(), socialActive);
    if (socialActive) {
        // `fistTime` is false until the first active frame has done its set-up, and close clears
        // it again. Without it a new plate would be made every frame, and `setTimeFreeze` would
        // come back during the wait of closeLater.
        if (!fistTime) {
            if (rayban) {
                hold_.makePlate(raybanDistance);
                amActive = true;
            }
            if (timeFreeze) setTimeFreeze = true;
            fistTime = true;
        }
        if (eng::FullScreenMenus::backKeyUp(gameObject())) {
            releaseHold();
            startRoutine(closeLater());
        }
    }
    hold_.facePlate();
}

void socialNetworks::onGUI() {
    eng::FullScreenMenus::setUp(gameObject(), socialActive);
    if (!socialActive) return;
    computeLayout();
    eng::GUI::setDepth(setToFront);
    eng::GUI::setColor(eng::Color::white());
    if (imageBackground) eng::GUI::drawTexture(layout_.picture, imageBackground);
    // Captions and touch areas both go through the current layout, so they stay together when the
    // picture moves or changes size.
    const auto at = [this](const eng::Rect& r) {
        return layout_.unit(r.x, r.y, r.width, r.height);
    };
    // The networks go by their own names; the rest in the device's language.
    const eng::TextRow<MenuText>& texts = menuTexts().forDeviceOrFirst();
    const struct {
        eng::Rect rect;
        std::string_view caption;
    } captions[] = {{kFacebookButton, "FACEBOOK"},
                    {kTwitterButton, "TWITTER"},
                    {kYoutubeButton, "YOUTUBE"},
                    {kMoreButton, texts[MenuText::MoreApps]},
                    {kCancelButton, texts[MenuText::Cancel]}};
    for (const auto& c : captions) {
        const eng::Rect r = at(c.rect);
        // The caption takes the lower 45 % of the button. For a button 100 high the box starts 55
        // down and is 45 high, and 0.26 / 0.45 of that is a font size of 26.
        const eng::Rect box{r.x, r.y + r.height * 0.55f, r.width, r.height * 0.45f};
        // 0.26 of the button's height, as long as the caption fits its width.
        captionStyle.fontSize = captionFontSize(box, c.caption, 0.26f / 0.45f);
        eng::GUI::label(box, c.caption, captionStyle);
    }
    // The buttons are invisible touch areas over the picture's own drawing of them.
    eng::GUI::setColor({1, 1, 1, 0});
    // Every button branch returns, so the freezeStep at the end is skipped in a pass that has just
    // released the hold.
    if (eng::GUI::button(at(kFacebookButton), "facebook")) {
        openPage("facebook", facebookPage);
        return;
    }
    if (eng::GUI::button(at(kTwitterButton), "twitter")) {
        openPage("twitter", twitterPage);
        return;
    }
    if (eng::GUI::button(at(kYoutubeButton), "youtube")) {
        // The empty event name means that no analytics event is logged for this page.
        openPage("", youtubePage);
        return;
    }
    if (eng::GUI::button(at(kMoreButton), "more")) {
        // The menu is gone before the exchange starts, because the exchange first waits for the
        // parental gate and then for the server.
        releaseHold();
        close();
        eng::Analytics::logEvent("socialnetwork", "socialnetwork", "more");
        startRoutine(runRedirectExchange(socialNetworksMoreAppsRedirect()));
        return;
    }
    if (eng::GUI::button(at(kCancelButton), "cancel")) {
        releaseHold();
        startRoutine(closeLater());
        return;
    }
    // Reached only while the menu is up and no button was hit. The flag is false here when
    // `timeFreeze` is off or the hold was released and closeLater is still waiting.
    hold_.freezeStep(setTimeFreeze);
}

// Lets go of the hold and closes before the routine starts, so neither lasts through the wait for
// the gate.
void socialNetworks::openPage(std::string_view event, const std::string& url) {
    releaseHold();
    close();
    if (!event.empty()) eng::Analytics::logEvent("socialnetwork", "socialnetwork", event);
    startRoutine(openAfterGate(url, ""));
}

// Undoes the set-up of the first active frame but leaves `socialActive` and `fistTime` to close;
// clearing `fistTime` here would let update set everything up again before a delayed close.
void socialNetworks::releaseHold() {
    hold_.release(rayban);
    setTimeFreeze = false;
    amActive = false;
}

void socialNetworks::close() {
    socialActive = false;
    // Lets the next opening run its set-up again.
    fistTime = false;
}

eng::Routine socialNetworks::closeLater() {
    // Counted in real time, so a frozen game clock cannot hold it up. Until it ends the menu is
    // still drawn and reported as up, so the tap or back key that closes it still meets an open
    // menu.
    co_await eng::WaitRealSeconds{0.02f};
    close();
}

}  // namespace qv
