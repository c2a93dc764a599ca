#pragma once
// Meshes: vertices with normals, tangents, two UV sets and colours, and sub-meshes of
// triangle index lists. Indices are 32-bit, so no limit of the runtime cuts a mesh.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/color.h"

namespace eng {

struct Bounds {
    glm::vec3 center{0, 0, 0};
    glm::vec3 size{0, 0, 0};
    glm::vec3 extents() const { return size * 0.5f; }
    glm::vec3 min() const { return center - extents(); }
    glm::vec3 max() const { return center + extents(); }
    bool contains(const glm::vec3& p) const {
        return glm::all(glm::greaterThanEqual(p, min())) && glm::all(glm::lessThanEqual(p, max()));
    }
    void encapsulate(const glm::vec3& p);
};

struct Ray {
    glm::vec3 origin{0, 0, 0};
    glm::vec3 direction{0, 0, 1};  // unit length
    glm::vec3 point(float distance) const { return origin + direction * distance; }
};

class Mesh {
public:
    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec4> tangents;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec2> uv2;
    std::vector<Color> colors;

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void setSubMeshCount(int count) { subMeshes_.resize(count > 0 ? count : 0); }
    // Triangle indices of one sub-mesh (three per triangle); empty for an unknown sub-mesh.
    const std::vector<uint32_t>& triangles(int subMesh = 0) const;
    void setTriangles(std::vector<uint32_t> indices, int subMesh = 0);
    // The triangle indices of a sub-mesh (made if need be) to change in place, keeping their
    // buffer; marks the mesh changed.
    std::vector<uint32_t>& editTriangles(int subMesh = 0);
    // All sub-meshes' triangles, in order.
    std::vector<uint32_t> allTriangles() const;
    size_t triangleCount() const;

    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& b) { bounds_ = b; }
    void recalculateBounds();
    void recalculateNormals();
    // Drops everything.
    void clear();

    // Changes each time the geometry is changed through this class or markChanged(); renderers
    // and colliders compare it to know when to rebuild what they derived from the mesh. Values
    // are unique over all meshes of the process, so a cache keyed on it never mixes two meshes.
    uint64_t version() const { return version_; }
    void markChanged() { version_ = nextVersion(); }

private:
    std::vector<std::vector<uint32_t>> subMeshes_;
    Bounds bounds_;
    static uint64_t nextVersion();
    uint64_t version_ = nextVersion();
};

}  // namespace eng
