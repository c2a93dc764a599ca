/*
 * Builds triangle meshes from simple solids, bakes their vertex colours into a small palette
 * picture and encodes the result for a mesh file. The shapes add vertices to parallel arrays and
 * pass index triples to one face routine, which settles the winding and drops empty triangles.
 * Indices land in the currently chosen sub-mesh, while the vertices are shared by all of them. The
 * palette step rewrites texture coordinates, so it has to come before encoding if the file is to
 * use them.
 */
#include "mesh_builder.h"

#include "engine/render/mesh_binary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace contentgen {

namespace {
constexpr float kPi = 3.14159265f;
}

size_t MeshData::triangleCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes) n += s.size() / 3;
    return n;
}

// Merges all sub-meshes of the other mesh into a single one here. Its indices count from its own
// first vertex, so they are shifted by the vertex count taken before the copy: index 2 appended to
// 100 vertices becomes 102.
void MeshData::append(const MeshData& other, int subMesh) {
    uint32_t base = static_cast<uint32_t>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    colours.insert(colours.end(), other.colours.begin(), other.colours.end());
    if (static_cast<int>(subMeshes.size()) <= subMesh) subMeshes.resize(subMesh + 1);
    for (const auto& s : other.subMeshes)
        for (uint32_t i : s) subMeshes[subMesh].push_back(base + i);
}

MeshBuilder::MeshBuilder(std::string name) {
    mesh_.name = std::move(name);
}

// Later faces go to this sub-mesh. Skipped numbers come into being as empty sub-meshes.
void MeshBuilder::setSubMesh(int index) {
    subMesh_ = index;
    if (static_cast<int>(mesh_.subMeshes.size()) <= index) mesh_.subMeshes.resize(index + 1);
}

// One entry goes into each of the four arrays, which must stay equally long because an index
// addresses them all.
uint32_t MeshBuilder::vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv, const Rgba& colour) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.uvs.push_back(uv);
    mesh_.colours.push_back(colour);
    return static_cast<uint32_t>(mesh_.positions.size() - 1);
}

// Callers needn't care about corner order: if the cross product points against outward, two
// corners are swapped. Only the direction of outward counts, so it need not have unit length.
void MeshBuilder::face(uint32_t a, uint32_t b, uint32_t c, glm::vec3 outward) {
    const auto& p = mesh_.positions;
    glm::vec3 n = glm::cross(p[b] - p[a], p[c] - p[a]);
    // The test is on the squared length, so it drops triangles whose doubled area is below 1e-6.
    // Their vertices stay in the mesh, unused by this face.
    if (glm::dot(n, n) < 1e-12f) return;  // zero area, e.g. at a pole
    auto& s = mesh_.subMeshes[subMesh_];
    if (glm::dot(n, outward) >= 0)
        s.insert(s.end(), {a, b, c});
    else
        s.insert(s.end(), {a, c, b});
}

void MeshBuilder::triangle(const glm::vec3 p[3], const glm::vec3 n[3], const glm::vec2 uv[3],
                           const Rgba& colour) {
    uint32_t i0 = vertex(p[0], n[0], uv[0], colour), i1 = vertex(p[1], n[1], uv[1], colour),
             i2 = vertex(p[2], n[2], uv[2], colour);
    face(i0, i1, i2, n[0] + n[1] + n[2]);
}

