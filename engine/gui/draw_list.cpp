/*
 * Collects coloured, textured triangles in one vertex array, with batches that each name a run of
 * it sharing a texture and a clip. The add calls push vertices first and then extendBatch()
 * accounts for them, so the runs stay back to back and in drawing order.
 */
#include "engine/gui/draw_list.h"

namespace eng {

void DrawList2D::extendBatch(const Texture* texture, const Rect& clip, uint32_t count) {
    // Only the last batch may grow: joining an earlier one would change what is drawn over what.
    if (!batches_.empty() && batches_.back().texture == texture && batches_.back().clip == clip) {
        batches_.back().count += count;
        return;
    }
    // The vertices are already in the array, so with 12 stored and 6 new the run starts at 6.
    batches_.push_back({texture, static_cast<uint32_t>(vertices_.size()) - count, count, clip});
}

void DrawList2D::addQuad(const glm::vec2 c[4], const UVRect& uv, Color32 color,
                         const Texture* texture, const Rect& clip) {
    const glm::vec2 t[4] = {{uv.u0, uv.v1}, {uv.u1, uv.v1}, {uv.u1, uv.v0}, {uv.u0, uv.v0}};
    static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) vertices_.push_back({c[i], t[i], color});
    extendBatch(texture, clip, 6);
}

void DrawList2D::addFan(const std::vector<glm::vec2>& points, const std::vector<glm::vec2>& uvs,
                        Color32 color, const Texture* texture, const Rect& clip) {
    if (points.size() < 3 || uvs.size() != points.size()) return;
    uint32_t added = 0;
    // A pentagon gives 3 triangles, 9 vertices.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        vertices_.push_back({points[0], uvs[0], color});
        vertices_.push_back({points[i], uvs[i], color});
        vertices_.push_back({points[i + 1], uvs[i + 1], color});
        added += 3;
    }
    extendBatch(texture, clip, added);
}

void DrawList2D::clear() {
    vertices_.clear();
    batches_.clear();
}

void DrawList2D::append(const DrawList2D& other) {
    auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
    for (Batch2D b : other.batches_) {
        // Batch starts in the other list count from its own first vertex, hence the added base.
        if (!batches_.empty() && batches_.back().texture == b.texture &&
            batches_.back().clip == b.clip &&
            batches_.back().first + batches_.back().count == b.first + base) {
            batches_.back().count += b.count;
            continue;
        }
        b.first += base;
        batches_.push_back(b);
    }
}

}  // namespace eng
