// The stand-in's banners on a real picture: drawn where the SDK puts them in display pixels, also
// when the game renders at a lower resolution, and a tap on one opens it and leaves the app.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/gui.h"
#include "engine/platform/ads/ads_system.h"
#include "engine/platform/platform.h"
#include "support/offscreen_render.h"

namespace eng::test {
namespace {

using namespace eng::ads;

class AdBannerDraw : public OffscreenRenderTest {
protected:
    void SetUp() override {
        OffscreenRenderTest::SetUp();
        if (IsSkipped()) return;
        PlatformOptions o;
        o.reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
        installPlatform(engine(), o);
        FillPolicy policy;
        policy.defaults = {true, 0.1, ""};
        setFillPolicy(policy);
    }
    // A tap at GUI (render) pixels.
    void tap(glm::vec2 at) {
        GUI::setPointer({at, true, true, false});
        frames(1);
        GUI::setPointer({at, false, false, true});
        frames(1);
        GUI::setPointer({{-1, -1}, false, false, false});
        frames(1);
    }
    Color32 pixel(const Texture& frame, float x, float yTopLeft) {
        return Color32::from(
            frame.getPixel(static_cast<int>(x), frame.height() - 1 - static_cast<int>(yTopLeft)));
    }
};

TEST_F(AdBannerDraw, BannerIsDrawnWhereTheSdkPutsItAndATapOpensIt) {
    struct Case {
        AdPosition position;
        float dpi;
        float renderScale;  // of the 320 x 240 display
        Rect displayRect;
    };
    const Case cases[] = {
        {AdPosition::Bottom, 160, 1, {0, 190, 320, 50}},
        {AdPosition::TopRight, 80, 1, {160, 0, 160, 25}},
        {AdPosition::Center, 80, 1, {80, 107, 160, 25}},
        {AdPosition::Bottom, 160, 0.5f, {0, 190, 320, 50}},
    };
    const Color32 white{255, 255, 255, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(positionName(c.position)) + " at " + std::to_string(c.dpi) +
                     " dpi, render scale " + std::to_string(c.renderScale));
        Screen::state().dpi = c.dpi;
        Screen::setResolution(static_cast<int>(320 * c.renderScale),
                              static_cast<int>(240 * c.renderScale), true);
        auto banner = BannerView::create("ca-app-pub-1/banner", AdSize::Banner, c.position);
        std::vector<std::string> events;
        banner->onAdOpening.add([&] { events.push_back("opening"); });
        banner->onAdLeavingApplication.add([&] { events.push_back("left"); });
        banner->load(AdRequestBuilder().build());
        seconds(0.5);

        Texture frame;
        ASSERT_TRUE(render->readFrame(frame));
        const float k = c.renderScale;
        const Rect r{c.displayRect.x * k, c.displayRect.y * k, c.displayRect.width * k,
                     c.displayRect.height * k};
        ASSERT_EQ(frame.width(), static_cast<int>(320 * k));
        // Inside the border, left of the centred text: the banner's white.
        EXPECT_EQ(pixel(frame, r.x + 4 * k, r.center().y), white);
        // Beside or above it: the game's picture.
        const glm::vec2 outside =
            r.x > 0 ? glm::vec2{r.x - 2, r.center().y} : glm::vec2{r.center().x, r.y - 2};
        EXPECT_NE(pixel(frame, outside.x, outside.y), white);

        tap(outside);
        EXPECT_TRUE(events.empty());
        tap(r.center());
        EXPECT_EQ(events, (std::vector<std::string>{"opening", "left"}));
        banner->destroy();
    }
    ASSERT_EQ(AdsSystem::find()->bannersShown().size(), 3u);  // by position and size
    EXPECT_EQ(AdsSystem::find()->bannersShown()[0].shown, 2);
    EXPECT_EQ(AdsSystem::find()->bannersShown()[0].taps, 2);
}

}  // namespace
}  // namespace eng::test