void MeshBuilder::ellipsoid(glm::vec3 centre, glm::vec3 radii, const Rgba& colour, glm::quat rot,
                            int segments, int rings) {
    if (segments <= 0) {
        // Detail follows size: small eyes and teeth need few triangles.
        float size = std::max(radii.x, std::max(radii.y, radii.z));
        // Size 1 gives 12 segments and 8 rings; size 0.1 gives 8 segments, and the rings are held
        // at 6. A rings value passed along with segments <= 0 is overwritten.
        segments = std::clamp(static_cast<int>(8 + size * 4), 8, 22);
        rings = std::max(6, segments * 2 / 3);
    }
    uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
    for (int r = 0; r <= rings; ++r) {
        float theta = kPi * r / rings;
        // The last column repeats the first position with u = 1 instead of 0; sharing the vertices
        // would squeeze the whole texture backwards into the last segment.
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * kPi * s / segments;
            glm::vec3 unit(std::sin(theta) * std::cos(phi), std::cos(theta),
                           std::sin(theta) * std::sin(phi));
            glm::vec3 p = rot * (unit * radii) + centre;
            // Dividing by the radii keeps normals perpendicular to a stretched surface. With radii
            // (2, 1, 1) the point at 45 degrees has the normal (0.45, 0.89, 0), not (0.71, 0.71,
            // 0). No radius may be zero.
            glm::vec3 n = glm::normalize(rot * (unit / radii));
            vertex(p, n, {static_cast<float>(s) / segments, 1.f - static_cast<float>(r) / rings},
                   colour);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            uint32_t a = base + r * (segments + 1) + s, b = a + 1, c = a + segments + 1, d = c + 1;
            // Two opposite corners of the patch, both taken relative to the centre, add up to a
            // vector that points away from it. In the first and last ring one triangle of each
            // patch collapses at the pole, and face drops it.
            glm::vec3 out = mesh_.positions[a] + mesh_.positions[d] - 2.f * centre;
            face(a, b, c, out);
            face(b, d, c, out);
        }
}

void MeshBuilder::box(glm::vec3 centre, glm::vec3 half, const Rgba& colour, glm::quat rot) {
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            glm::vec3 n(0);
            n[axis] = static_cast<float>(sign);
            // The two other axes span the side: for axis 1 (y) u runs along z and v along x. Every
            // side gets its own four corners, since shared ones could not carry a flat normal per
            // side.
            glm::vec3 u(0), v(0);
            u[(axis + 1) % 3] = 1;
            v[(axis + 2) % 3] = 1;
            glm::vec3 c = n * half, du = u * half, dv = v * half;
            glm::vec3 wn = rot * n;
            uint32_t i[4];
            glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            glm::vec3 corners[4] = {c - du - dv, c + du - dv, c + du + dv, c - du + dv};
            for (int k = 0; k < 4; ++k)
                i[k] = vertex(rot * corners[k] + centre, wn, uvs[k], colour);
            face(i[0], i[1], i[2], wn);
            face(i[0], i[2], i[3], wn);
        }
}

void MeshBuilder::cylinder(glm::vec3 a, glm::vec3 b, float ra, float rb, const Rgba& colour,
                           int segments) {
    glm::vec3 axis = b - a;
    float len = glm::length(axis);
    // Without a length there is no axis to normalize, so nothing is added, not even the caps.
    if (len < 1e-6f) return;
    glm::vec3 w = axis / len;
    // The helper must not be parallel to the axis, or the cross product below would vanish; for
    // nearly vertical axes x replaces y.
    glm::vec3 helper = std::fabs(w.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 u = glm::normalize(glm::cross(helper, w)), v = glm::cross(w, u);
    // Tilts the wall normals towards the narrower end. Radii 2 and 1 over a length of 1 give a
    // slope of 1, hence normals leaning 45 degrees towards b.
    float slope = (ra - rb) / len;
    uint32_t base = static_cast<uint32_t>(mesh_.positions.size());
    for (int s = 0; s <= segments; ++s) {
        float phi = 2 * kPi * s / segments;
        glm::vec3 radial = u * std::cos(phi) + v * std::sin(phi);
        glm::vec3 n = glm::normalize(radial + w * slope);
        float t = static_cast<float>(s) / segments;
        vertex(a + radial * ra, n, {t, 0}, colour);
        vertex(b + radial * rb, n, {t, 1}, colour);
    }
    for (int s = 0; s < segments; ++s) {
        // Vertices alternate between the ends: even offsets lie on the ring at a, odd ones on the
        // ring at b.
        uint32_t i0 = base + 2 * s, i1 = i0 + 1, i2 = i0 + 2, i3 = i0 + 3;
        glm::vec3 out = mesh_.normals[i0] + mesh_.normals[i2];
        // A radius of zero makes a cone tip, where the triangle with its edge on that ring has no
        // area.
        if (ra > 0) face(i0, i2, i1, out);
        if (rb > 0) face(i1, i2, i3, out);
    }
    // Caps add their own rim vertices because the wall's normals point sideways and would spoil
    // the flat shading.
    auto cap = [&](glm::vec3 centre, float r, glm::vec3 n) {
        if (r <= 0) return;
        uint32_t mid = vertex(centre, n, {0.5f, 0.5f}, colour);
        uint32_t first = static_cast<uint32_t>(mesh_.positions.size());
        for (int s = 0; s <= segments; ++s) {
            float phi = 2 * kPi * s / segments;
            vertex(centre + (u * std::cos(phi) + v * std::sin(phi)) * r, n,
                   {0.5f + 0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi)}, colour);
        }
        for (int s = 0; s < segments; ++s) face(mid, first + s, first + s + 1, n);
    };
    cap(a, ra, -w);
    cap(b, rb, w);
}

