/*
 * Each distance function is a pure calculation on a local point, and the two point builders return
 * corner lists in the form that polygon takes.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace contentgen::sdf {

namespace {
constexpr float kTau = 6.2831853f;
float dot2(glm::vec2 v) {
    return glm::dot(v, v);
}
}  // namespace

float circle(glm::vec2 p, float r) {
    return glm::length(p) - r;
}

// The band is centred on r: radius 10 with thickness 4 covers 8 to 12.
float ring(glm::vec2 p, float r, float thickness) {
    return std::fabs(glm::length(p) - r) - thickness * 0.5f;
}

// The half size includes the rounding, so a half width of 10 still ends at x = 10 with radius 2.
// The radius should not exceed the smaller half.
float roundedBox(glm::vec2 p, glm::vec2 half, float radius) {
    glm::vec2 q = glm::abs(p) - half + radius;
    return glm::length(glm::max(q, 0.f)) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

// Clamping h gives round ends, and the floor on the divisor turns coincident ends into a disc.
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float thickness) {
    glm::vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f), 0.f, 1.f);
    return glm::length(pa - ba * h) - thickness * 0.5f;
}

// Needs at least three points with neighbours that differ; winding does not matter.
float polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = dot2(p - v[0]);
    float s = 1.f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        glm::vec2 e = v[j] - v[i], w = p - v[i];
        glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
        d = std::min(d, dot2(b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Each edge crossing the point's row on one side flips the sign. The half-open row test
        // counts a shared corner once.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float heart(glm::vec2 p, float size) {
    // Unit heart spans y from 0 (tip) to about 1.05 and x from -0.6 to 0.6; flip rows to y up.
    float scale = size / 1.2f;
    // Size 120 gives scale 100, which puts the tip 50 pixels below the centre.
    glm::vec2 q(std::fabs(p.x) / scale, (-p.y) / scale + 0.5f);
    float d;
    if (q.y + q.x > 1.f)
        d = std::sqrt(dot2(q - glm::vec2(0.25f, 0.75f))) - std::sqrt(2.f) / 4.f;
    else
        d = std::sqrt(std::min(dot2(q - glm::vec2(0.f, 1.f)),
                               dot2(q - 0.5f * std::max(q.x + q.y, 0.f)))) *
            (q.x - q.y > 0 ? 1.f : -1.f);
    return d * scale;
}

// Outer and inner corners alternate, starting at the top; turn is a fraction of a full circle.
std::vector<glm::vec2> starPoints(int points, float outer, float inner, float turn) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = kTau * (turn + i / (2.f * points)) - kTau / 4;
        float r = i % 2 ? inner : outer;
        v.emplace_back(std::cos(a) * r, std::sin(a) * r);
    }
    return v;
}

// The first corner is at the top, so four sides need turn 0.125 to lie flat.
std::vector<glm::vec2> regularPolygon(int sides, float r, float turn) {
    std::vector<glm::vec2> v;
    for (int i = 0; i < sides; ++i) {
        float a = kTau * (turn + static_cast<float>(i) / sides) - kTau / 4;
        v.emplace_back(std::cos(a) * r, std::sin(a) * r);
    }
    return v;
}

}  // namespace contentgen::sdf
