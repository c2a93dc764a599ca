#include "egg_meshes.h"

#include <cmath>
#include <functional>

#include "generate.h"

namespace contentgen {

namespace {

constexpr float kPi = 3.14159265f;
const Rgba kWhite(1, 1, 1, 1);
const Rgba kChocolate = hex(0x6B3A1F);
const Rgba kCapsuleTop = hex(0xFF8A1F);
const Rgba kCapsuleBottom = hex(0xFFD23F);

struct ProfilePoint {
    float r, z;       // distance from the axis, height along it
    glm::vec2 n;      // outward normal in the (r, z) plane
    float v;          // texture row, 0 at the bottom
    float width = 1;  // share of the texture's width that the row spans, centred
};
using Profile = std::vector<ProfilePoint>;

Profile eggProfile(float scale, int steps) {
    Profile out;
    auto at = [&](float t) {
        return glm::vec2(kEggRadius * std::sin(t) * (1 + 0.1f * std::cos(t)),
                         -kEggHalfLength * std::cos(t)) *
               scale;
    };
    for (int i = 0; i <= steps; ++i) {
        float t = kPi * i / steps;
        glm::vec2 p = at(t);
        glm::vec2 d = at(std::min(kPi, t + 1e-3f)) - at(std::max(0.f, t - 1e-3f));
        glm::vec2 n = glm::normalize(glm::vec2(d.y, -d.x));
        if (glm::dot(n, glm::vec2(p.x, p.y)) < 0) n = -n;
        out.push_back({std::max(p.x, 0.f), p.y, n, static_cast<float>(i) / steps});
    }
    return out;
}

// One half of a capsule from the seam (z = 0) to the pole, mirrored for the bottom half.
Profile capsuleProfile(float scale, bool top) {
    Profile out;
    float cyl = kCapsuleHalfLength - kCapsuleRadius;
    float sign = top ? 1.f : -1.f;
    for (int i = 0; i <= 3; ++i)
        out.push_back({kCapsuleRadius * scale, sign * cyl * i / 3 * scale, {1, 0}, 0});
    for (int i = 1; i <= 10; ++i) {
        float a = kPi / 2 * i / 10;
        out.push_back({kCapsuleRadius * scale * std::cos(a),
                       sign * (cyl + kCapsuleRadius * std::sin(a)) * scale,
                       {std::cos(a), sign * std::sin(a)},
                       0});
    }
    for (size_t i = 0; i < out.size(); ++i) out[i].v = static_cast<float>(i) / (out.size() - 1);
    return out;
}

// Turns the profile about z from phi0 to phi1; u(phi, point) gives the texture column.
void revolve(MeshBuilder& b, const Profile& prof, float phi0, float phi1, int segments,
             const std::function<float(float, const ProfilePoint&)>& u, const Rgba& colour,
             bool inward) {
    uint32_t base = static_cast<uint32_t>(b.mesh().positions.size());
    int rows = static_cast<int>(prof.size());
    for (int s = 0; s <= segments; ++s) {
        float phi = phi0 + (phi1 - phi0) * s / segments;
        float c = std::cos(phi), sn = std::sin(phi);
        for (const ProfilePoint& p : prof) {
            glm::vec3 n(p.n.x * c, p.n.x * sn, p.n.y);
            b.vertex({p.r * c, p.r * sn, p.z}, inward ? -n : n, {u(phi, p), p.v}, colour);
        }
    }
    for (int s = 0; s < segments; ++s)
        for (int r = 0; r + 1 < rows; ++r) {
            uint32_t a = base + s * rows + r, bb = a + 1, c = a + rows, d = c + 1;
            glm::vec3 out = b.mesh().normals[a] + b.mesh().normals[d];
            b.face(a, bb, c, out);
            b.face(bb, d, c, out);
        }
}

// Closes the gap between an outer and an inner profile at angle phi with a flat strip.
void rimStrip(MeshBuilder& b, const Profile& outer, const Profile& inner, float phi,
              glm::vec3 normal, const Rgba& colour) {
    float c = std::cos(phi), s = std::sin(phi);
    for (size_t i = 0; i + 1 < outer.size(); ++i) {
        uint32_t o0 =
            b.vertex({outer[i].r * c, outer[i].r * s, outer[i].z}, normal, {0, outer[i].v}, colour);
        uint32_t o1 = b.vertex({outer[i + 1].r * c, outer[i + 1].r * s, outer[i + 1].z}, normal,
                               {0, outer[i + 1].v}, colour);
        uint32_t i0 =
            b.vertex({inner[i].r * c, inner[i].r * s, inner[i].z}, normal, {1, inner[i].v}, colour);
        uint32_t i1 = b.vertex({inner[i + 1].r * c, inner[i + 1].r * s, inner[i + 1].z}, normal,
                               {1, inner[i + 1].v}, colour);
        b.face(o0, o1, i0, normal);
        b.face(o1, i1, i0, normal);
    }
}

float skinU(float phi, const ProfilePoint&) {
    return phi / (2 * kPi);
}

}  // namespace

MeshData eggWhole() {
    MeshBuilder b("egg_whole");
    revolve(b, eggProfile(1, 40), 0, 2 * kPi, 64, skinU, kWhite, false);
    return b.take();
}

MeshData eggShellHalf(bool right) {
    MeshBuilder b(right ? "egg_shell_right" : "egg_shell_left");
    Profile outer = eggProfile(1, 40), inner = eggProfile(0.94f, 40);
    if (right) {
        revolve(b, outer, 1.5f * kPi, 2 * kPi, 16, skinU, kWhite, false);
        revolve(b, outer, 0, 0.5f * kPi, 16, skinU, kWhite, false);
    } else {
        revolve(b, outer, 0.5f * kPi, 1.5f * kPi, 32, skinU, kWhite, false);
    }
    b.setSubMesh(1);
    float p0 = right ? -0.5f * kPi : 0.5f * kPi;
    revolve(b, inner, p0, p0 + kPi, 32, skinU, kChocolate, true);
    glm::vec3 cut(right ? -1.f : 1.f, 0, 0);
    // The cut face stops just inside the skin: reaching it, its edge would fight the skin's
    // edge for the same pixels and draw a dark line down the closed egg.
    Profile rim = eggProfile(0.99f, 40);
    rimStrip(b, rim, inner, 0.5f * kPi, cut, kChocolate);
    rimStrip(b, rim, inner, 1.5f * kPi, cut, kChocolate);
    return b.take();
}

namespace {

// The foil's rows. A row at girth r spans the share sqrt(r / rMax) of the texture's width, and v
// climbs by r / width per unit of length along the egg, so that every texel covers the same
// surface area. Rows as wide as the girth would leave a third of the picture unused; rows of
// full width would stretch a texel into a long sliver at the tips.
float rowWidth(float r, float rMax) {
    return std::sqrt(r / rMax);
}

Profile foilProfile() {
    Profile prof = eggProfile(kFoilScale, kFoilRows);
    float rMax = 0;
    for (const ProfilePoint& p : prof) rMax = std::max(rMax, p.r);
    std::vector<float> climb(prof.size(), 0);
    for (size_t i = 0; i < prof.size(); ++i) {
        prof[i].width = rowWidth(prof[i].r, rMax);
        if (i == 0) continue;
        // The band between two rows, by the midpoint rule.
        float r = (prof[i - 1].r + prof[i].r) / 2;
        float ds =
            glm::distance(glm::vec2(prof[i - 1].r, prof[i - 1].z), glm::vec2(prof[i].r, prof[i].z));
        climb[i] = climb[i - 1] + r / rowWidth(r, rMax) * ds;
    }
    for (size_t i = 0; i < prof.size(); ++i) prof[i].v = climb[i] / climb.back();
    return prof;
}

}  // namespace

float foilRowWidth(float v) {
    static const Profile prof = foilProfile();
    if (v <= 0 || v >= 1) return 0;
    for (size_t i = 1; i < prof.size(); ++i)
        if (v <= prof[i].v) {
            float t = (v - prof[i - 1].v) / (prof[i].v - prof[i - 1].v);
            return prof[i - 1].width + (prof[i].width - prof[i - 1].width) * t;
        }
    return 0;
}

MeshData foilHalf(bool right) {
    MeshBuilder b(right ? "foil_right" : "foil_left");
    float p0 = right ? -0.5f * kPi : 0.5f * kPi;
    revolve(
        b, foilProfile(), p0, p0 + kPi, 32,
        [p0](float phi, const ProfilePoint& p) {
            return 0.5f + ((phi - p0) / kPi - 0.5f) * p.width;
        },
        kWhite, false);
    return b.take();
}

MeshData capsuleHalf(bool top) {
    MeshBuilder b(top ? "capsule_top" : "capsule_bottom");
    Rgba colour = top ? kCapsuleTop : kCapsuleBottom;
    Profile outer = capsuleProfile(1, top), inner = capsuleProfile(0.92f, top);
    revolve(b, outer, 0, 2 * kPi, 40, skinU, colour, false);
    revolve(b, inner, 0, 2 * kPi, 40, skinU, shade(colour, 0.85f), true);
    // Ring closing the seam between the two walls.
    glm::vec3 n(0, 0, top ? -1.f : 1.f);
    for (int s = 0; s < 40; ++s) {
        float a0 = 2 * kPi * s / 40, a1 = 2 * kPi * (s + 1) / 40;
        float ro = outer[0].r, ri = inner[0].r;
        uint32_t o0 = b.vertex({ro * std::cos(a0), ro * std::sin(a0), 0}, n, {0, 0}, colour);
        uint32_t o1 = b.vertex({ro * std::cos(a1), ro * std::sin(a1), 0}, n, {0, 0}, colour);
        uint32_t i0 = b.vertex({ri * std::cos(a0), ri * std::sin(a0), 0}, n, {0, 0}, colour);
        uint32_t i1 = b.vertex({ri * std::cos(a1), ri * std::sin(a1), 0}, n, {0, 0}, colour);
        b.face(o0, o1, i0, n);
        b.face(o1, i1, i0, n);
    }
    return b.take();
}

MeshData capsuleWhole() {
    MeshData m;
    m.name = "capsule_whole";
    m.append(capsuleHalf(true), 0);
    m.append(capsuleHalf(false), 1);
    return m;
}

void writeEggMeshes(OutputFiles& out) {
    out.text("meshes/egg_whole.mesh", meshFileBytes(eggWhole()));
    out.text("meshes/egg_shell_left.mesh", meshFileBytes(eggShellHalf(false)));
    out.text("meshes/egg_shell_right.mesh", meshFileBytes(eggShellHalf(true)));
    out.text("meshes/foil_left.mesh", meshFileBytes(foilHalf(false)));
    out.text("meshes/foil_right.mesh", meshFileBytes(foilHalf(true)));
    out.text("meshes/capsule_whole.mesh", meshFileBytes(capsuleWhole()));
    out.text("meshes/capsule_top.mesh", meshFileBytes(capsuleHalf(true)));
    out.text("meshes/capsule_bottom.mesh", meshFileBytes(capsuleHalf(false)));
}

}  // namespace contentgen
