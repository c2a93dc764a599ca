/*
 * Turns a triangle mesh into a shaded picture in three passes. The vertices are projected and
 * fitted to the frame, then the triangles are filled against a depth buffer, and last the outline
 * is drawn from that same buffer. The outline pass needs the finished depths of the whole picture,
 * so it cannot be merged into the filling loop.
 */
#include "rasteriser.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace contentgen {

namespace {

// Holds a vertex first in image-plane units and, after framing, in pixels. Depth is measured along
// the view axis and stays in model units.
struct Projected {
    glm::vec2 screen;
    float depth;
};

}  // namespace

// The camera stands 3.5 radii from the centre of the bounding box and no vertex is farther than
// one radius from it, so view depth is at least 2.5 radii and needs no near clipping. Pitch must
// stay short of straight up or down, where the cross product with the y axis vanishes.
Image renderMesh(const MeshData& mesh, const RenderView& view) {
    const int n = view.size;
    Image out(n, n);
    if (mesh.positions.empty()) return out;
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    glm::vec3 centre = (lo + hi) * 0.5f;
    float radius = glm::length(hi - lo) * 0.5f;
    float yaw = glm::radians(view.yawDegrees), pitch = glm::radians(view.pitchDegrees);
    glm::vec3 dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                  -std::cos(yaw) * std::cos(pitch));
    glm::vec3 eye = centre + dir * radius * 3.5f;
    glm::vec3 f = glm::normalize(centre - eye);
    glm::vec3 r = glm::normalize(glm::cross(glm::vec3(0, 1, 0), f));
    glm::vec3 u = glm::cross(f, r);

    // Project with a unit focal length, then scale and shift to frame the model.
    std::vector<Projected> pts(mesh.positions.size());
    glm::vec2 slo(1e9f), shi(-1e9f);
    for (size_t i = 0; i < pts.size(); ++i) {
        glm::vec3 d = mesh.positions[i] - eye;
        float z = glm::dot(d, f);
        glm::vec2 s(glm::dot(d, r) / z, -glm::dot(d, u) / z);
        pts[i] = {s, z};
        slo = glm::min(slo, s);
        shi = glm::max(shi, s);
    }
    float span = std::max(shi.x - slo.x, shi.y - slo.y);
    // The larger extent gets the fill share: at size 512 and fill 0.82 it covers about 420 pixels.
    // One scale for both axes keeps the proportions.
    float scale = n * view.fill / span;
    glm::vec2 offset = glm::vec2(n * 0.5f) - (slo + shi) * 0.5f * scale;
    for (auto& p : pts) p.screen = p.screen * scale + offset;

    std::vector<float> depth(static_cast<size_t>(n) * n, std::numeric_limits<float>::max());
    // The light is fixed in model space, so turning the camera changes which side is lit. One eye
    // direction serves all pixels, which keeps the halfway vector constant.
    const glm::vec3 toLight = glm::normalize(glm::vec3(-0.5f, 0.85f, -0.7f));
    const glm::vec3 toEye = -f;
    const glm::vec3 halfway = glm::normalize(toLight + toEye);
    for (const auto& sub : mesh.subMeshes)
        for (size_t t = 0; t + 2 < sub.size(); t += 3) {
            uint32_t ia = sub[t], ib = sub[t + 1], ic = sub[t + 2];
            glm::vec2 a = pts[ia].screen, b = pts[ib].screen, c = pts[ic].screen;
            // Twice the signed area. Dividing the weights by it makes them positive inside for
            // either winding, so both sides of a triangle are drawn.
            float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (std::fabs(area) < 1e-9f) continue;
            int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
            int x1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
            int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
            int y1 = std::min(n - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    glm::vec2 p(x + 0.5f, y + 0.5f);
                    float w0 = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
                    float w1 = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
                    float w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    float z = w0 * pts[ia].depth + w1 * pts[ib].depth + w2 * pts[ic].depth;
                    float& zb = depth[static_cast<size_t>(y) * n + x];
                    if (z >= zb) continue;
                    zb = z;
                    glm::vec3 nrm =
                        mesh.normals[ia] * w0 + mesh.normals[ib] * w1 + mesh.normals[ic] * w2;
                    nrm = glm::normalize(nrm);
                    // A surface seen from behind is lit as if it faced the camera.
                    if (glm::dot(nrm, toEye) < 0) nrm = -nrm;
                    Rgba base =
                        mesh.colours[ia] * w0 + mesh.colours[ib] * w1 + mesh.colours[ic] * w2;
                    float diffuse = std::max(0.f, glm::dot(nrm, toLight));
                    float rim = std::pow(1.f - std::max(0.f, glm::dot(nrm, toEye)), 3.f);
                    float spec = std::pow(std::max(0.f, glm::dot(nrm, halfway)), 28.f);
                    glm::vec3 col = glm::vec3(base) * (0.5f + 0.6f * diffuse) +
                                    glm::vec3(0.35f) * spec + glm::vec3(0.12f) * rim;
                    out.at(x, y) = Rgba(glm::clamp(col, 0.f, 1.f), 1.f);
                }
        }

    // Cartoon outline: around the silhouette and where depth jumps between parts.
    const int width = std::max(1, n / 256);
    const float jump = radius * 0.12f;
    Image lined = out;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float z = depth[static_cast<size_t>(y) * n + x];
            bool edge = false;
            for (int dy = -width; dy <= width && !edge; ++dy)
                for (int dx = -width; dx <= width && !edge; ++dx) {
                    int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= n || sy >= n) continue;
                    float zn = depth[static_cast<size_t>(sy) * n + sx];
                    if (zn == std::numeric_limits<float>::max()) continue;
                    // Only the farther pixel is marked, so the line falls on the background or on
                    // the part behind and never eats into the nearer one.
                    if (z == std::numeric_limits<float>::max() || z - zn > jump) edge = true;
                }
            if (edge) lined.at(x, y) = view.outline;
        }
    return lined;
}

}  // namespace contentgen
