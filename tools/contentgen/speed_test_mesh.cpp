#include <cmath>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh_binary.h"
#include "generate.h"

namespace contentgen {

namespace {
constexpr int kSegments = 48;  // around the y axis
constexpr int kRings = 32;     // pole to pole
constexpr double kPi = 3.14159265358979323846;

// Five decimals, as the sphere has always been written.
float rounded(double v) {
    return static_cast<float>(std::round(v * 1e5) / 1e5);
}
}  // namespace

// The unit sphere that the start-up speed test explodes: rings from the top pole (+y) down,
// texture u around, v from 1 at the top to 0 at the bottom; one triangle per segment at each pole.
void writeSpeedTestMesh(OutputFiles& out) {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec4> tangents;
    std::vector<glm::vec2> uv;
    for (int r = 0; r <= kRings; ++r) {
        const double theta = kPi * r / kRings;
        for (int s = 0; s <= kSegments; ++s) {
            const double phi = 2 * kPi * s / kSegments;
            positions.emplace_back(rounded(std::sin(theta) * std::cos(phi)),
                                   rounded(std::cos(theta)),
                                   rounded(std::sin(theta) * std::sin(phi)));
            tangents.emplace_back(rounded(-std::sin(phi)), 0.f, rounded(std::cos(phi)), 1.f);
            uv.emplace_back(rounded(static_cast<double>(s) / kSegments),
                            rounded(1.0 - static_cast<double>(r) / kRings));
        }
    }
    std::vector<uint32_t> indices;
    for (uint32_t r = 0; r < kRings; ++r)
        for (uint32_t s = 0; s < kSegments; ++s) {
            const uint32_t a = r * (kSegments + 1) + s, b = a + kSegments + 1;
            if (r != 0) indices.insert(indices.end(), {a, a + 1, b});
            if (r != kRings - 1) indices.insert(indices.end(), {a + 1, b + 1, b});
        }
    eng::meshbin::Parts parts;
    parts.name = "exploding_object";
    parts.positions = positions;
    parts.normals = positions;  // a unit sphere's normal is its position
    parts.tangents = tangents;
    parts.uv = uv;
    parts.subMeshes.emplace_back(indices);
    out.text("meshes/exploding_object.mesh", eng::meshbin::encode(parts));
}

}  // namespace contentgen