void MeshBuilder::capsule(glm::vec3 a, glm::vec3 b, float r, const Rgba& colour) {
    // The cylinder's flat caps end up inside the spheres. If a and b coincide it adds nothing and
    // the spheres alone remain.
    cylinder(a, b, r, r, colour, 12);
    sphere(a, r, colour);
    sphere(b, r, colour);
}

Image paletteTexture(MeshData& mesh) {
    std::map<uint32_t, int> index;
    std::vector<uint32_t> order;
    // Packs the colour into 8 bits per channel, red highest and alpha lowest, so colours that
    // round to the same bytes share one swatch.
    auto key = [](const Rgba& c) {
        uint32_t k = 0;
        for (int i = 0; i < 4; ++i)
            k = k * 256 + static_cast<uint32_t>(std::lround(glm::clamp(c[i], 0.f, 1.f) * 255));
        return k;
    };
    // emplace succeeds only for a new key, so swatches follow the order in which colours first
    // appear in the mesh.
    for (const Rgba& c : mesh.colours)
        if (index.emplace(key(c), static_cast<int>(order.size())).second) order.push_back(key(c));
    const int swatch = 4;
    int count = static_cast<int>(order.size());
    Image img(count * swatch, swatch);
    for (int i = 0; i < count; ++i) {
        uint32_t k = order[i];
        Rgba c(((k >> 24) & 255) / 255.f, ((k >> 16) & 255) / 255.f, ((k >> 8) & 255) / 255.f,
               (k & 255) / 255.f);
        for (int y = 0; y < swatch; ++y)
            for (int x = 0; x < swatch; ++x) img.at(i * swatch + x, y) = c;
    }
    // Replaces the old texture coordinates with the middle of the colour's swatch, away from its
    // neighbours: swatch 1 of 3 gives u = 1.5 / 3 = 0.5.
    for (size_t v = 0; v < mesh.colours.size(); ++v)
        mesh.uvs[v] = {(index[key(mesh.colours[v])] + 0.5f) / count, 0.5f};
    return img;
}

namespace {
// Four significant digits, tiny values as zero: the files stay the same from run to run and
// from one compiler to another, and the meshes read as they did from their earlier text form.
float rounded(float v) {
    char buf[32];
    // 14.49876 comes back as 14.5 and 0.00004 as 0. The cut also turns tiny negative values into
    // plain zero.
    std::snprintf(buf, sizeof buf, "%.4g", std::fabs(v) < 5e-5f ? 0.f : v);
    return static_cast<float>(std::strtod(buf, nullptr));
}

// Rounds a copy component by component, for vectors of any glm length; the inner call picks the
// float overload.
template <class V>
std::vector<V> rounded(const std::vector<V>& items) {
    std::vector<V> out = items;
    for (V& v : out)
        for (int c = 0; c < V::length(); ++c) v[c] = rounded(v[c]);
    return out;
}
}  // namespace

std::string meshFileBytes(const MeshData& mesh) {
    // Only the copies are rounded, so the caller's mesh keeps its full precision; the indices are
    // passed on as they are.
    const auto positions = rounded(mesh.positions), normals = rounded(mesh.normals);
    const auto uvs = rounded(mesh.uvs);
    const auto colours = rounded(mesh.colours);
    eng::meshbin::Parts parts;
    parts.name = mesh.name;
    parts.positions = positions;
    parts.normals = normals;
    parts.uv = uvs;
    parts.colors = colours;
    for (const auto& indices : mesh.subMeshes) parts.subMeshes.emplace_back(indices);
    return eng::meshbin::encode(parts);
}

}  // namespace contentgen
