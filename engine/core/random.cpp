/*
 * Draws every number from one generator per source, so a seed fixes the sequence as long as the
 * calls stay in the same order. The float range feeds value() and the sphere methods, and value()
 * feeds rotation(). The static Random functions forward to the running engine's source and so need
 * an engine.
 */
#include "engine/core/random.h"

#include <cmath>

#include "engine/core/engine.h"

namespace eng {

int RandomSource::range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both its ends, hence max - 1: range(0, 3) gives 0, 1 or 2. The
    // check above keeps the upper end from falling below min.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(gen_);
}

float RandomSource::range(float min, float max) {
    if (max <= min) return min;
    // Closed interval: scale a 24-bit integer draw so that both ends are reachable.
    uint32_t bits = static_cast<uint32_t>(gen_() >> 40);  // 0 .. 2^24-1
    // The draw 16777215 makes the factor exactly 1, and 0 gives min; 24 bits fit a float without
    // rounding.
    return min + (max - min) * (static_cast<float>(bits) / 16777215.f);
}

float RandomSource::value() {
    return range(0.f, 1.f);
}

glm::vec3 RandomSource::insideUnitSphere() {
    for (;;) {
        glm::vec3 p(range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f));
        // Points of the cube outside the sphere are drawn again, which keeps the density even;
        // about half of the tries pass.
        if (glm::dot(p, p) <= 1.f) return p;
    }
}

glm::vec3 RandomSource::onUnitSphere() {
    for (;;) {
        glm::vec3 p = insideUnitSphere();
        float len = glm::length(p);
        // Dividing by a length near zero would give a poor direction or none, so such points are
        // drawn again.
        if (len > 1e-4f) return p / len;
    }
}

glm::quat RandomSource::rotation() {
    float u1 = value(), u2 = value() * 6.2831853f, u3 = value() * 6.2831853f;
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    return glm::normalize(
        glm::quat(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)));
}

int Random::range(int min, int max) {
    return Engine::current().random().range(min, max);
}
float Random::range(float min, float max) {
    return Engine::current().random().range(min, max);
}
float Random::value() {
    return Engine::current().random().value();
}
glm::vec3 Random::insideUnitSphere() {
    return Engine::current().random().insideUnitSphere();
}
glm::vec3 Random::onUnitSphere() {
    return Engine::current().random().onUnitSphere();
}
glm::quat Random::rotation() {
    return Engine::current().random().rotation();
}

}  // namespace eng
