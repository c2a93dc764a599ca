#pragma once
// A prank menu built in code on the headless runtime: an orthographic menu camera looking down
// +z at the plane z = 0 (4.8 world units above and below the centre, as the 640 x 960 design
// at 100 pixels a unit), the input controller, and helpers for buttons and digit displays.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "prank/prank_font_numbers.h"
#include "prank/prank_input_controller.h"
#include "support/engine_fixture.h"

namespace QuorvelPrank::test {

class PrankTest : public eng::test::RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        input_ = nullptr;
        camera_ = make("Menu Camera");
        camera_->tag = "MainCamera";
        camera_->transform().localPosition = {0, 0, -10};
        auto* cam = camera_->addComponent<eng::Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 4.8f;
        for (int d = 0; d < 10; ++d) digits_[d] = std::make_shared<eng::Material>();
    }

    eng::Camera* camera() { return camera_->getComponent<eng::Camera>(); }

    PrankInputController* inputController() {
        if (!input_) {
            input_ = make("Input")->addComponent<PrankInputController>();
            input_->cameraPrank = camera();
        }
        return input_;
    }

    // A button of `size` world units at (x, y), drawn by a renderer, listed for input.
    template <class T>
    T* button(const std::string& name, glm::vec2 at, glm::vec2 size = {1, 1},
              eng::GameObject* parent = nullptr, bool listed = true) {
        eng::GameObject* o = make(name, parent);
        o->transform().localPosition = {at, 0};
        o->transform().localScale = {size, 1};
        o->addComponent<eng::MeshRenderer>();
        T* b = o->addComponent<T>();
        if (listed) inputController()->add(o);
        return b;
    }

    // A display with `places` digit places, each 0.5 units wide.
    PrankFontNumbers* display(const std::string& name, int places, int number, bool zeros = true,
                              int max = 0) {
        eng::GameObject* o = make(name);
        for (int i = 0; i < places; ++i) {
            eng::GameObject* p = make(name + " place " + std::to_string(i), o);
            p->transform().localScale = {0.5f, 0.8f, 1};
            p->transform().localPosition = {0.5f * static_cast<float>(i), 0, 0};
            p->addComponent<eng::MeshRenderer>();
        }
        auto* d = o->addComponent<PrankFontNumbers>();
        for (int i = 0; i < 10; ++i) d->*digitField(i) = digits_[i];
        d->number = number;
        d->showLeftZeros = zeros;
        d->maxNumber = max;
        return d;
    }

    static std::shared_ptr<eng::Material> PrankFontNumbers::*digitField(int d) {
        static constexpr std::shared_ptr<eng::Material> PrankFontNumbers::*fields[10] = {
            &PrankFontNumbers::digit_0, &PrankFontNumbers::digit_1, &PrankFontNumbers::digit_2,
            &PrankFontNumbers::digit_3, &PrankFontNumbers::digit_4, &PrankFontNumbers::digit_5,
            &PrankFontNumbers::digit_6, &PrankFontNumbers::digit_7, &PrankFontNumbers::digit_8,
            &PrankFontNumbers::digit_9};
        return fields[d];
    }

    // The screen point (bottom-left origin) of a world point of the menu plane.
    glm::vec2 screenOf(glm::vec2 world) {
        return glm::vec2(camera()->worldToScreenPoint({world, 0}));
    }
    glm::vec2 screenOf(eng::Component* c) { return screenOf(glm::vec2(c->transform().position())); }

    // A finger put down, then lifted, a frame each.
    void tap(glm::vec2 screen, int finger = 0) {
        eng::scriptedInput()->press(screen, finger);
        frames(1);
        eng::scriptedInput()->release(screen, finger);
        frames(1);
    }
    void tap(eng::Component* c) { tap(screenOf(c)); }

    eng::GameObject* camera_ = nullptr;
    PrankInputController* input_ = nullptr;
    std::shared_ptr<eng::Material> digits_[10];
};

}  // namespace QuorvelPrank::test
