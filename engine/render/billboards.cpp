/*
 * Collects the live billboard sources and turns a list of billboards into one camera-facing mesh.
 * Sources join and leave a shared registry, which callers read through all(). For each camera,
 * buildBillboardMesh sorts the quads by depth and refills the mesh it is given, reusing both its
 * sort buffer and the mesh's index buffer. That sort buffer is shared between calls, so two builds
 * must not run at once. softDotTexture supplies a round picture generated in code.
 */
#include "engine/render/billboards.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

namespace {
std::vector<BillboardSource*>& registry() {
    // Built on the first call, so a source may register during static initialisation of another
    // file.
    static std::vector<BillboardSource*> sources;
    return sources;
}
}  // namespace

// Keeps the registry free of dangling pointers even when the derived class never unregistered.
BillboardSource::~BillboardSource() {
    unregisterBillboards();
}

// This is the live list: registering or unregistering while walking it invalidates the iterators.
const std::vector<BillboardSource*>& BillboardSource::all() {
    return registry();
}

void BillboardSource::registerBillboards() {
    if (registered_) return;
    registry().push_back(this);
    registered_ = true;
}

void BillboardSource::unregisterBillboards() {
    if (!registered_) return;
    auto& r = registry();
    // find needs no check against end, because registered_ is true only while the pointer is in
    // the list.
    r.erase(std::find(r.begin(), r.end(), this));
    registered_ = false;
}

void buildBillboardMesh(const std::vector<Billboard>& billboards, const glm::vec3& eye,
                        const glm::vec3& right, const glm::vec3& up, const glm::vec3& forward,
                        Mesh& out) {
    // Kept from call to call: a frame's billboards allocate nothing once it has grown.
    static std::vector<std::pair<float, uint32_t>> order;
    order.resize(billboards.size());
    for (size_t i = 0; i < billboards.size(); ++i)
        order[i] = {glm::dot(billboards[i].position - eye, forward), static_cast<uint32_t>(i)};
    // Equal depths may land in either order, since std::sort is not stable.
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });

    const size_t n = billboards.size() * 4;
    out.vertices.resize(n);
    out.normals.assign(n, -forward);
    out.colors.resize(n);
    out.uv.resize(n);
    out.tangents.clear();
    out.uv2.clear();
    // The quads' triangles depend only on their number: written again only when it changes,
    // into the buffer the mesh already has.
    out.setSubMeshCount(1);
    std::vector<uint32_t>& indices = out.editTriangles(0);
    // An equal size is taken to mean equal contents, so `out` must be a mesh whose triangles only
    // this function writes.
    const bool sameQuads = indices.size() == billboards.size() * 6;
    indices.resize(billboards.size() * 6);
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (size_t q = 0; q < order.size(); ++q) {
        const Billboard& b = billboards[order[q].second];
        const glm::vec3 r = right * (b.size * 0.5f), u = up * (b.size * 0.5f);
        const auto v = static_cast<uint32_t>(q * 4);
        out.vertices[v] = b.position - r - u;
        out.vertices[v + 1] = b.position + r - u;
        out.vertices[v + 2] = b.position + r + u;
        out.vertices[v + 3] = b.position - r + u;
        for (int k = 0; k < 4; ++k) {
            out.colors[v + k] = b.color;
            out.uv[v + k] = uvs[k];
        }
        if (sameQuads) continue;
        uint32_t* t = &indices[q * 6];
        // The second quad has v = 4 and gets triangles 4,6,5 and 4,7,6.
        t[0] = v, t[1] = v + 2, t[2] = v + 1, t[3] = v, t[4] = v + 3, t[5] = v + 2;
    }
    out.recalculateBounds();
}

std::shared_ptr<Texture> softDotTexture() {
    static const std::shared_ptr<Texture> dot = [] {
        constexpr int size = 64;
        auto t = std::make_shared<Texture>(size, size);
        t->name = "Soft Dot";
        t->wrapMode = TextureWrapMode::Clamp;
        std::vector<Color32> pixels(size * size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Samples at pixel centres, mapped to -1..1: x = 0 gives -0.984 and x = 32 gives
                // 0.016.
                float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
                // Corners lie about 1.39 from the middle, so without the clamp their edge value
                // would be negative.
                float edge = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
                float a = edge * edge * (3 - 2 * edge);  // smoothstep: no hard rim
                pixels[y * size + x] = {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))};
            }
        t->setPixels32(pixels);
        t->apply();
        return t;
    }();
    return dot;
}

}  // namespace eng
