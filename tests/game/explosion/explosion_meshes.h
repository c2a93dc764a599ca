/*
 * Vertices are laid out row by row first, because the triangles refer to them by index. The
 * triangle list is then cut to the requested length and shared out among the sub-meshes, and the
 * bounds come last, from the finished mesh.
 */
#pragma once
// Source meshes for the explosion tests and benchmarks: a wavy sheet of exactly `triangles`
// triangles over a grid of shared vertices, with every attribute distinct per vertex, split
// into `subMeshes` consecutive sub-meshes.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/mesh.h"

namespace qv::test {

// An attribute switched off leaves its array in the mesh empty.
struct SheetOptions {
    bool normals = true;
    bool tangents = true;
    bool uv = true;
    bool uv2 = true;
    bool colors = true;
    int subMeshes = 1;
};

inline std::shared_ptr<eng::Mesh> makeSheet(int triangles, SheetOptions o = {}) {
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->name = "sheet";
    // A near-square grid with room for enough triangles: 9 gives 3 columns and 2 rows, room for
    // 12. At least one triangle is expected, since the uv values divide by rows.
    const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(triangles / 2.0))));
    const int rows = (triangles + 2 * columns - 1) / (2 * columns);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= columns; ++c) {
            const float x = c - columns * 0.5f, z = r - rows * 0.5f;
            const float y = 0.3f * std::sin(0.7f * x) * std::cos(0.5f * z);
            mesh->vertices.push_back({x, y, z});
            if (o.normals)
                mesh->normals.push_back(glm::normalize(glm::vec3(0.1f * x, 1, 0.05f * z)));
            if (o.tangents) mesh->tangents.push_back({1, 0.01f * c, 0.02f * r, 1});
            if (o.uv) mesh->uv.push_back({c / float(columns), r / float(rows)});
            if (o.uv2) mesh->uv2.push_back({r / float(rows), c / float(columns)});
            if (o.colors) mesh->colors.push_back({c / float(columns), r / float(rows), 0.5f, 1});
        }
    std::vector<uint32_t> all;
    const uint32_t stride = columns + 1;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const uint32_t a = r * stride + c, b = a + 1, d = a + stride, e = d + 1;
            // Both halves of a cell wind so that their faces point up, like the normals.
            all.insert(all.end(), {a, d, b});
            all.insert(all.end(), {b, d, e});
        }
    // Drops the surplus of the last row.
    all.resize(static_cast<size_t>(triangles) * 3);
    const int parts = std::max(1, o.subMeshes);
    mesh->setSubMeshCount(parts);
    const size_t per = static_cast<size_t>(triangles) / parts;
    for (int s = 0; s < parts; ++s) {
        // The last sub-mesh takes the remainder: 10 triangles in 3 parts become 3, 3 and 4.
        const size_t begin = s * per * 3, end = s == parts - 1 ? all.size() : (s + 1) * per * 3;
        mesh->setTriangles(std::vector<uint32_t>(all.begin() + begin, all.begin() + end), s);
    }
    mesh->recalculateBounds();
    return mesh;
}

}  // namespace qv::test
