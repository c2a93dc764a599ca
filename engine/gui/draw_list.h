#pragma once
// Screen-space quads collected per layer and turned into triangles and texture batches for
// the backend. Shared by the immediate-mode GUI and the canvas.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render_backend.h"

namespace eng {

struct UVRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // v upwards, as texture pixels run
};

class DrawList2D {
public:
    // Corners top-left, top-right, bottom-right, bottom-left (pixels, top-left origin).
    // The top edge samples v1, the bottom edge v0.
    void addQuad(const glm::vec2 corners[4], const UVRect& uv, Color32 color,
                 const Texture* texture, const Rect& clip = {});
    // Any polygon as a fan around its first point (convex only), one texture and colour.
    void addFan(const std::vector<glm::vec2>& points, const std::vector<glm::vec2>& uvs,
                Color32 color, const Texture* texture, const Rect& clip = {});
    void clear();
    bool empty() const { return vertices_.empty(); }
    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<Batch2D>& batches() const { return batches_; }
    // Appends another list after this one.
    void append(const DrawList2D& other);

private:
    void extendBatch(const Texture* texture, const Rect& clip, uint32_t count);
    std::vector<Vertex2D> vertices_;
    std::vector<Batch2D> batches_;
};

}  // namespace eng
