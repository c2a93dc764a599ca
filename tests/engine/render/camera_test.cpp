/*
 * Checks the screen's size rules, the choice of the main camera, and the conversions between world
 * points, screen points and rays. The fixture's helper makes tagged cameras, and each test places
 * one and compares its answers with positions worked out by hand or with the way back. Screen
 * points count pixels from the bottom left, and their z is the depth in front of the camera, which
 * screenToWorldPoint needs to find the point again.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

class RenderCamera : public EngineTest {
protected:
    Camera* camera(const std::string& name, const std::string& tag = "MainCamera") {
        GameObject* o = make(name);
        o->tag = tag;
        return o->addComponent<Camera>();
    }
};

TEST_F(RenderCamera, ScreenDefaultsToPortraitPhone) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::dpi(), 420);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    Screen::setOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::width(), 1920);
    // A width of 0 makes the call have no effect on the width: it stays at the 1920 that the turn
    // to landscape gave.
    Screen::setResolution(0, 10, true);
    EXPECT_EQ(Screen::width(), 1920);
}

TEST_F(RenderCamera, MainIsFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    camera("other", "Untagged");
    Camera* off = camera("off");
    off->setEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* on = camera("on");
    EXPECT_EQ(Camera::main(), on);
    // The component itself is still enabled here; an inactive object is enough to rule its camera
    // out.
    on->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderCamera, CentreRayLooksForward) {
    Camera* cam = camera("cam");
    cam->transform().setPosition({1, 2, -10});
    Ray ray = cam->screenPointToRay({Screen::width() / 2.f, Screen::height() / 2.f});
    EXPECT_NEAR(ray.direction.z, 1, 1e-4);
    EXPECT_NEAR(ray.origin.x, 1, 1e-3);
    // The ray starts on the near plane and not at the camera, hence the added near distance.
    EXPECT_NEAR(ray.origin.z, -10 + cam->nearClipPlane, 1e-3);
}

TEST_F(RenderCamera, RightOfScreenIsPlusXAndTopIsPlusY) {
    Camera* cam = camera("cam");
    glm::vec3 right = cam->worldToScreenPoint({1, 0, 5});
    glm::vec3 up = cam->worldToScreenPoint({0, 1, 5});
    EXPECT_GT(right.x, Screen::width() / 2.f);
    EXPECT_GT(up.y, Screen::height() / 2.f);  // bottom-left origin
    EXPECT_NEAR(right.z, 5, 1e-4);
}

struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    bool orthographic;
};

TEST_F(RenderCamera, ScreenAndWorldRoundTrip) {
    Camera* cam = camera("cam");
    const Pose poses[] = {{{0, 0, -10}, {0, 0, 0}, false},
                          {{3, 5, -2}, {30, 45, 10}, false},
                          {{0, 10, 0}, {90, 0, 0}, true},
                          {{-4, 1, 7}, {-10, 200, 0}, true}};
    const glm::vec3 points[] = {{0, 0, 0}, {1.5f, -2, 3}, {-3, 4, 1}};
    for (const Pose& pose : poses) {
        cam->transform().setPosition(pose.position);
        cam->transform().setEulerAngles(pose.euler);
        cam->orthographic = pose.orthographic;
        for (glm::vec3 p : points) {
            glm::vec3 screen = cam->worldToScreenPoint(p);
            // Points behind the camera or nearer than the near plane have no usable pixel, so the
            // round trip is checked only for the others.
            if (screen.z <= cam->nearClipPlane) continue;
            glm::vec3 back = cam->screenToWorldPoint(screen);
            EXPECT_NEAR(glm::distance(back, p), 0, 2e-3)
                << pose.position.x << " ortho " << pose.orthographic;
            // The ray through that pixel passes through the point.
            Ray ray = cam->screenPointToRay(glm::vec2(screen));
            glm::vec3 toPoint = p - ray.origin;
            // The dot product is the distance along the ray only if the direction has length 1, so
            // a direction that is not normalised fails here too.
            float along = glm::dot(toPoint, ray.direction);
            EXPECT_NEAR(glm::distance(ray.point(along), p), 0, 2e-3);
        }
    }
}

TEST_F(RenderCamera, ViewportRectLimitsThePixels) {
    Camera* cam = camera("cam");
    cam->rect = {0.5f, 0, 0.5f, 0.5f};
    Rect r = cam->pixelRect();
    // The rect is in shares of the 1080 x 1920 screen: x and width are 0.5 * 1080 = 540, the
    // height is 0.5 * 1920 = 960. The centre then lies at 540 + 270 = 810 and 480, so screen
    // points count from the whole screen's corner, not the viewport's.
    EXPECT_EQ(r, (Rect{540, 0, 540, 960}));
    glm::vec3 centre = cam->worldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(centre.x, 810, 1e-2);
    EXPECT_NEAR(centre.y, 480, 1e-2);
}

}  // namespace
}  // namespace eng::test
