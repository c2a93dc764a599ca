/*
 * Keeps triangle lists per sub-mesh and derives bounds and normals from the public vertex arrays.
 * Code that writes those arrays directly has to call the recalculate methods afterwards, as
 * nothing here watches them. The methods here that alter a mesh take a new version from one
 * process-wide counter.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>

namespace eng {

uint64_t Mesh::nextVersion() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Both corners are taken before center is written, since min() and max() derive from it. With
// center x 0 and size 2, a point at x 3 gives corners -1 and 3, so center 1 and size 4.
void Bounds::encapsulate(const glm::vec3& p) {
    glm::vec3 lo = glm::min(min(), p), hi = glm::max(max(), p);
    center = (lo + hi) * 0.5f;
    size = hi - lo;
}

const std::vector<uint32_t>& Mesh::triangles(int subMesh) const {
    static const std::vector<uint32_t> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes_[subMesh];
}

void Mesh::setTriangles(std::vector<uint32_t> indices, int subMesh) {
    if (subMesh < 0) return;
    if (subMesh >= subMeshCount()) subMeshes_.resize(subMesh + 1);
    subMeshes_[subMesh] = std::move(indices);
    markChanged();
}

// A negative index means sub-mesh 0 here, while setTriangles ignores it. The version changes
// before the caller edits, so later edits through a kept reference need markChanged().
std::vector<uint32_t>& Mesh::editTriangles(int subMesh) {
    subMesh = std::max(subMesh, 0);
    if (subMesh >= subMeshCount()) subMeshes_.resize(subMesh + 1);
    markChanged();
    return subMeshes_[subMesh];
}

std::vector<uint32_t> Mesh::allTriangles() const {
    std::vector<uint32_t> out;
    for (auto& s : subMeshes_) out.insert(out.end(), s.begin(), s.end());
    return out;
}

size_t Mesh::triangleCount() const {
    size_t n = 0;
    for (auto& s : subMeshes_) n += s.size() / 3;
    return n;
}

void Mesh::recalculateBounds() {
    if (vertices.empty()) {
        bounds_ = {};
    } else {
        glm::vec3 lo = vertices[0], hi = vertices[0];
        for (const glm::vec3& v : vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        bounds_ = {(lo + hi) * 0.5f, hi - lo};
    }
    markChanged();
}

void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0));
    for (auto& s : subMeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Clockwise front faces in our left-handed space.
            glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // The cross product is left unnormalised, so larger triangles weigh more in a shared
            // vertex.
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    for (glm::vec3& n : normals) {
        float len = glm::length(n);
        // Unused vertices and sums that cancel out have no direction; they get up instead of a
        // division by zero.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    markChanged();
}

void Mesh::clear() {
    vertices.clear();
    normals.clear();
    tangents.clear();
    uv.clear();
    uv2.clear();
    colors.clear();
    subMeshes_.clear();
    bounds_ = {};
    markChanged();
}

}  // namespace eng
