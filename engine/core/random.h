#pragma once
// Random numbers from one seedable source per engine. Integer ranges exclude the upper bound,
// float ranges include it.
#include <cstdint>
#include <random>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    // [min, max); answers min when max <= min.
    int range(int min, int max);
    // [min, max]
    float range(float min, float max);
    // [0, 1]
    float value();
    glm::vec3 insideUnitSphere();
    glm::vec3 onUnitSphere();
    glm::quat rotation();

private:
    std::mt19937_64 gen_;
};

// The running engine's source, for system code.
struct Random {
    static int range(int min, int max);
    static float range(float min, float max);
    static float value();
    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();
    static glm::quat rotation();
};

}  // namespace eng
