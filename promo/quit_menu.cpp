/*
 * Draws a quit menu opened by the back key and a resume screen raised by an application pause, and
 * carries out the button tapped. quitActive and resumeActive say which one is up; openCheck() and
 * onApplicationPause() set them, and each refuses while the other's screen or the social screen
 * shows. update() listens for the opening key, while onGUI() draws and takes the taps. The plate
 * and the time freeze belong to hold_, and the button handlers call releaseHold() before they go
 * on.
 */
#include "promo/quit_menu.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/input/full_screen_menus.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "engine/render/screen.h"
#include "promo/menu_texts.h"
#include "promo/rate_it_automatic.h"
#include "promo/redirect_exchange.h"
#include "promo/social_networks.h"
#include "startup/loading_activity_indicator.h"

namespace qv {

// doNotShowResume is registered twice under one name: as the field itself and as a message that
// goes to setDoNotShowResume.
ENG_REGISTER(quitMenu) {
    b.field("imageBackground", &quitMenu::imageBackground)
        .field("imageBackgroundResume", &quitMenu::imageBackgroundResume)
        .field("LeftTop", &quitMenu::LeftTop)
        .field("MiddleTop", &quitMenu::MiddleTop)
        .field("RightTop", &quitMenu::RightTop)
        .field("LeftMiddle", &quitMenu::LeftMiddle)
        .field("Middle", &quitMenu::Middle)
        .field("RightMiddle", &quitMenu::RightMiddle)
        .field("LeftBottom", &quitMenu::LeftBottom)
        .field("MiddleBottom", &quitMenu::MiddleBottom)
        .field("RightBottom", &quitMenu::RightBottom)
        .field("marginOverall", &quitMenu::marginOverall)
        .field("marginLeft", &quitMenu::marginLeft)
        .field("marginRight", &quitMenu::marginRight)
        .field("marginTop", &quitMenu::marginTop)
        .field("marginBottom", &quitMenu::marginBottom)
        .field("imageSizeLandscape", &quitMenu::imageSizeLandscape)
        .field("imageSizePortrait", &quitMenu::imageSizePortrait)
        .field("SimulatePhoneInEditor", &quitMenu::SimulatePhoneInEditor)
        .field("gotoQuitLevel", &quitMenu::gotoQuitLevel)
        .field("rayban", &quitMenu::rayban)
        .field("raybanDistance", &quitMenu::raybanDistance)
        .field("timeFreeze", &quitMenu::timeFreeze)
        .field("setToFront", &quitMenu::setToFront)
        .field("captionStyle", &quitMenu::captionStyle)
        .field("doNotShowResume", &quitMenu::doNotShowResume)
        .message("doNotShowResume", &quitMenu::setDoNotShowResume)
        .message("rateWaitLoadScene", &quitMenu::rateWaitLoadScene)
        .message("waitLoadScene", &quitMenu::waitLoadScene);
}

namespace {

// The captions over the pictures' buttons, so that a parent reads what each one does.
const eng::TextRow<MenuText>& captions() {
    return menuTexts().forDeviceOrFirst();
}

}  // namespace

void quitMenu::onEnable() {
    // Only the first enabling computes the layout here; the draw methods compute it again on each
    // pass, so a turned or resized screen is followed.
    if (laidOut_) return;
    laidOut_ = true;
    computeLayout();
}

void quitMenu::computeLayout() {
    const int W = eng::Screen::width(), H = eng::Screen::height();
    // A square screen counts as portrait, since only W > H picks the landscape size. The reduction
    // for the physical screen size is then applied, except in the editor with
    // SimulatePhoneInEditor set, where the configured size is used as it is.
    float s = W > H ? imageSizeLandscape : imageSizePortrait;
    if (!(eng::Application::isEditor() && SimulatePhoneInEditor))
        s = reducedMenuScale(s, screenDiagonalMm(W, H, eng::Screen::dpi()),
                             MenuReduction::QuitMenu);
    // Without a background picture the layout gets a size of 0 by 0, so the missing picture is
    // never dereferenced.
    const int tw = imageBackground ? imageBackground->width() : 0,
              th = imageBackground ? imageBackground->height() : 0;
    layout_ = menuLayout(W, H, tw, th, s,
                         {LeftTop, MiddleTop, RightTop, LeftMiddle, Middle, RightMiddle, LeftBottom,
                          MiddleBottom, RightBottom},
                         {marginOverall, marginLeft, marginRight, marginTop, marginBottom});
}

void quitMenu::showAsMenu() {
    // The resume screen is drawn, and taken, only once the app is back.
    eng::FullScreenMenus::setUp(
        gameObject(), quitActive || (resumeActive && !eng::Engine::current().application().paused));
}

void quitMenu::update() {
    showAsMenu();
    if (!quitActive) {
        if (eng::FullScreenMenus::backKeyDown(gameObject()) && !doNotCheckKey)
            startRoutine(openCheck());
        // Cleared on each update with the menu closed, so the flag set by onCancel() blocks the
        // key for one update only.
        doNotCheckKey = false;
    }
    hold_.facePlate();
}

eng::Routine quitMenu::openCheck() {
    // After all input of this frame, so that a screen closed by the same key stays closed.
    co_await eng::EndOfFrame{};
    // Checked here and not at the key press, because other screens may have opened or closed in
    // the rest of the frame. It also ends a second routine that finds the menu already up.
    if (socialScreenShown() || resumeActive || quitActive) co_return;
    quitActive = true;
    if (rayban) {
        hold_.makePlate(raybanDistance);
        amActive = true;
    }
    if (timeFreeze) setTimeFreeze = true;
    // Reports the menu at once instead of leaving that to the next update().
    showAsMenu();
}

// The argument is ignored, so any call raises the resume screen. A repeated call during the same
// absence finds resumeActive still set, because drawResumeScreen() takes no tap while the
// application is paused.
void quitMenu::onApplicationPause(bool) {
    if (socialScreenShown() || quitActive) return;
    resumeActive = true;
    if (rayban) {
        hold_.makePlate(raybanDistance);
        amActive = true;
    }
    if (timeFreeze) setTimeFreeze = true;
}

void quitMenu::onGUI() {
    showAsMenu();
    if (quitActive) drawQuitMenu();
    if (resumeActive) drawResumeScreen();
}

// Places one text in a rectangle given in the picture's units. With belowSymbol the text keeps to
// the lower 45 percent, under the drawn symbol: a box 100 pixels high leaves 45, and 45 * 0.48 =
// 21.6 rounds to size 22. Without it the same box gives size 40. The starting size is at least 8,
// before the fitting to the width.
void quitMenu::caption(const eng::Rect& unitRect, std::string_view text, bool belowSymbol) {
    eng::Rect r = layout_.unit(unitRect.x, unitRect.y, unitRect.width, unitRect.height);
    if (belowSymbol) r = {r.x, r.y + r.height * 0.55f, r.width, r.height * 0.45f};
    captionStyle.fontSize =
        std::max(8, static_cast<int>(std::lround(r.height * (belowSymbol ? 0.48f : 0.4f))));
    // A longer word in another language takes a smaller size rather than run into its neighbour.
    captionStyle.fontSize = eng::GUI::fittingFontSize(r, text, captionStyle);
    eng::GUI::label(r, text, captionStyle);
}

// Turns the picture's width in pixels back into units, so that a title can span all of it: 480
// pixels at s * p = 1.2 are 400 units. A scale of zero gives 0 instead of a division by zero.
float quitMenu::pictureUnitsWide() const {
    const float k = layout_.s * layout_.p;
    return k > 0 ? layout_.picture.width / k : 0;
}

void quitMenu::drawQuitMenu() {
    computeLayout();
    eng::GUI::setDepth(setToFront);
    eng::GUI::setColor(eng::Color::white());
    if (imageBackground) eng::GUI::drawTexture(layout_.picture, imageBackground);
    const eng::TextRow<MenuText>& texts = captions();
    caption({0, 8, pictureUnitsWide(), 56}, texts[MenuText::LeaveTitle], false);
    caption(kQuitButton, texts[MenuText::Quit], true);
    caption(kMoreButton, texts[MenuText::MoreApps], true);
    caption(kCancelButton, texts[MenuText::Cancel], true);
    // The buttons are invisible touch areas over the picture's own drawing of them.
    eng::GUI::setColor({1, 1, 1, 0});
    const auto at = [this](const eng::Rect& r) {
        return fingerSpaced(layout_.unit(r.x, r.y, r.width, r.height), eng::Screen::dpi());
    };
    // Each handler is followed by a return, so freezeStep() below does not run in the same pass
    // after the hold was released.
    if (eng::GUI::button(at(kQuitButton), "quit")) {
        onQuit();
        return;
    }
    if (eng::GUI::button(at(kMoreButton), "more")) {
        onMore();
        return;
    }
    if (eng::GUI::button(at(kCancelButton), "cancel") ||
        eng::FullScreenMenus::backKeyDown(gameObject())) {
        onCancel();
        return;
    }
    hold_.freezeStep(setTimeFreeze);
}

void quitMenu::drawResumeScreen() {
    computeLayout();
    // Frames go on while the app is in the background (an ad or a system dialog in front); the
    // screen and its skip belong to the return, as on a phone, where nothing runs meanwhile.
    if (eng::Engine::current().application().paused) {
        // The freeze is still kept up while paused; only drawing, skipping and tapping wait for
        // the return.
        hold_.freezeStep(setTimeFreeze);
        return;
    }
    const bool skip = doNotShowResume;
    if (!skip) {
        eng::GUI::setDepth(setToFront);
        eng::GUI::setColor(eng::Color::white());
        if (imageBackgroundResume) eng::GUI::drawTexture(layout_.picture, imageBackgroundResume);
        caption({0, 4, pictureUnitsWide(), 50}, captions()[MenuText::TapToPlayOn], false);
        eng::GUI::setColor({1, 1, 1, 0.7f});
    }
    hold_.freezeStep(setTimeFreeze);
    if (skip) {
        // The skip is good for one return: it is used up here, and the next pause shows the screen
        // again unless it is set anew. freezeStep() has already run, so the release in resume()
        // comes last.
        doNotShowResume = false;
        resume();
        return;
    }
    // No background of its own: the picture draws the button.
    static const eng::GUIStyle bare;
    if (eng::GUI::button(layout_.unit(kResumeButton.x, kResumeButton.y, kResumeButton.width,
                                      kResumeButton.height),
                         " ", bare))
        resume();
}

// Ends the plate and the freeze but leaves quitActive and resumeActive alone, so each caller has
// to clear the flag of its own screen.
void quitMenu::releaseHold() {
    hold_.release(rayban);
    setTimeFreeze = false;
    amActive = false;
}

void quitMenu::resume() {
    releaseHold();
    resumeActive = false;
    quitActive = false;
}

void quitMenu::onQuit() {
    releaseHold();
    quitActive = false;
    eng::Analytics::logEvent("quit", "quit", "quit_click");
    // The controller outlives scene changes and would go on listening for the back key in the
    // level loaded next.
    if (eng::GameObject* controller = eng::find("QuitController")) eng::destroy(controller);
    // The rating prompt may take the quit over; it then ends it through rateWaitLoadScene.
    if (eng::GameObject* rating = eng::find(RateItAutomatic::kObjectName))
        if (auto* prompt = rating->getComponent<RateItAutomatic>(); prompt && prompt->quitRating())
            return;
    waitLoadScene(0);
}

void quitMenu::onMore() {
    releaseHold();
    quitActive = false;
    eng::Analytics::logEvent("quit", "quit", "more");
    startRoutine(runRedirectExchange(quitMenuMoreRedirect()));
}

void quitMenu::onCancel() {
    releaseHold();
    // The back key that cancelled may still count as down at the next update(), which would open
    // the menu again at once.
    doNotCheckKey = true;
    quitActive = false;
    eng::Analytics::logEvent("quit", "quit", "cancel");
}

void quitMenu::rateWaitLoadScene(float time) {
    quitActive = false;
    if (eng::GameObject* indicator = eng::find("Loading Indicator"))
        if (auto* timer = indicator->getComponent<loadingActivityIndicator>())
            timer->loadingTimer(time);
    startRoutine(rateWait(time));
}

eng::Routine quitMenu::rateWait(float time) {
    // Counted in real seconds, so a frozen game clock cannot hold it up.
    co_await eng::WaitRealSeconds{time};
    // If several waits were started, the first to finish loads the level and the others end here.
    if (rateDone) co_return;
    rateDone = true;
    eng::Engine::current().scenes().loadSceneAsync(gotoQuitLevel);
}

void quitMenu::waitLoadScene(float time) {
    startRoutine(loadAfter(time));
}

eng::Routine quitMenu::loadAfter(float time) {
    eng::Engine::current().scenes().loadSceneAsync(gotoQuitLevel);
    co_await eng::WaitRealSeconds{time};
}

}  // namespace qv
